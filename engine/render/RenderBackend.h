#pragma once
#include "engine/render/DrawList.h"

namespace engine {

// Where a frame's draw list goes: a window, an off-screen image, or a record.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const DrawList& frame) = 0;
};

}  // namespace engine
