// Conductors power each other through contacts: each piece reports a change
// of its powered state once, in the frame after its group was re-solved, and
// a piece that goes (destroyed, switched off) no longer powers anything.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "mechanisms/ElectricConductor.h"
#include "tests/mechanisms/MechanismTestSupport.h"

namespace {

using mechanismtest::kFrame;
using mechanismtest::Log;

class ElectricConductorTest : public ::testing::Test {
protected:
    // A piece whose events are logged as "<name>:on" / "<name>:off".
    ElectricConductor& Piece(const std::string& name, bool source, engine::Vector2 at = {}) {
        engine::SceneObject& object = engine.CreateObject(name);
        object.SetActive(false);
        object.GetTransform().SetPosition({at.x, at.y, 0});
        auto& conductor = object.AddComponent<ElectricConductor>();
        conductor.isSource = source;
        conductor.onOn.AddListener([this, name] { log.push_back(name + ":on"); });
        conductor.onOff.AddListener([this, name] { log.push_back(name + ":off"); });
        object.SetActive(true);
        return conductor;
    }
    // What the contact hooks do when two pieces begin or stop touching.
    static void Touch(ElectricConductor& a, ElectricConductor& b) {
        a.RegisterIfContainSource(b.Object());
        b.RegisterIfContainSource(a.Object());
    }
    static void Part(ElectricConductor& a, ElectricConductor& b) {
        a.UnregisterIfContainSource(b.Object());
        b.UnregisterIfContainSource(a.Object());
    }
    // A 1 x 1 box collider on the piece; moving pieces get a dynamic body,
    // since only they make contacts with the static ones.
    static void Box(ElectricConductor& piece, bool moving) {
        if (moving) {
            auto& body = piece.Object().AddComponent<engine::RigidBody2D>();
            body.SetGravityScale(0);
            body.SetFreezeRotation(true);
        }
        piece.Object().AddComponent<engine::BoxCollider2D>();
    }
    void Frames(int count) { mechanismtest::RunFrames(engine, count); }

    engine::Engine engine;
    Log log;
};

TEST_F(ElectricConductorTest, APieceTouchingASourceLightsUpOnceWithItsClip) {
    ElectricConductor& source = Piece("S", true);
    ElectricConductor& lamp = Piece("Lamp", false);
    lamp.onClip = mechanismtest::SilentClip("hum");
    lamp.onOn.AddListener([&] {
        // The clip comes first, then the event.
        EXPECT_EQ(engine.Service<engine::Audio>().Headless()->Plays().size(), 1u);
    });
    engine.RunFrame(kFrame);
    // A source starts powered, a piece alone unpowered; neither says so.
    EXPECT_TRUE(source.IsOn());
    EXPECT_FALSE(lamp.IsOn());
    EXPECT_EQ(lamp.Group()->Solver().AndPropertyBitsDefaultGroup(), 0xFFFFFFFFu);
    EXPECT_TRUE(log.empty());

    Touch(lamp, source);
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"Lamp:on"}));
    EXPECT_TRUE(lamp.IsOn());
    // One group for both, re-solved once for all its members.
    EXPECT_EQ(lamp.Group(), source.Group());
    EXPECT_EQ(lamp.Group()->Solver().AndPropertyBitsDefaultGroup(), 0u);
    EXPECT_EQ(engine.Service<engine::Audio>().Headless()->Plays().size(), 1u);

    // A contact that begins again changes nothing.
    Touch(lamp, source);
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    EXPECT_EQ(log, (Log{"Lamp:on"}));
}

TEST_F(ElectricConductorTest, PiecesWithoutASourceStayDark) {
    ElectricConductor& a = Piece("A", false);
    ElectricConductor& b = Piece("B", false);
    engine.RunFrame(kFrame);
    Touch(a, b);
    engine.RunFrame(kFrame);
    EXPECT_EQ(a.Group(), b.Group());
    EXPECT_EQ(a.Group()->Solver().AndPropertyBitsDefaultGroup(), 1u);

    // After its last contact, a group of one with the word 1.
    Part(a, b);
    engine.RunFrame(kFrame);
    EXPECT_NE(a.Group(), b.Group());
    EXPECT_EQ(a.Group()->Solver().AndPropertyBitsDefaultGroup(), 1u);
    EXPECT_FALSE(a.IsOn());
    EXPECT_TRUE(log.empty());
}

