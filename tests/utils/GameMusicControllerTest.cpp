// The background music: made on demand with its source routed to the
// mixer's music group; a clip that is already the source's is never
// restarted, another one replaces it at once with its own looping; levels
// ask it for their music.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/MixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempDataFolder.h"
#include "utils/GameMusicController.h"

using VeskUtils::GameMusicController;

namespace {

constexpr float kFrame = 1.0f / 60;

// Starts in an empty scene with a mixer and two clips on disk, so no music plays until a test asks
// for it. Sound goes to the headless output, which records every start.
class GameMusicControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("project.json", R"({"scenes": ["Menu", "Level_A", "Level_B"]})");
        folder.Write("scenes/Menu.json", R"({"objects": []})");
        // Two levels that share their music, as a chapter's levels do.
        for (const char* level : {"Level_A", "Level_B"})
            folder.Write(std::string("scenes/") + level + ".json",
                         R"({"objects": [{"name": "Level", "components": [{"type": "LevelContainer", "backgroundAudio": "Theme"}]}]})");
        // "Music" lies below "Master" next to "Effects", so the tests can tell the right group
        // from its parent and its sibling.
        folder.Write("audio/Mixer.json", R"({"groups": [{"name": "Master"}, {"name": "Effects", "parent": "Master"},
                                                         {"name": "Music", "parent": "Master", "volume": 0.5}]})");
        for (const char* clip : {"Theme", "Storm"})
            rendertest::WriteBytes(folder.root / "data" / "audio" / (std::string(clip) + ".wav"),
                                   rendertest::WavBytes(2));
        ASSERT_TRUE(engine.LoadProject());
        ASSERT_TRUE(engine.LoadScene("Menu"));
    }

    // Uses EXPECT because ASSERT needs a function that returns void. A clip that fails to load is
    // reported with its message and comes back as null.
    std::shared_ptr<engine::AudioClip> Clip(const char* name) {
        auto clip = engine.Service<engine::AssetLibrary>().Load<engine::AudioClip>(name);
        EXPECT_TRUE(clip) << clip.Message();
        return clip ? *clip : nullptr;
    }
    // Lists the starts made so far, not what sounds now. A growing count therefore means a new
    // start or a restart.
    std::vector<engine::AudioEvent> Plays() { return engine.Service<engine::Audio>().Headless()->Plays(); }
    // Asking for the instance creates the controller if there is none yet, so the first call also
    // makes the source. The reference is taken without a null check.
    engine::AudioSource& Source() { return *GameMusicController::Instance()->backgroundMusicAudioSource; }

    testsupport::TempDataFolder folder;
    // Declared before the engine, so it also captures errors logged while the engine is built.
    engine::LogCapture log;
    engine::Engine engine{folder.Config()};
};

TEST_F(GameMusicControllerTest, IsMadeOnDemandWithItsSourceRoutedToTheMusicGroup) {
    engine::Ref<GameMusicController> music = GameMusicController::Instance();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->Object().Name(), "SingletonInstance");
    // The object lives in a kept scene, which is why the music can outlast a change of level.
    EXPECT_TRUE(music->Object().GetScene()->IsKept());
    ASSERT_TRUE(music->backgroundMusicAudioSource);
    EXPECT_EQ(&music->backgroundMusicAudioSource->Object(), &music->Object());
    ASSERT_TRUE(Source().outputGroup);
    EXPECT_EQ(Source().outputGroup->Path(), "Master/Music");

    music->PlayIfNot(Clip("Theme"), true);
    ASSERT_EQ(Plays().size(), 1u);
    // The recorded start puts the mixer's name in front of the path: the group's own path is
    // "Master/Music", the one on the output "Mixer/Master/Music".
    EXPECT_EQ(Plays()[0].group, "Mixer/Master/Music");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// One row of the table: the state before, the request, and the state expected after it.
struct Request {
    const char* name;
    // The source's clip and whether it sounds before the request.
    const char* current;
    bool playing;
    const char* requested;
    bool loop;
    // The starts the request makes, and the source afterwards.
    std::size_t newStarts;
    const char* clipAfter;
    bool loopAfter;
    bool playingAfter;
    // Lets GoogleTest print a row by its name rather than as raw bytes.
    friend void PrintTo(const Request& request, std::ostream* out) { *out << request.name; }
};

class GameMusicControllerRequest : public GameMusicControllerTest, public ::testing::WithParamInterface<Request> {};

TEST_P(GameMusicControllerRequest, ChangesTheMusicOnlyForAnotherClip) {
    const Request& request = GetParam();
    engine::Ref<GameMusicController> music = GameMusicController::Instance();
    // The first clip always starts without looping, so a request for looping that is ignored can
    // be seen in the source's loop flag.
    music->PlayIfNot(Clip(request.current), false);
    // Stopping keeps the clip on the source, which separates "already the source's clip" from
    // "already sounding".
    if (!request.playing) Source().Stop();
    engine.RunFrame(kFrame);
    // Taken after the preparation, whose own start must not count as one made by the request.
    const std::size_t startsBefore = Plays().size();

    music->PlayIfNot(Clip(request.requested), request.loop);
    EXPECT_EQ(Plays().size() - startsBefore, request.newStarts);
    EXPECT_EQ(Source().clip->name, request.clipAfter);
    EXPECT_EQ(Source().loop, request.loopAfter);
    EXPECT_EQ(Source().IsPlaying(), request.playingAfter);
}

// In the first two rows the same clip is requested with looping, yet loop stays false and nothing
// starts: the whole request is ignored, even when the source is stopped. In the other two, "Storm"
// starts once and brings its own loop value, whether or not "Theme" was sounding.
INSTANTIATE_TEST_SUITE_P(
    PlayIfNot, GameMusicControllerRequest,
    ::testing::Values(Request{"TheSameClipPlayingRunsOn", "Theme", true, "Theme", true, 0, "Theme", false, true},
                      Request{"TheSameClipStoppedStaysStopped", "Theme", false, "Theme", true, 0, "Theme", false, false},
                      Request{"AnotherClipReplacesItAtOnce", "Theme", true, "Storm", true, 1, "Storm", true, true},
                      Request{"AnotherClipStartsAlsoWhenStopped", "Theme", false, "Storm", false, 1, "Storm", false, true}),
    [](const ::testing::TestParamInfo<Request>& info) { return std::string(info.param.name); });

TEST_F(GameMusicControllerTest, TwoLevelsWithTheSameMusicPlayItOnWithoutARestart) {
    ASSERT_TRUE(engine.LoadScene("Level_A"));
    engine.RunFrame(kFrame);
    ASSERT_EQ(Plays().size(), 1u) << "the first level's first frame asks for its music";
    EXPECT_EQ(Plays()[0].clip, "Theme");
    EXPECT_TRUE(Plays()[0].loop);

    // A second and a half pass, so the music is well under way when the level changes.
    for (int i = 0; i < 90; ++i) engine.RunFrame(kFrame);
    ASSERT_TRUE(engine.LoadScene("Level_B"));
    engine.RunFrame(kFrame);
    // The second level has asked for "Theme" in its first frame too, and the count is still the
    // one start from the first level.
    EXPECT_EQ(Plays().size(), 1u) << "no restart";
    EXPECT_TRUE(Source().IsPlaying());
}

}  // namespace
