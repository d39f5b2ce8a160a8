// The card reader fixes an object that enters its area at a set point.
#include "interaction/CardReader.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"

namespace {

// The area callback is called directly with the card's collider, so the test does not depend on a
// physics overlap. The card starts at another position, turned by 40 degrees, so that taking over
// the slot's position and the reset of the rotation both show. Afterwards its collider is disabled
// and its body no longer simulated, and the listener has been told once.
TEST(CardReaderTest, AnEnteringCardIsFixedAtTheFinalPosition) {
    engine::Engine engine;
    engine::SceneObject& reader = engine.CreateObject("Reader");
    engine::SceneObject& slot = engine.CreateObject("Slot", &reader);
    slot.GetTransform().SetPosition({3, 2, 0.5f});
    auto& cardReader = reader.AddComponent<CardReader>();
    cardReader.cardFinalPos = slot.TransformRef();
    int entered = 0;
    cardReader.onCardEntered.AddListener([&] { ++entered; });

    engine::SceneObject& card = engine.CreateObject("Card");
    card.GetTransform().SetPosition({1, 1, 0});
    card.GetTransform().SetRotationZ(40);
    auto& body = card.AddComponent<engine::RigidBody2D>();
    auto& collider = card.AddComponent<engine::BoxCollider2D>();
    engine.RunFrame(1.0f / 60);

    cardReader.OnEnterArea(&collider);
    EXPECT_EQ(card.GetTransform().Position(), (engine::Vector3{3, 2, 0.5f}));
    EXPECT_FLOAT_EQ(card.GetTransform().RotationZ(), 0);
    EXPECT_FALSE(collider.Enabled());
    EXPECT_FALSE(body.Simulated());
    EXPECT_EQ(entered, 1);
}

}  // namespace
