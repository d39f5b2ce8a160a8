#pragma once
// Game time of the frame loop. During a fixed step DeltaTime() is the fixed step.

namespace engine {

class GameClock {
public:
    float DeltaTime() const { return inFixedStep ? fixedStep : deltaTime; }
    float FrameDeltaTime() const { return deltaTime; }
    float FixedStep() const { return fixedStep; }
    // Seconds of game time since the engine started, at the start of this frame.
    double Time() const { return time; }
    long long FrameCount() const { return frameCount; }
    bool InFixedStep() const { return inFixedStep; }

    // Advancing the clock: only the frame loop holds a clock it may change
    // (everyone else reads EngineContext::Clock(), which is const).
    void StartFrame(float frameDeltaTime) {
        deltaTime = frameDeltaTime;
        time += frameDeltaTime;
        ++frameCount;
    }
    void SetInFixedStep(bool value) { inFixedStep = value; }

private:
    float deltaTime = 0;
    float fixedStep = 0.02f;
    double time = 0;
    long long frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
