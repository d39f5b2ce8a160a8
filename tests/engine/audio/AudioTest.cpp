// Sound: one-shots at a world point, audio sources that play, end and stop
// in game time, mixer groups and their volumes, and clip files.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <future>

#include "engine/base/Log.h"
#include "engine/core/StateDump.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Plays sounds through a real engine stepped in hundredths of a second and checks what reaches the
// output. Several tests read the headless backend's record of plays, stops, volume and loop
// changes; the last three put an SDL backend in its place and ask SDL_mixer which channels sound
// and how loudly. Expected volumes follow from the groups below: a source's own volume times its
// group's and that of the group above, so Music passes on 0.8 x 0.5 = 0.4. The clip file tests
// need no engine and parse bytes built in memory.
const char* kMixer = R"({"groups": [{"name": "Master", "volume": 0.5},
                                    {"name": "Music", "parent": "Master", "volume": 0.8},
                                    {"name": "Effects", "parent": "Master"}]})";

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The run times in the tests are built on this clip lasting half a second.
        rendertest::WriteBytes(folder.Data() / "audio/step.wav", rendertest::WavBytes(0.5f));
        folder.Write("audio/Mixer.json", kMixer);
        ASSERT_TRUE(engine.LoadProject());
    }
    // Takes the scene's object list as JSON. Sources that play on start are already sounding when
    // this returns, before any frame has run.
    void Load(const std::string& objects) {
        folder.Scene(objects);
        ASSERT_TRUE(engine.LoadScene("Test"));
    }
    // ASSERT macros cannot be used in a function that returns a value, so a failed load is
    // reported here and handed back as null.
    std::shared_ptr<AudioClip> Clip(const char* name) {
        auto clip = engine.Service<AssetLibrary>().Load<AudioClip>(name);
        EXPECT_TRUE(clip) << clip.Message();
        return clip ? *clip : nullptr;
    }
    // Adding a half before the cut to int rounds to the nearest frame count, so a float just under
    // a whole number loses no frame: 0.35f gives 35 frames.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) engine.RunFrame(0.01f);
    }
    // Only for tests that keep the headless backend; those that call SetBackend ask SDL_mixer
    // instead.
    HeadlessAudioBackend& Record() { return *audio.Headless(); }

    // The order matters: the engine is built from the folder's config, and the audio reference is
    // taken from the engine.
    rendertest::PresentationFolder folder;
    Engine engine{folder.Config()};
    Audio& audio = engine.Service<Audio>();
};

TEST_F(AudioTest, AOneShotIsRecordedAtItsWorldPoint) {
    // No scene is loaded: a sound at a point needs no object, which is why the recorded source
    // name is empty.
    AudioSource::PlayClipAtPoint(Clip("step"), {3, -2, 7}, 0.7f);
    ASSERT_EQ(Record().Plays().size(), 1u);
    const AudioEvent played = Record().Plays().front();
    EXPECT_EQ(played.clip, "step");
    EXPECT_TRUE(played.atPoint);
    EXPECT_EQ(played.point, (Vector3{3, -2, 7}));
    EXPECT_FLOAT_EQ(played.volume, 0.7f);
    EXPECT_TRUE(played.sourceObject.empty());
    Run(0.6f);
    EXPECT_TRUE(audio.Voices().empty()) << "ends after the clip's half second";
}

