/*
 * Provides the frame length, the builders and the contact recorder that physics tests share. A
 * test calls MakeObject, adds colliders to the result, and may attach a ContactLog through AddLog.
 * The log's hooks then append to a list the test owns, so several logs can write into one list and
 * show the order of events between objects. That list must outlive the hooks.
 */
#pragma once
// Small scenes for the physics tests: boxes and circles with or without a
// body, and a component that writes down every contact hook it receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"

namespace physicstest {

// Expected values in the tests depend on this: 50 steps are one second.
inline constexpr float kStep = 0.02f;

inline engine::BoxCollider2D& AddBox(engine::SceneObject& object, engine::Vector2 size, bool trigger = false) {
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
}

// Physics ignores z, but queries use it to order what they find, so it is a separate argument.
inline engine::SceneObject& MakeObject(engine::Engine& engine, const std::string& name, engine::Vector2 position,
                                       float z = 0) {
    engine::SceneObject& object = engine.CreateObject(name);
    object.GetTransform().SetPosition({position.x, position.y, z});
    return object;
}

// Writes "<label> <Hook> <other object>" into a shared list; stays only counted.
class ContactLog : public engine::Component {
public:
    std::string label;
    // May stay null, in which case the hooks write no lines.
    std::vector<std::string>* lines = nullptr;
    // Counts trigger and collision stays together.
    int stays = 0;
    std::vector<engine::Collision2D> began;
    // Entry i holds the points of began[i], copied into a vector of its own.
    std::vector<std::vector<engine::ContactPoint2D>> beganPoints;
    // Optional. It runs inside the hook, after the line is written, so a test can react in the
    // middle of a contact.
    std::function<void(const std::string& hook, engine::Collider2D& other)> onHook;

protected:
    // With label "A", a collision with an object named "Ground" gives "A CollisionBegan Ground".
    void Write(const std::string& hook, engine::Collider2D& other) {
        if (lines) lines->push_back(label + " " + hook + " " + other.Object().Name());
        if (onHook) onHook(hook, other);
    }
    void OnTriggerEntered(engine::Collider2D& other) override { Write("TriggerEntered", other); }
    void OnTriggerStaying(engine::Collider2D&) override { ++stays; }
    void OnTriggerExited(engine::Collider2D& other) override { Write("TriggerExited", other); }
    void OnCollisionBegan(const engine::Collision2D& collision) override {
        // Stored before Write, so that onHook can already read the new entry.
        began.push_back(collision);
        beganPoints.emplace_back(collision.contacts.begin(), collision.contacts.end());
        Write("CollisionBegan", *collision.collider);
    }
    void OnCollisionStaying(const engine::Collision2D&) override { ++stays; }
    void OnCollisionEnded(const engine::Collision2D& collision) override {
        // When a collision ends there are no touching points left to report.
        EXPECT_TRUE(collision.contacts.empty());
        Write("CollisionEnded", *collision.collider);
    }
};

inline ContactLog& AddLog(engine::SceneObject& object, const std::string& label, std::vector<std::string>& lines) {
    auto& log = object.AddComponent<ContactLog>();
    log.label = label;
    log.lines = &lines;
    return log;
}

}  // namespace physicstest
