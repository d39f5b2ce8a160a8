#include "interaction/HandPickableOption.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Messenger.h"
#include "player/PlayerCharacter.h"

void HandPickableOption::OnCreated() {
    ListenTo(pickableRef.Get());
    Messenger::NavigationClicked.Subscribe(
        [self = SelfRef<HandPickableOption>()](const engine::Vector2&) {
            if (HandPickableOption* option = self.Get()) option->Close();
        },
        Object().SelfRef());
}

void HandPickableOption::OnDestroyed() { StopListening(); }

void HandPickableOption::PickableRef(engine::Ref<IHeldObject> value) {
    StopListening();
    pickableRef = value;
    ListenTo(pickableRef.Get());
}

void HandPickableOption::ListenTo(IHeldObject* pickable) {
    if (!pickable) return;
    openListener = pickable->OnInteractedOnHand().Add([self = SelfRef<HandPickableOption>()] {
        if (HandPickableOption* option = self.Get()) option->Open();
    });
}

void HandPickableOption::StopListening() {
    if (IHeldObject* previous = pickableRef.Get(); previous && openListener != 0)
        previous->OnInteractedOnHand().Remove(openListener);
    openListener = 0;
}

void HandPickableOption::Open() {
    PlayerCharacter* player = PlayerCharacter::Instance.Get();
    if (!player || !player->Controllable()) return;
    const IHeldObject* pickable = pickableRef.Get();
    ShowButton(destroyDialogRef.Get(), pickable && pickable->AllowDestory());
    ShowButton(dropDialogRef.Get(), pickable && pickable->AllowDrop());
    player->StopMoving();
}

void HandPickableOption::ShowButton(engine::SceneObject* button, bool allowed) const {
    if (!button) return;
    button->SetActive(true);
    if (auto* collider = button->FindComponentInDescendants<engine::Collider2D>(true)) collider->SetEnabled(allowed);
    if (auto* sprite = button->FindComponentInDescendants<engine::SpriteRenderer>(true))
        sprite->color = allowed ? engine::Color::White() : disableColor;
}

void HandPickableOption::Close() {
    if (engine::SceneObject* button = destroyDialogRef.Get()) button->SetActive(false);
    if (engine::SceneObject* button = dropDialogRef.Get()) button->SetActive(false);
}

void HandPickableOption::OnDropClicked() {
    Close();
    if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) player->DropOnHandObject();
}

void HandPickableOption::OnDestoryClicked() {
    Close();
    if (PlayerCharacter* player = PlayerCharacter::Instance.Get()) player->DestroyOnHandObject();
}

TQ_REGISTER_COMPONENT(HandPickableOption, engine::Component) {
    type.Field("destroyDialogRef", &HandPickableOption::destroyDialogRef);
    type.Field("dropDialogRef", &HandPickableOption::dropDialogRef);
    type.Field("disableColor", &HandPickableOption::disableColor);
    type.Field("pickableRef", &HandPickableOption::pickableRef);
    type.Operation("Open", &HandPickableOption::Open);
    type.Operation("Close", &HandPickableOption::Close);
    type.Operation("OnDropClicked", &HandPickableOption::OnDropClicked);
    type.Operation("OnDestoryClicked", &HandPickableOption::OnDestoryClicked);
}