TEST_F(AudioTest, ASourcePlaysItsClipUntilItEndsOrIsStopped) {
    Load(R"([{"name": "Door", "components": [{"type": "AudioSource", "clip": "step", "playOnStart": false}]},
             {"name": "Radio", "components": [{"type": "AudioSource", "clip": "step", "loop": true}]}])");
    auto* door = engine.FindObject("Door")->FindComponent<AudioSource>();
    auto* radio = engine.FindObject("Radio")->FindComponent<AudioSource>();
    EXPECT_FALSE(door->IsPlaying());
    EXPECT_TRUE(radio->IsPlaying()) << "plays on awake";

    door->Play();
    EXPECT_TRUE(door->IsPlaying());
    Run(0.3f);
    // Played again at 0.3 s, so the clip starts over; the two voices are this one and the radio's.
    door->Play();
    EXPECT_EQ(audio.Voices().size(), 2u) << "playing again restarts, it does not add";
    // 0.45 s into the new pass. Had the second Play been ignored, the first pass would have ended
    // 0.2 s into this run.
    Run(0.45f);
    EXPECT_TRUE(door->IsPlaying());
    // Now 0.55 s after the restart, past the clip's end.
    Run(0.1f);
    EXPECT_FALSE(door->IsPlaying());
    EXPECT_TRUE(radio->IsPlaying()) << "a looping clip goes on";

    radio->Stop();
    EXPECT_FALSE(radio->IsPlaying());
    radio->Play();
    engine.FindObject("Radio")->SetActive(false);
    EXPECT_FALSE(radio->IsPlaying()) << "disabling stops";

    // Each of the four plays has one stop: the door's restart, the door's clip running out, the
    // radio's Stop and the radio's deactivation. A clip that ends by itself is therefore recorded
    // as a stop too.
    int stops = 0;
    for (const AudioEvent& event : Record().Events()) stops += event.kind == AudioEvent::Kind::Stop;
    EXPECT_EQ(stops, 4);
    // The radio started while the scene loaded, before the door was told to play.
    EXPECT_EQ(Record().Plays().front().sourceObject, "Radio");
}

// The loop flag of a playing sound takes effect on it: turned on, the clip
// goes on past its end; turned off, it ends with its current pass.
TEST_F(AudioTest, ChangingTheLoopFlagReachesThePlayingSound) {
    Load(R"([{"name": "Radio", "components": [{"type": "AudioSource", "clip": "step", "playOnStart": false}]}])");
    auto* radio = engine.FindObject("Radio")->FindComponent<AudioSource>();

    radio->Play();
    Run(0.3f);
    // The source is the object's only component in the scene, hence index 0. The tolerance of 0.02
    // allows for two frames.
    const nlohmann::json properties = DumpObject(radio->Object())["components"][0]["properties"];
    EXPECT_EQ(properties["IsPlaying"], true);
    EXPECT_NEAR(properties["Time"].get<double>(), 0.3, 0.02) << "the dump shows where the clip is";
    radio->SetLoop(true);
    // 1.0 s in all, which is two full passes; without the flag the sound would have ended at 0.5
    // s.
    Run(0.7f);
    EXPECT_TRUE(radio->IsPlaying()) << "past the clip's half second";

    Run(0.1f);  // 0.1 s into its third pass
    radio->SetLoop(false);
    // 1.45 s in all, and the third pass lasts until 1.5 s.
    Run(0.35f);
    EXPECT_TRUE(radio->IsPlaying()) << "the current pass plays out";
    // 1.55 s: with the flag off no fourth pass begins.
    Run(0.1f);
    EXPECT_FALSE(radio->IsPlaying());

    // Collects the loop changes in the order they were recorded; one entry for each SetLoop shows
    // that the frames between them add none.
    std::vector<bool> loops;
    for (const AudioEvent& event : Record().Events())
        if (event.kind == AudioEvent::Kind::Loop) loops.push_back(event.loop);
    EXPECT_EQ(loops, (std::vector<bool>{true, false})) << "the device is told";
}

