#pragma once
// Keeps what would have been drawn: the last frame's draw list and a count.
#include "engine/render/RenderBackend.h"

namespace engine {

class HeadlessRenderBackend : public RenderBackend {
public:
    void Draw(const DrawList& frame) override {
        lastFrame = frame;
        ++framesDrawn;
    }
    const DrawList& LastFrame() const { return lastFrame; }
    long long FramesDrawn() const { return framesDrawn; }

private:
    DrawList lastFrame;
    long long framesDrawn = 0;
};

}  // namespace engine