TEST_F(ElectricConductorTest, AChainLosingAContactTurnsOffWhatNoLongerReachesTheSource) {
    struct Case {
        const char* lost;
        Log offs;
    };
    const Case cases[] = {
        {"B-S", {"A:off", "B:off"}},
        {"A-B", {"A:off"}},
    };
    for (const Case& c : cases) {
        log.clear();
        ElectricConductor& a = Piece("A", false);
        ElectricConductor& b = Piece("B", false);
        ElectricConductor& s = Piece("S", true);
        engine.RunFrame(kFrame);
        Touch(a, b);
        Touch(b, s);
        engine.RunFrame(kFrame);
        ASSERT_EQ(log, (Log{"A:on", "B:on"})) << c.lost;
        log.clear();

        if (std::string(c.lost) == "B-S")
            Part(b, s);
        else
            Part(a, b);
        engine.RunFrame(kFrame);
        engine.RunFrame(kFrame);
        EXPECT_EQ(log, c.offs) << c.lost;
        for (const auto& object : {&a, &b, &s}) object->Object().Destroy();
        engine.RunFrame(kFrame);
    }
}

TEST_F(ElectricConductorTest, JoiningTwoPoweredGroupsFiresNothing) {
    ElectricConductor& a = Piece("A", false);
    ElectricConductor& s = Piece("S", true);
    ElectricConductor& b = Piece("B", false);
    ElectricConductor& t = Piece("T", true);
    engine.RunFrame(kFrame);
    Touch(a, s);
    Touch(b, t);
    engine.RunFrame(kFrame);
    log.clear();

    Touch(a, b);
    engine.RunFrame(kFrame);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(a.Group(), t.Group());
    EXPECT_TRUE(b.IsOn());
}

TEST_F(ElectricConductorTest, DestroyingTheOnlySourceTurnsTheWholeChainOff) {
    // S | A | B side by side, touching: A moves, S and B are static.
    ElectricConductor& s = Piece("S", true, {0, 0});
    ElectricConductor& a = Piece("A", false, {1, 0});
    ElectricConductor& b = Piece("B", false, {2, 0});
    Box(s, false);
    Box(a, true);
    Box(b, false);
    Frames(5);
    ASSERT_EQ(log, (Log{"A:on", "B:on"}));
    EXPECT_EQ(a.NeighborCount(), 2);
    log.clear();

    s.Object().Destroy();
    Frames(5);
    EXPECT_EQ(log, (Log{"A:off", "B:off"}));
    EXPECT_EQ(a.NeighborCount(), 1);
}

TEST_F(ElectricConductorTest, ASourceSwitchedOffPowersNothingUntilItIsBack) {
    struct Case {
        const char* how;
        void (*off)(ElectricConductor&);
        void (*on)(ElectricConductor&);
    };
    const Case cases[] = {
        {"object deactivated", [](ElectricConductor& c) { c.Object().SetActive(false); },
         [](ElectricConductor& c) { c.Object().SetActive(true); }},
        // The colliders still touch: only the conductor is off.
        {"component disabled", [](ElectricConductor& c) { c.SetEnabled(false); },
         [](ElectricConductor& c) { c.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        log.clear();
        ElectricConductor& s = Piece("S", true, {0, 0});
        ElectricConductor& a = Piece("A", false, {1, 0});
        ElectricConductor& b = Piece("B", false, {2, 0});
        Box(s, false);
        Box(a, true);
        Box(b, false);
        Frames(5);
        ASSERT_EQ(log, (Log{"A:on", "B:on"})) << c.how;
        log.clear();

        c.off(s);
        Frames(5);
        EXPECT_EQ(log, (Log{"A:off", "B:off"})) << c.how;
        log.clear();

        c.on(s);
        Frames(5);
        EXPECT_EQ(log, (Log{"A:on", "B:on"})) << c.how;
        for (const auto& object : {&a, &b, &s}) object->Object().Destroy();
        engine.RunFrame(kFrame);
    }
}

}  // namespace
