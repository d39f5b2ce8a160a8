// The hat: it opens and wobbles on every inventory addition, draws a picked
// item's image into itself, and closes on a ground tap unless an item is on
// its way.
#include "player/HatAnimation.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "game/ItemData.h"
#include "game/Messenger.h"
#include "ui/GameplayUI.h"
#include "ui/InventoryUI.h"

namespace {

// RunSeconds counts 60 frames to a second to match this step; change one without the other and the
// times in the tests no longer hold.
constexpr float kFrame = 1.0f / 60;

// Each test gets a fresh engine with a closed hat at (5, 4), a hidden bar wired to a HUD, and a
// key whose object lies at (1, 1). The tests publish messages or call the hat directly, then judge
// it by the sprite its renderer holds.
class HatAnimationTest : public ::testing::Test {
protected:
    HatAnimationTest() {
        openSprite->name = "hat_open";
        closeSprite->name = "hat_closed";
        engine::SceneObject& object = engine.CreateObject("Hat");
        object.GetTransform().SetPosition({5, 4, 0});
        renderer = &object.AddComponent<engine::SpriteRenderer>();
        hat = &object.AddComponent<HatAnimation>();
        hat->openSprite = openSprite;
        hat->closeSprite = closeSprite;
        hat->onClicked.AddListener([this] { ++clicked; });
        // The HUD's bar, hidden, and with its own listening switched off,
        // so only the hat can show it.
        bar = &engine.CreateObject("Bar");
        bar->SetActive(false);
        bar->AddComponent<InventoryUI>().SetEnabled(false);
        engine.CreateObject("HUD").AddComponent<GameplayUI>().inventoryUIRef =
            bar->FindComponent<InventoryUI>()->SelfRef<InventoryUI>();
        // The hat and the HUD go through one frame before a test publishes anything. The closed
        // sprite is put on afterwards, so a test starts closed whatever that frame did to the
        // renderer.
        engine.RunFrame(kFrame);
        renderer->sprite = closeSprite;

        key->name = "Key";
        key->sprite = std::make_shared<engine::Sprite>();
        key->spriteColor = {1, 0.5f, 0.5f, 1};
        picked = &engine.CreateObject("KeyPickable");
        picked->GetTransform().SetPosition({1, 1, 0});
    }

    void RunSeconds(double seconds) {
        // Rounding keeps a product that lands a hair under a whole number from losing a frame:
        // 0.45 s gives 27 frames, 0.25 s gives 15.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine.RunFrame(kFrame);
    }
    // Compares pointers, not names: a sprite other than this very object counts as closed.
    bool IsOpen() const { return renderer->sprite == openSprite; }

