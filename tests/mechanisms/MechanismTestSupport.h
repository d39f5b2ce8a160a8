#pragma once
// What the mechanism tests share: one log of what happened, in order; a
// receiver whose answer the test sets; a short silent sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"
#include "interaction/IObjectReceiver.h"

namespace mechanismtest {

constexpr float kFrame = 1.0f / 60;
using Log = std::vector<std::string>;

// Takes what it is offered while `accept` is true and records each call as
// "receive:<name>" / "refuse:<name>" ("-" for none).
class TestReceiver : public engine::Component, public IObjectReceiver {
public:
    bool Receive(engine::Ref<engine::SceneObject> go) override {
        const std::string name = go ? go->Name() : "-";
        if (log) log->push_back((accept ? "receive:" : "refuse:") + name);
        if (accept && go) received.push_back(go);
        return accept;
    }
    bool Receivable(engine::Ref<engine::SceneObject> go) const override { return !go || accept; }

    bool accept = true;
    Log* log = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> received;
};

// A mono 8-bit WAV of 0.1 s of silence.
inline std::shared_ptr<engine::AudioClip> SilentClip(const std::string& name) {
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                     16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0,
                                     'd', 'a', 't', 'a', 0x20, 0x03, 0, 0};
    wav.resize(wav.size() + 800, 128);
    auto clip = engine::AudioClip::FromBytes(std::move(wav), engine::AudioClip::Format::Wav, name);
    EXPECT_TRUE(clip) << clip.Message();
    return clip ? *clip : nullptr;
}

inline void RunFrames(engine::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(kFrame);
}

}  // namespace mechanismtest
