// Which hooks a registered component class overrides, as the frame loop and
// teardown read them: every registration sees the class's own overrides,
// also one made outside the class's namespace.
#include <gtest/gtest.h>

#include <typeindex>

#include "engine/object/Component.h"

namespace hooksample {

// The way a component is written: overrides protected, registered beside it.
class HookLamp : public engine::Component {
    TQ_REFLECT(HookLamp)
protected:
    void OnFrame() override {}
    void OnDestroyed() override {}
};
TQ_REGISTER_COMPONENT(HookLamp, engine::Component) {}

// Registered outside its namespace below: TQ_REFLECT's friend is then a
// different class from the one the registration makes.
class HookFan : public engine::Component {
    TQ_REFLECT(HookFan)
protected:
    void OnFixedStep() override {}
    void OnTriggerStaying(engine::Collider2D&) override {}
};

// Without TQ_REFLECT.
class HookBell : public engine::Component {
protected:
    void OnCollisionEnded(const engine::Collision2D&) override {}
};

// Private overrides: only its own TQ_REFLECT friend can name them.
class HookClock : public engine::Component {
    TQ_REFLECT(HookClock)
    void OnAfterFrame() override {}
};
TQ_REGISTER_COMPONENT(HookClock, engine::Component) {}

}  // namespace hooksample

using hooksample::HookBell;
using hooksample::HookFan;
TQ_REGISTER_COMPONENT(HookFan, engine::Component) {}
TQ_REGISTER_COMPONENT(HookBell, engine::Component) {}

namespace {

TEST(ComponentHooksTest, ARegisteredClassRecordsExactlyTheHooksItOverrides) {
    struct Case {
        const char* name;
        std::type_index type;
        unsigned hooks;
    };
    const Case cases[] = {
        {"in its namespace", typeid(hooksample::HookLamp), engine::kHookFrame | engine::kHookDestroyed},
        {"outside its namespace", typeid(hooksample::HookFan), engine::kHookFixedStep | engine::kHookTrigger},
        {"without TQ_REFLECT", typeid(hooksample::HookBell), engine::kHookCollision},
        {"private overrides", typeid(hooksample::HookClock), engine::kHookAfterFrame},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ClassHooks(c.type), c.hooks) << c.name;
}

// Private overrides registered outside the class's namespace are seen by
// neither TQ_REFLECT's friend nor a derived class: that registration does
// not compile (the static_assert in TQ_REGISTER_COMPONENT), which this shows
// without writing it.
static_assert(engine::detail::HookProbe<hooksample::HookLamp>::Nameable());
static_assert(!engine::detail::HookProbe<hooksample::HookClock>::Nameable());

}  // namespace