TEST_F(AudioTest, TheSoundsTraceLogsStartsStopsEndsAndLoopChanges) {
    engine.SetTrace({.sounds = true});
    Load(R"([{"name": "Radio", "components": [{"type": "AudioSource", "clip": "step", "playOnStart": false,
               "outputGroup": "Mixer/Music"}]}])");
    auto* radio = engine.FindObject("Radio")->FindComponent<AudioSource>();
    // Capturing begins after the scene has loaded, so the lines compared below start with Play.
    LogCapture log;
    radio->Play();
    Run(0.1f);
    // Play and Stop are logged at the frame they are called in, but a changed flag is handed on by
    // the next frame: set after 10 frames, it is logged at frame 11.
    radio->SetLoop(true);
    Run(0.1f);
    radio->Stop();
    // The source's loop flag is still on, yet a one-shot plays once and ends.
    radio->PlayOneShot(Clip("step"));
    Run(0.6f);
    engine.Service<Audio>().PlayClipAtPoint(Clip("step"), {1, 2, 0});
    std::vector<std::string> lines;
    for (const LogLine& line : log.Lines()) lines.push_back(line.text);
    // The one-shot starts at frame 20 and lasts 50 frames, and its end is logged at frame 71. The
    // last sound belongs to no source, so its line names neither an object nor a group.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[sounds] start 'step' clip from 'Radio' group 'Mixer/Master/Music' at frame 0",
                         "[sounds] loop on 'step' looping from 'Radio' group 'Mixer/Master/Music' at frame 11",
                         "[sounds] stop 'step' looping from 'Radio' group 'Mixer/Master/Music' at frame 20",
                         "[sounds] start 'step' one-shot from 'Radio' group 'Mixer/Master/Music' at frame 20",
                         "[sounds] end 'step' one-shot from 'Radio' group 'Mixer/Master/Music' at frame 71",
                         "[sounds] start 'step' at a point at frame 80",
                     }));
}

TEST_F(AudioTest, MixerGroupVolumesMultiplyAndChangesReachPlayingSounds) {
    Load(R"([{"name": "Music", "components": [{"type": "AudioSource", "clip": "step", "loop": true,
               "volume": 0.5, "outputGroup": "Mixer/Music"}]}])");
    ASSERT_EQ(Record().Plays().size(), 1u);
    // Source 0.5, Music 0.8, Master 0.5: 0.2 in all. The recorded group is the full path, although
    // the scene names only Mixer/Music.
    EXPECT_FLOAT_EQ(Record().Plays().front().volume, 0.5f * 0.8f * 0.5f);
    EXPECT_EQ(Record().Plays().front().group, "Mixer/Master/Music");

    auto mixer = engine.Service<AssetLibrary>().Load<AudioMixer>("Mixer");
    ASSERT_TRUE(mixer);
    auto matching = (*mixer)->FindMatchingGroups("Music");
    ASSERT_EQ(matching.size(), 1u);
    EXPECT_EQ(matching.front()->Path(), "Master/Music");
    // Master itself and its two children, whose paths begin with Master.
    EXPECT_EQ((*mixer)->FindMatchingGroups("Master").size(), 3u);

    // Drops the play event, so that the counts below cover volume changes alone.
    Record().Clear();
    // With Master at 1 the product becomes 0.5 x 0.8 x 1 = 0.4. The playing sound hears of it in
    // the next frame, not in this call.
    ASSERT_TRUE((*mixer)->SetVolume("Master", 1));
    engine.RunFrame(0.01f);
    ASSERT_EQ(Record().Events().size(), 1u);
    EXPECT_EQ(Record().Events().front().kind, AudioEvent::Kind::Volume);
    EXPECT_FLOAT_EQ(Record().Events().front().volume, 0.4f);
    engine.RunFrame(0.01f);
    EXPECT_EQ(Record().Events().size(), 1u) << "unchanged volumes are not handed on again";
}