    engine::Engine engine;
    std::shared_ptr<engine::Sprite> openSprite = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> closeSprite = std::make_shared<engine::Sprite>();
    std::shared_ptr<ItemData> key = std::make_shared<ItemData>();
    // The raw pointers here refer to objects and components that live in the engine above, and are
    // good only as long as those do.
    engine::SceneObject* picked = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    HatAnimation* hat = nullptr;
    int clicked = 0;
    engine::SceneObject* bar = nullptr;
};

// The waits add up, so the checks fall at 0 s, 0.3 s, 0.75 s (still hanging), 1 s (in flight) and
// 1.3 s.
TEST_F(HatAnimationTest, APickedItemRisesAboveItsObjectAndIsDrawnIntoTheHat) {
    // No frame runs before the checks below, so the hat has to open, show the bar and create the
    // image within Publish.
    Messenger::InventoryAdded.Publish({key, picked->SelfRef()});
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(bar->ActiveSelf()) << "the inventory bar shows";
    engine::SceneObject* image = engine.FindObject("TempItem");
    ASSERT_NE(image, nullptr);
    auto* imageRenderer = image->FindComponent<engine::SpriteRenderer>();
    EXPECT_EQ(imageRenderer->sprite, key->sprite);
    EXPECT_EQ(imageRenderer->color, key->spriteColor);
    EXPECT_EQ(imageRenderer->sortingLayerName, "Forground");
    EXPECT_EQ(image->GetTransform().Position(), (engine::Vector3{1, 1, 0}));

    // 0.3 s: three times its size, one unit up; it hangs there until 0.8 s.
    RunSeconds(0.3);
    EXPECT_EQ(image->GetTransform().LocalScale(), (engine::Vector3{3, 3, 3}));
    EXPECT_EQ(image->GetTransform().Position(), (engine::Vector3{1, 2, 0}));
    RunSeconds(0.45);
    EXPECT_EQ(image->GetTransform().Position(), (engine::Vector3{1, 2, 0}));

    // A ground tap while it flies leaves the hat open.
    RunSeconds(0.25);
    EXPECT_TRUE(hat->isGettingObjects);
    EXPECT_GT(image->GetTransform().Position().x, 1.5f);
    Messenger::NavigationClicked.Publish({0, 0});
    EXPECT_TRUE(IsOpen());

    // 1.3 s: gone, and the hat closes.
    RunSeconds(0.3);
    // Searched by name again, because `image` must not be touched once its object is gone.
    EXPECT_EQ(engine.FindObject("TempItem"), nullptr);
    EXPECT_FALSE(IsOpen());
    EXPECT_FALSE(hat->isGettingObjects);

    // Opened by hand, not by another addition, so isGettingObjects stays false and the kind of tap
    // that was ignored in flight now closes the hat.
    renderer->sprite = openSprite;
    Messenger::NavigationClicked.Publish({0, 0});
    EXPECT_FALSE(IsOpen());
}

TEST_F(HatAnimationTest, AnItemFromASavedGameOpensAndWobblesWithoutAnImage) {
    Messenger::InventoryAdded.Publish({key, {}});
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(engine.FindObject("TempItem"), nullptr);
    EXPECT_TRUE(hat->animationTween.IsActive());
}

TEST_F(HatAnimationTest, ASecondAdditionDoesNotRestartTheWobble) {
    const engine::Vector3 home = hat->GetTransform().Position();
    Messenger::InventoryAdded.Publish({key, {}});
    // 12 frames here and 24 below make the first wobble's 36; one restarted at 0.2 s would run on
    // to 0.8 s.
    RunSeconds(0.2);
    EXPECT_NE(hat->GetTransform().Position(), home);
    Messenger::InventoryAdded.Publish({key, {}});
    // The first wobble ends at 0.6 s, exactly at home; a restarted one would still swing.
    RunSeconds(0.4);
    EXPECT_EQ(hat->GetTransform().Position(), home);
    EXPECT_FALSE(hat->animationTween.IsActive());
}

TEST_F(HatAnimationTest, ATapOnTheHatOpensItAndShowsTheInventoryBar) {
    hat->OnHatClicked();
    EXPECT_EQ(clicked, 1);
    EXPECT_TRUE(bar->ActiveSelf()) << "the inventory bar shows";
    EXPECT_TRUE(IsOpen());
    EXPECT_TRUE(hat->animationTween.IsActive());
}

TEST_F(HatAnimationTest, TheHatClosesWhenTheLastItemIsUsedNotBefore) {
    engine::SceneObject& controller = engine.CreateObject("GameController");
    Inventory& inventory = controller.AddComponent<Inventory>();
    GameController::Inventory = inventory.SelfRef<Inventory>();
    auto apple = std::make_shared<ItemData>();
    apple->name = "Apple";
    inventory.AddItem(key, {});
    inventory.AddItem(apple, {});
    ASSERT_TRUE(IsOpen());

    inventory.RemoveItem(key);
    EXPECT_TRUE(IsOpen()) << "an item is still in the bar";
    inventory.RemoveItem(apple);
    EXPECT_FALSE(IsOpen()) << "nothing left to offer";
    // The reference is static and outlasts this test's engine, so it is emptied before the
    // inventory goes.
    GameController::Inventory = {};
}

}  // namespace
