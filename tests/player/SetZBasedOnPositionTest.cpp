// Depth from height: z follows the base point's world y linearly, after
// every frame or once.
#include "player/SetZBasedOnPosition.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

// Objects are placed at chosen heights, a frame is run, and the z that the component wrote is
// compared. Each test gets its own engine. The values all follow z = 25 + y / 2, where y belongs
// to the base point if one is set and otherwise to the object itself.
class SetZBasedOnPositionTest : public ::testing::Test {
protected:
    engine::Engine engine;
};

TEST_F(SetZBasedOnPositionTest, ZFollowsTheHeightLinearlyWithoutClamping) {
    struct Case {
        float y;
        float z;
    };
    // From -50 to 50 the height maps to 0 to 50; y = 70 gives 60 and y = -80 gives -15, so the
    // line goes on past both ends.
    for (Case c : {Case{-50, 0}, Case{0, 25}, Case{10, 30}, Case{50, 50}, Case{70, 60}, Case{-80, -15}}) {
        engine::SceneObject& prop = engine.CreateObject("Prop");
        // The starting z of 7 is none of the expected results, so a component that did nothing
        // would fail each case.
        prop.GetTransform().SetPosition({3, c.y, 7});
        prop.AddComponent<SetZBasedOnPosition>();
        engine.RunFrame(1.0f / 60);
        EXPECT_EQ(prop.GetTransform().Position(), (engine::Vector3{3, c.y, c.z})) << "y " << c.y;
        prop.Destroy();
    }
}

TEST_F(SetZBasedOnPositionTest, TheBasePointDecidesAndZIsKeptCurrentAfterEveryFrame) {
    engine::SceneObject& figure = engine.CreateObject("Figure");
    engine::SceneObject& feet = engine.CreateObject("Feet", &figure);
    // Two units below the figure: at y = 12 the feet give 30, where the figure's own height would
    // give 31.
    feet.GetTransform().SetLocalPosition({0, -2, 0});
    figure.GetTransform().SetPosition({0, 12, 0});
    auto& sorter = figure.AddComponent<SetZBasedOnPosition>();
    sorter.basePointRef = feet.TransformRef();

    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(figure.GetTransform().Position().z, 30);  // feet at y = 10
    EXPECT_EQ(sorter.GetBasePoint().y, 10);

    figure.GetTransform().SetPosition({0, -48, 30});
    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(figure.GetTransform().Position().z, 0);  // feet at y = -50
}

TEST_F(SetZBasedOnPositionTest, OnceOnlyKeepsTheFirstZUntilEnabledAgain) {
    engine::SceneObject& crate = engine.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 10, 0});
    auto& sorter = crate.AddComponent<SetZBasedOnPosition>();
    sorter.setEveryLoop = false;

    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().z, 30);
    // After writing z once the component switches itself off, which is why the move to y = -50
    // below leaves z at 30.
    EXPECT_FALSE(sorter.Enabled());

    crate.GetTransform().SetPosition({0, -50, 30});
    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().z, 30);

    // As the held-object logic does on a drop: from now on every frame.
    sorter.SetEnabled(true);
    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().z, 0);
    // A second move after enabling: setEveryLoop is still false, yet z follows to 25 + 50 / 2 =
    // 50.
    crate.GetTransform().SetPosition({0, 50, 0});
    engine.RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(crate.GetTransform().Position().z, 50);
}

}  // namespace
