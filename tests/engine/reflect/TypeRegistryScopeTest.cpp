// A test's own types registered for one case: gone when the scope ends, so
// the next case can register them again; what registered at start-up stays.
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.h"

namespace {

// Checks that the static type registry returns to its earlier contents when a Scope is destroyed.
// Each case opens a Scope first, registers its types after that, and looks them up both inside the
// scope and once it has closed. The order matters: a scope undoes only what was registered while
// it was open.
struct Gauge {
    float level = 0;
};

void RegisterGauge() {
    engine::TypeInfo& info =
        engine::TypeRegistry::Add("ScopedGauge", engine::TypeKind::Struct, typeid(Gauge), typeid(void));
    engine::TypeBuilder<Gauge>(info).Field("level", &Gauge::level);
}

TEST(TypeRegistryScopeTest, TypesAddedInAScopeAreGoneWhenItEndsAndCanBeAddedAgain) {
    const std::size_t atStart = engine::TypeRegistry::All().size();
    // The second round adds the same name and C++ type again, after the first round's scope was
    // destroyed at the closing brace.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        engine::TypeRegistry::Scope scope;
        RegisterGauge();
        const engine::TypeInfo* byName = engine::TypeRegistry::Find("ScopedGauge");
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(engine::TypeRegistry::Find<Gauge>(), byName);
        EXPECT_NE(byName->FindField("level"), nullptr);
    }
    EXPECT_EQ(engine::TypeRegistry::Find("ScopedGauge"), nullptr);
    EXPECT_EQ(engine::TypeRegistry::Find<Gauge>(), nullptr);
    EXPECT_EQ(engine::TypeRegistry::All().size(), atStart);
    // A start-up registration outlives every scope.
    EXPECT_NE(engine::TypeRegistry::Find("Component"), nullptr);
}

TEST(TypeRegistryScopeTest, AnInnerScopeRemovesOnlyWhatItAdded) {
    engine::TypeRegistry::Scope outer;
    RegisterGauge();
    {
        engine::TypeRegistry::Scope inner;
        struct Dial {};
        engine::TypeRegistry::Add("ScopedDial", engine::TypeKind::Struct, typeid(Dial), typeid(void));
        EXPECT_NE(engine::TypeRegistry::Find("ScopedDial"), nullptr);
    }
    EXPECT_EQ(engine::TypeRegistry::Find("ScopedDial"), nullptr);
    // Gauge was registered before inner opened and outer is still alive here, so the lookup must
    // succeed.
    EXPECT_NE(engine::TypeRegistry::Find("ScopedGauge"), nullptr);
}

}  // namespace