TEST_F(AudioTest, BrokenMixerAndGroupNamesAreReportedWithTheirFile) {
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {Case{R"({"groups": [{"name": "Music", "parent": "Master"}]})",
                               "audio/Bad.json: groups[0]: 'parent': no group 'Master' listed before it"},
                          Case{R"({"groups": [{"name": "A"}, {"name": "A"}]})", "groups[1]: a second group named 'A'"},
                          Case{R"({"groups": [{"name": "A", "volume": 2}]})", "'volume': expected a number 0..1"},
                          Case{R"({"group": []})", "audio/Bad.json: expected {\"groups\": [...]}"}}) {
        // A new engine for each case has a library that has not loaded Bad yet, so each text is
        // really read.
        Engine fresh{folder.Config()};
        folder.Write("audio/Bad.json", c.file);
        auto loaded = fresh.Service<AssetLibrary>().Load<AudioMixer>("Bad");
        ASSERT_FALSE(loaded) << c.file;
        // A search rather than a comparison, since some cases give only the telling part of the
        // message.
        EXPECT_NE(loaded.Message().find(c.message), std::string::npos) << loaded.Message();
    }
    // A group that the mixer lacks fails the whole scene load; the source is not left to play
    // without a group.
    folder.Scene(R"([{"name": "Music", "components": [{"type": "AudioSource", "outputGroup": "Mixer/Voices"}]}])");
    LogCapture log;
    auto scene = engine.LoadScene("Test");
    ASSERT_FALSE(scene);
    EXPECT_NE(scene.Message().find("mixer 'Mixer' has no group 'Voices'"), std::string::npos) << scene.Message();
}

// Builds the least an Ogg reader needs to find a length: a first page holding the codec's header
// and a last page whose granule position tells where the stream ends. There is no sound data, and
// the checksums stay zero.
std::vector<std::uint8_t> OggPages(std::uint64_t lastGranule, const char* codec) {
    std::vector<std::uint8_t> bytes;
    // Writes one page: capture pattern, version, page type, then granule position with the low
    // byte first, serial, sequence, checksum and segment table. Both pages carry the same serial
    // and so belong to one stream.
    auto page = [&](std::uint8_t type, std::uint64_t granule, std::vector<std::uint8_t> packet) {
        const char magic[] = "OggS";
        bytes.insert(bytes.end(), magic, magic + 4);
        bytes.push_back(0);
        bytes.push_back(type);
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(granule >> (8 * i)));
        for (int i = 0; i < 4; ++i) bytes.push_back(7);  // serial
        for (int i = 0; i < 8; ++i) bytes.push_back(0);  // sequence, checksum
        // One segment holds the whole packet, which works only below 255 bytes, because a segment
        // of 255 means that the packet continues. The header here has 30.
        bytes.push_back(packet.empty() ? 0 : 1);
        if (!packet.empty()) bytes.push_back(static_cast<std::uint8_t>(packet.size()));
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    };
    std::vector<std::uint8_t> head(codec, codec + std::strlen(codec));
    head.resize(30, 0);
    // The two headers keep their fields at different offsets. Numbers are stored low byte first,
    // so 0x44, 0xAC reads as 0xAC44 = 44100.
    if (std::string(codec) == "\x01vorbis") {
        head[11] = 2;                       // channels
        head[12] = 0x44, head[13] = 0xAC;   // 44100 Hz
    } else {
        head[9] = 1;                        // channels
        head[10] = 0x38, head[11] = 0x01;   // pre-skip 312
    }
    // Type 2 marks the first page of a stream and type 4 the last.
    page(2, 0, head);
    page(4, lastGranule, {});
    return bytes;
}

