/*
 * Puts an entering object in its final place, takes it out of physics and then reports it.
 */
#include "interaction/CardReader.h"

#include "engine/base/Quaternion.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"

void CardReader::OnEnterArea(engine::Collider2D* col) {
    if (!col) return;
    engine::Transform& card = col->GetTransform();
    if (engine::Transform* finalPos = cardFinalPos.Get()) card.SetPosition(finalPos->Position());
    // Done even without a final point, whose own rotation is not used.
    card.SetLocalRotation(engine::Quaternion::Identity());
    // Asked first: a disabled collider is attached to no body.
    engine::RigidBody2D* body = col->AttachedRigidBody();
    col->SetEnabled(false);
    if (body) body->SetSimulated(false);
    // Invoked last, so listeners find the object already placed and its collider off.
    onCardEntered.Invoke();
}

TQ_REGISTER_COMPONENT(CardReader, engine::Component) {
    type.Field("onCardEntered", &CardReader::onCardEntered);
    type.Field("cardFinalPos", &CardReader::cardFinalPos);
    type.Operation("OnEnterArea", &CardReader::OnEnterArea);
}
