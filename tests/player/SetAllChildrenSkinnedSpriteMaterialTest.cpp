// Switching the material of a figure's skinned parts at once, inactive parts
// included, other sprites and later parts left alone.
#include "player/SetAllChildrenSkinnedSpriteMaterial.h"

#include <gtest/gtest.h>

#include "engine/content/Asset.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"

namespace {

// One figure carries every case: a skinned part on the figure itself, one on an active child, one
// on an inactive child, and a plain sprite that must stay as it is. The switcher works from a list
// of parts that it holds, not from a fresh search at each call, so the tests look at when that
// list is filled as well as at who gets the material. Materials are compared as shared pointers,
// so a part passes only if it holds the very same object.
class SetAllChildrenSkinnedSpriteMaterialTest : public ::testing::Test {
protected:
    SetAllChildrenSkinnedSpriteMaterialTest() {
        engine::SceneObject& arm = engine.CreateObject("Arm", &figure);
        engine::SceneObject& leg = engine.CreateObject("Leg", &figure);
        leg.SetActive(false);
        engine::SceneObject& shadow = engine.CreateObject("Shadow", &figure);
        body = &figure.AddComponent<engine::SkinnedSpriteRenderer>();
        armPart = &arm.AddComponent<engine::SkinnedSpriteRenderer>();
        legPart = &leg.AddComponent<engine::SkinnedSpriteRenderer>();
        plain = &shadow.AddComponent<engine::SpriteRenderer>();
        // Added after the parts, because the list is filled without a call from the test and a
        // part that comes later is not in it.
        switcher = &figure.AddComponent<SetAllChildrenSkinnedSpriteMaterial>();
        outline->name = "Outline";
    }

    engine::Engine engine;
    engine::SceneObject& figure = engine.CreateObject("Figure");
    engine::SkinnedSpriteRenderer* body = nullptr;
    engine::SkinnedSpriteRenderer* armPart = nullptr;
    engine::SkinnedSpriteRenderer* legPart = nullptr;
    engine::SpriteRenderer* plain = nullptr;
    SetAllChildrenSkinnedSpriteMaterial* switcher = nullptr;
    std::shared_ptr<engine::Material> outline = std::make_shared<engine::Material>();
};

TEST_F(SetAllChildrenSkinnedSpriteMaterialTest, EverySkinnedPartGetsTheMaterialInactiveOnesToo) {
    // Body, arm and leg; the shadow's plain renderer is not counted.
    ASSERT_EQ(switcher->sprites.size(), 3u);
    switcher->SetAllSpriteRenderersMaterial(outline);
    EXPECT_EQ(body->SharedMaterial(), outline);
    EXPECT_EQ(armPart->SharedMaterial(), outline);
    EXPECT_EQ(legPart->SharedMaterial(), outline);
    EXPECT_NE(plain->SharedMaterial(), outline);
}

TEST_F(SetAllChildrenSkinnedSpriteMaterialTest, PartsAddedLaterWaitForTheNextListUpdate) {
    auto& hat = engine.CreateObject("Hat", &figure).AddComponent<engine::SkinnedSpriteRenderer>();
    switcher->SetAllSpriteRenderersMaterial(outline);
    EXPECT_NE(hat.SharedMaterial(), outline);
    // The hat hangs under the same figure as the other parts, so only the age of the list kept it
    // out before this call.
    switcher->UpdateSpriteRendererList();
    switcher->SetAllSpriteRenderersMaterial(outline);
    EXPECT_EQ(hat.SharedMaterial(), outline);
}

TEST_F(SetAllChildrenSkinnedSpriteMaterialTest, DesignerEventsNameTheMaterialAsset) {
    // The operation receives a name and not a pointer, so the material has to be in the library
    // under that name.
    engine.Service<engine::AssetLibrary>().Add<engine::Material>("Outline", outline);
    const engine::OperationInfo* operation =
        engine::TypeRegistry::Find<SetAllChildrenSkinnedSpriteMaterial>()->FindOperation("SetAllSpriteRenderersMaterial");
    // An ASSERT, since the lines below dereference the pointer.
    ASSERT_NE(operation, nullptr);
    ASSERT_EQ(operation->parameters, (std::vector<engine::ValueKind>{engine::ValueKind::String}));

    std::vector<engine::Value> arguments{engine::Value(std::string("Outline"))};
    operation->invoke(static_cast<engine::Component*>(switcher), arguments);
    EXPECT_EQ(legPart->SharedMaterial(), outline);

    // Capturing starts here, so only the call with the unknown name can add to the error count.
    engine::LogCapture log;
    arguments = {engine::Value(std::string("NoSuchMaterial"))};
    operation->invoke(static_cast<engine::Component*>(switcher), arguments);
    // An unknown name leaves the earlier material in place instead of clearing it.
    EXPECT_EQ(legPart->SharedMaterial(), outline);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
