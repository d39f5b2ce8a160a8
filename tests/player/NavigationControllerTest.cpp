// The navigation root: rebuild requests within one frame give one rebuild
// of every surface, after the frame's updates.
#include "player/NavigationController.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/navigation/NavArea.h"
#include "engine/navigation/NavSurface.h"
#include "engine/physics/BoxCollider2D.h"

namespace {

// Checks when navigation surfaces get rebuilt, by switching on a wall and asking whether the mesh
// still covers the wall's spot. The fixture puts a floor and two surfaces under one root and
// builds both while no wall exists, so the origin starts out walkable. Tests then activate an
// obstacle, request a rebuild and compare the mesh and the log before and after a frame.
class NavigationControllerTest : public ::testing::Test {
protected:
    NavigationControllerTest() {
        engine::SceneObject& second = engine.CreateObject("Upper", &root);
        engine::SceneObject& floor = engine.CreateObject("Floor", &root);
        floor.AddComponent<engine::BoxCollider2D>().SetSize({10, 10});
        floor.AddComponent<engine::NavArea>();
        first = &root.AddComponent<engine::NavSurface>();
        upper = &second.AddComponent<engine::NavSurface>();
        // Added after both surfaces because it gathers them on creation; the root's own surface
        // comes first in its list, then the child's.
        controller = &root.AddComponent<NavigationController>();
        first->Build();
        upper->Build();
    }

    // A box obstacle under the root, not yet active.
    engine::SceneObject& AddObstacle() {
        engine::SceneObject& wall = engine.CreateObject("Wall", &root);
        // Switched off before its components are added, so the wall takes no part until a test
        // activates it.
        wall.SetActive(false);
        wall.AddComponent<engine::BoxCollider2D>().SetSize({2, 2});
        wall.AddComponent<engine::NavArea>().walkable = false;
        return wall;
    }
    bool OnMesh(engine::Vector2 point) {
        engine::Vector2 onMesh;
        // The small search radius alone would accept a point just beside the mesh, so the distance
        // found must also be under 0.001.
        return first->SamplePosition(point, onMesh, 0.01f) && (onMesh - point).Length() < 1e-3f;
    }

    engine::Engine engine;
    engine::SceneObject& root = engine.CreateObject("Navigation");
    engine::NavSurface* first = nullptr;
    engine::NavSurface* upper = nullptr;
    NavigationController* controller = nullptr;
    engine::LogCapture log;
};

TEST_F(NavigationControllerTest, CollectsTheSurfacesBelowItWhenCreated) {
    EXPECT_EQ(NavigationController::Instance.Get(), controller);
    ASSERT_EQ(controller->navSurfaces.size(), 2u);
    EXPECT_EQ(controller->navSurfaces[0].Get(), first);
    EXPECT_EQ(controller->navSurfaces[1].Get(), upper);
}

TEST_F(NavigationControllerTest, RequestsInOneFrameGiveOneRebuildAfterTheFrame) {
    engine::SceneObject& wall = AddObstacle();
    engine.RunFrame(1.0f / 60);
    wall.SetActive(true);
    controller->Rebuild();
    controller->Rebuild();
    EXPECT_EQ(log.Count("Rebuilt Navigation"), 0);
    EXPECT_TRUE(OnMesh({0, 0}));  // not before the frame ends

    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(log.Count("Rebuilt Navigation"), 1);
    EXPECT_FALSE(OnMesh({0, 0}));  // the wall is cut out
    // The wall covers -1 to 1 on both axes and the floor -5 to 5, so this point shows that the
    // rebuild kept the rest of the floor.
    EXPECT_TRUE(OnMesh({3, 3}));

    engine.RunFrame(1.0f / 60);
    EXPECT_EQ(log.Count("Rebuilt Navigation"), 1);  // the request was used up
}

TEST_F(NavigationControllerTest, RebuildInstantlyBuildsEverySurfaceNow) {
    // No frame runs in this test, so the cut in the mesh can only come from the direct call.
    AddObstacle().SetActive(true);
    controller->RebuildInstantly();
    EXPECT_EQ(log.Count("Rebuilt Navigation"), 1);
    EXPECT_FALSE(OnMesh({0, 0}));
}

}  // namespace
