// Programmer errors stop the program at the misuse, naming it, in debug and
// sanitizer builds; release builds leave the checks out.
#include "engine/base/Assert.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/object/SceneObject.h"
#include "engine/sched/Task.h"

namespace engine {
namespace {

class Probe : public Component {};

struct Misuse {
    const char* name;
    std::function<void()> run;
    const char* message;
};

TEST(AssertTest, MisusesStopAtOnceWithTheirMessage) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are checked in debug and sanitizer builds";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Misuse misuses[] = {
        {"empty Ref", [] { Ref<SceneObject> none; (void)none->Name(); }, "empty or expired Ref"},
        {"component without an object", [] { Probe probe; (void)probe.Object(); }, "before it is added to an object"},
        {"task value before it is done", [] { (void)Task<int>().Value(); }, "not done"},
    };
    for (const Misuse& misuse : misuses) {
        SCOPED_TRACE(misuse.name);
        EXPECT_DEATH(misuse.run(), misuse.message);
    }
#endif
}

}  // namespace
}  // namespace engine