TEST(AudioClipTest, LengthsComeFromTheHeadersAndBrokenFilesSayWhatIsWrong) {
    using Format = AudioClip::Format;
    auto wav = AudioClip::FromBytes(rendertest::WavBytes(1.5f, 22050, 2), Format::Wav, "audio/a.wav");
    ASSERT_TRUE(wav) << wav.Message();
    EXPECT_FLOAT_EQ((*wav)->Length(), 1.5f);
    EXPECT_EQ((*wav)->Channels(), 2);
    // Vorbis granules count samples at the stream's own rate: 88200 / 44100 = 2 s.
    auto vorbis = AudioClip::FromBytes(OggPages(88200, "\x01vorbis"), Format::Ogg, "audio/b.ogg");
    ASSERT_TRUE(vorbis) << vorbis.Message();
    EXPECT_FLOAT_EQ((*vorbis)->Length(), 2.0f);
    EXPECT_EQ((*vorbis)->Frequency(), 44100);
    // Opus granules count at 48000 Hz and include the pre-skip, which has to be taken off: (48312
    // - 312) / 48000 = 1 s.
    auto opus = AudioClip::FromBytes(OggPages(48000 + 312, "OpusHead"), Format::Ogg, "audio/c.ogg");
    ASSERT_TRUE(opus) << opus.Message();
    EXPECT_FLOAT_EQ((*opus)->Length(), 1.0f);

    std::vector<std::uint8_t> noData = rendertest::WavBytes(0.1f);
    // The tag follows 12 bytes of RIFF header and 24 of the 'fmt ' chunk, so it starts at 36.
    noData[36] = 'x';  // the "data" tag
    std::vector<std::uint8_t> shortFormat = rendertest::WavBytes(0.1f);
    // The body of the 'fmt ' chunk runs from byte 20 to 36; the cut leaves 10 of its 16 bytes.
    shortFormat.resize(30);
    std::vector<std::uint8_t> noChannels = rendertest::WavBytes(0.1f);
    // The low byte of the channel count.
    noChannels[22] = 0;
    struct Case {
        std::vector<std::uint8_t> bytes;
        Format format;
        const char* message;
    };
    const Case cases[] = {
        {{'n', 'o', 'p', 'e'}, Format::Wav, "audio/x: not a WAV file"},
        {noData, Format::Wav, "audio/x: no 'data' chunk"},
        {shortFormat, Format::Wav, "audio/x: the 'fmt ' chunk is cut short"},
        {noChannels, Format::Wav, "audio/x: the 'fmt ' chunk gives no channels"},
        {{'O', 'g', 'g'}, Format::Ogg, "audio/x: not an Ogg file"},
        {OggPages(10, "\x01theora"), Format::Ogg, "audio/x: the Ogg stream is neither Vorbis nor Opus"},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::FromBytes(c.bytes, c.format, "audio/x");
        ASSERT_FALSE(clip) << c.message;
        EXPECT_NE(clip.Message().find(c.message), std::string::npos) << clip.Message();
    }
}

// Lists the volumes, 0 to 128, of the channels now sounding, in channel order. It reads
// SDL_mixer's own state, so it shows what the device was really told.
std::vector<int> PlayingChannelVolumes() {
    std::vector<int> volumes;
    // An argument of -1 only asks: here for the number of channels, and below for a channel's
    // volume.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel)) volumes.push_back(Mix_Volume(channel, -1));
    return volumes;
}

TEST_F(AudioTest, TheSdlMixerPlaysAtTheGroupsVolume) {
    auto device = std::make_unique<SdlAudioBackend>();
    // The device may open on another thread; without this wait IsOpen could still say no and the
    // test would be skipped for nothing.
    device->WaitUntilOpened();
    if (!device->IsOpen()) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    audio.SetBackend(std::move(device));
    Load(R"([{"name": "Music", "components": [{"type": "AudioSource", "clip": "step", "loop": true,
               "volume": 0.5, "outputGroup": "Mixer/Music"}]}])");
    auto channelVolumes = PlayingChannelVolumes;
    // 0.5 x 0.8 x 0.5 = 0.2, and 0.2 x 128 = 25.6, rounded to 26.
    EXPECT_EQ(channelVolumes(), (std::vector<int>{26})) << "0.2 of the full 128";
    (*engine.Service<AssetLibrary>().Load<AudioMixer>("Mixer"))->SetVolume("Music", 0.4f);
    engine.RunFrame(0.01f);
    // 0.5 x 0.4 x 0.5 = 0.1, and 12.8 rounds to 13.
    EXPECT_EQ(channelVolumes(), (std::vector<int>{13}));
    engine.FindObject("Music")->FindComponent<AudioSource>()->Stop();
    EXPECT_TRUE(channelVolumes().empty());
}

