/*
 * Opens and closes the hat by swapping sprites in answer to clicks, navigation and inventory
 * messages. A picked object also gets a temporary image that rises, waits, then shrinks while it
 * is drawn to the hat. Two sequences and the MoveToHead routine share that image, and
 * isGettingObjects keeps navigation clicks and an emptied bar from closing the hat meanwhile.
 */
#include "player/HatAnimation.h"

#include "engine/object/EngineContext.h"
#include "engine/sched/Sequence.h"
#include "engine/sched/Tweens.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "game/Messenger.h"

void HatAnimation::OnFirstFrame() {
    // A renderer set beforehand is kept; otherwise the object's own is used, and with neither
    // ShowSprite does nothing.
    if (!spriteRendererRef)
        if (auto* renderer = Object().FindComponent<engine::SpriteRenderer>())
            spriteRendererRef = renderer->SelfRef<engine::SpriteRenderer>();

    // The handlers hold a reference instead of a bare pointer and look the hat up on each message,
    // so a hat that is gone is skipped.
    auto self = SelfRef<HatAnimation>();
    Messenger::NavigationClicked.Subscribe(
        [self](const engine::Vector2&) {
            if (HatAnimation* hat = self.Get())
                if (!hat->isGettingObjects) hat->ShowSprite(hat->closeSprite);
        },
        Object().SelfRef());
    Messenger::InventoryAdded.Subscribe(
        [self](const Messenger::ItemInfo& added) {
            if (HatAnimation* hat = self.Get()) hat->OnInventoryAdded(added.first, added.second);
        },
        Object().SelfRef());
    // The bar closes by itself when its last item is used; an open hat over
    // a closed, empty bar would promise something that is not there.
    Messenger::InventoryRemoved.Subscribe(
        [self](const std::shared_ptr<ItemData>&) {
            HatAnimation* hat = self.Get();
            const Inventory* inventory = GameController::Inventory.Get();
            if (hat && !hat->isGettingObjects && inventory && inventory->Items().empty())
                hat->ShowSprite(hat->closeSprite);
        },
        Object().SelfRef());
}

// With a picked object, the animation's end closes the hat. Without one no sequence runs, and the
// hat stays open until a navigation click or the removal of the last item.
void HatAnimation::OnInventoryAdded(const std::shared_ptr<ItemData>& item,
                                    const engine::Ref<engine::SceneObject>& picked) {
    ShowInventoryBar();
    // Items from a saved game or added by name come without an object.
    if (item && picked) PlayPickingAnimation(*item, *picked);
    Animate();
    ShowSprite(openSprite);
}

void HatAnimation::OnHatClicked() {
    onClicked.Invoke();
    ShowInventoryBar();
    ShowSprite(openSprite);
    Animate();
}

void HatAnimation::Animate() {
    // A wobble still under way is left to finish, so quick clicks do not pile one displacement on
    // another.
    if (animationTween.IsActive() && !animationTween.IsComplete()) return;
    animationTween =
        engine::Tweens::PunchPosition(GetTransform(), {kWobbleDistance, 0, 0}, kWobbleTime, kWobbleSwings, 1);
}

void HatAnimation::PlayPickingAnimation(const ItemData& item, const engine::SceneObject& picked) {
    isGettingObjects = true;
    engine::SceneObject& image = GetEngine().CreateObject("TempItem");
    auto& renderer = image.AddComponent<engine::SpriteRenderer>();
    renderer.sortingLayerName = "Forground";
    renderer.sprite = item.sprite;
    renderer.color = item.spriteColor;
    const engine::Vector3 from = picked.GetTransform().Position();
    engine::Transform& imageTransform = image.GetTransform();
    imageTransform.SetPosition(from);

    auto self = SelfRef<HatAnimation>();
    auto imageRef = image.SelfRef();
    // This sequence handles the size and ends the show: growing, waiting and shrinking, then
    // destroying the image and closing the hat.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::ScaleLocal(imageTransform, {kItemScale, kItemScale, kItemScale}, itemMoveUpTime))
        .AppendInterval(itemStayTime)
        .Append(engine::Tweens::ScaleLocal(imageTransform, {0, 0, 0}, itemDisappearTime))
        .OnComplete([self, imageRef] {
            if (engine::SceneObject* shown = imageRef.Get()) shown->Destroy();
            if (HatAnimation* hat = self.Get()) hat->ShowSprite(hat->closeSprite);
        });
    // Runs beside the scaling with the same rise and wait times, so it completes as the shrinking
    // begins. MoveToHead then gets itemDisappearTime, the length of the shrinking, to draw the
    // image in.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Move(imageTransform, from + engine::Vector3{0, kItemRise, 0}, itemMoveUpTime))
        .AppendInterval(itemStayTime)
        .OnComplete([self, imageRef] {
            if (HatAnimation* hat = self.Get())
                engine::StartRoutine(*hat, hat->MoveToHead(imageRef, hat->Object().TransformRef(),
                                                           hat->itemDisappearTime, kDrawToHatRate));
        });
}

// The references are passed by value because the routine goes on over many frames after its caller
// has returned.
engine::Routine HatAnimation::MoveToHead(engine::Ref<engine::SceneObject> toMove, engine::Ref<engine::Transform> target,
                                         float time, float lerpT) {
    float elapsed = 0;
    // The image may be destroyed by the scaling sequence before the time is up; the loop then ends
    // early and the flag below is still cleared.
    while (elapsed < time && toMove && target) {
        const float deltaTime = GetEngine().Clock().DeltaTime();
        elapsed += deltaTime;
        engine::Transform& moved = toMove->GetTransform();
        // Each frame covers a share of the distance that remains, so the image slows as it nears
        // the hat: a rate of 5 over a 0.02 second frame covers a tenth. The target is read anew
        // each time, so a moving hat is followed.
        moved.SetPosition(engine::Vector3::Lerp(moved.Position(), target->Position(), lerpT * deltaTime));
        co_await engine::WaitNextFrame();
    }
    isGettingObjects = false;
}

void HatAnimation::ShowSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::SpriteRenderer* renderer = spriteRendererRef.Get()) renderer->sprite = sprite;
}

// The bar is asked for by message, so the hat needs no reference to it.
void HatAnimation::ShowInventoryBar() { Messenger::InventoryBarWanted.Publish(true); }

TQ_REGISTER_COMPONENT(HatAnimation, engine::Component) {
    type.Field("openSprite", &HatAnimation::openSprite);
    type.Field("closeSprite", &HatAnimation::closeSprite);
    type.Field("itemMoveUpTime", &HatAnimation::itemMoveUpTime);
    type.Field("itemStayTime", &HatAnimation::itemStayTime);
    type.Field("itemDisappearTime", &HatAnimation::itemDisappearTime);
    type.Field("onClicked", &HatAnimation::onClicked);
    type.Field("spriteRendererRef", &HatAnimation::spriteRendererRef);
    type.Field("isGettingObjects", &HatAnimation::isGettingObjects);
    type.Operation("OnHatClicked", &HatAnimation::OnHatClicked);
    type.Operation("Animate", &HatAnimation::Animate);
}