// A long clip decodes on a thread: its sounds wait, at the volume they have
// by then, while a short clip's sound starts at once; a sound stopped before
// its clip is ready never starts.
TEST_F(AudioTest, SoundsOfALongClipStartOnceItIsDecoded) {
    const std::vector<std::uint8_t> longClip = rendertest::WavBytes(3.0f);
    // Guards the premise: a clip at or below this limit would not be decoded aside, and the test
    // would show nothing.
    ASSERT_GT(longClip.size(), SdlAudioBackend::kDecodeAsideBytes);
    rendertest::WriteBytes(folder.Data() / "audio/long.wav", longClip);
    auto device = std::make_unique<SdlAudioBackend>();
    // Taken before the move, since the pointer is empty afterwards while the audio service keeps
    // the backend alive.
    SdlAudioBackend& opened = *device;
    opened.WaitUntilOpened();
    if (!opened.IsOpen()) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    audio.SetBackend(std::move(device));
    Load(R"([{"name": "Step", "components": [{"type": "AudioSource", "clip": "step", "loop": true}]},
             {"name": "Music", "components": [{"type": "AudioSource", "clip": "long", "loop": true,
               "volume": 1, "outputGroup": "Mixer/Music"}]},
             {"name": "Radio", "components": [{"type": "AudioSource", "clip": "long", "loop": true}]}])");
    EXPECT_EQ(PlayingChannelVolumes(), (std::vector<int>{128})) << "the short clip's sound alone";
    // Both calls reach sounds still waiting for their clip: the radio must never be heard, and the
    // music must start at the new volume.
    engine.FindObject("Radio")->FindComponent<AudioSource>()->Stop();
    (*engine.Service<AssetLibrary>().Load<AudioMixer>("Mixer"))->SetVolume("Music", 0.4f);
    engine.RunFrame(0.01f);

    // The device is open already; this wait is for the clip, and the music is expected to sound
    // directly after it.
    opened.WaitUntilOpened();
    EXPECT_EQ(PlayingChannelVolumes(), (std::vector<int>{128, 26})) << "the music at 0.5 x 0.4 of the full 128";
    // A further frame must neither start the music a second time nor bring the stopped radio back.
    engine.RunFrame(0.01f);
    EXPECT_EQ(PlayingChannelVolumes(), (std::vector<int>{128, 26}));
}

// The device opens beside the first frames: what is asked for meanwhile
// waits, at the volume it has by then, and starts in the first frame after
// the device is open; a sound stopped before that never starts.
TEST_F(AudioTest, SoundsAskedForWhileTheDeviceOpensStartWhenItIsOpen) {
    std::promise<void> release;
    // A shared future can be copied, so the opener below holds its own.
    std::shared_future<void> released = release.get_future().share();
    // The opener blocks until the test releases it, which keeps the device unopened for as long as
    // the checks need.
    auto device = std::make_unique<SdlAudioBackend>([released] {
        released.wait();
        return SdlAudioBackend::OpenDevice();
    });
    SdlAudioBackend& opening = *device;
    audio.SetBackend(std::move(device));
    Load(R"([{"name": "Music", "components": [{"type": "AudioSource", "clip": "step", "loop": true,
               "volume": 1, "outputGroup": "Mixer/Music"}]},
             {"name": "Door", "components": [{"type": "AudioSource", "clip": "step", "loop": true}]}])");
    engine.FindObject("Door")->FindComponent<AudioSource>()->Stop();
    (*engine.Service<AssetLibrary>().Load<AudioMixer>("Mixer"))->SetVolume("Music", 0.4f);
    // A frame has to run through while the device is still opening; it also brings the waiting
    // music to its new volume.
    engine.RunFrame(0.01f);
    EXPECT_FALSE(opening.IsOpen());

    release.set_value();
    opening.WaitUntilOpened();
    if (!opening.IsOpen()) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    // The door would have added a 128, having neither a volume nor a group of its own.
    EXPECT_EQ(PlayingChannelVolumes(), (std::vector<int>{26})) << "the music alone, at 0.5 x 0.4 of the full 128";
    engine.RunFrame(0.01f);
    EXPECT_EQ(PlayingChannelVolumes(), (std::vector<int>{26}));
}

}  // namespace
