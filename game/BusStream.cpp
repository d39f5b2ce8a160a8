/*
 * Formats payloads for the bus trace and logs traced publications. A Publication lives as long as
 * the delivery it wraps: its constructor logs and then raises a depth shared by all streams, and
 * its destructor lowers it, so what subscribers publish meanwhile appears beneath the publication
 * that caused it.
 */
#include "game/BusStream.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Quote.h"
#include "engine/object/EngineContext.h"
#include "game/ItemData.h"
#include "game/Messenger.h"

namespace bustrace {

namespace {
// Publications being delivered right now, for the indent.
int depth = 0;
}  // namespace

std::string Describe(const engine::Vector2& value) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(value.x), static_cast<double>(value.y));
    return text;
}

std::string Describe(const std::pair<std::shared_ptr<ItemData>, engine::Ref<engine::SceneObject>>& value) {
    std::string text = Describe(value.first);
    if (const engine::SceneObject* object = value.second.Get()) text += " from " + engine::Quote(object->Path());
    return text;
}

std::string Describe(const std::shared_ptr<ItemData>& value) {
    return value ? "item " + engine::Quote(value->name) : std::string("no item");
}

std::string Describe(int value) { return std::to_string(value); }

std::string Describe(bool value) { return value ? "true" : "false"; }

std::string Describe(const std::string& value) { return engine::Quote(value); }

bool Publication::Traced() {
    // HasCurrent comes first because Current needs an engine; the constructor relies on this check
    // having passed.
    return engine::EngineContext::HasCurrent() && engine::EngineContext::Current().Trace().bus;
}

Publication::Publication(const char* stream, const std::string& payload) {
    const long long frame = engine::EngineContext::Current().Clock().FrameCount();
    // Logged before the depth rises: an outermost publication has depth 0 and no indent, one made
    // during its delivery has depth 1 and gets two spaces.
    engine::Log::Info("[bus] " + std::string(static_cast<std::size_t>(2 * depth), ' ') + stream +
                      (payload.empty() ? "" : " " + payload) + " at frame " + std::to_string(frame));
    ++depth;
}

Publication::~Publication() { --depth; }

}  // namespace bustrace

// Kept outside bustrace, in Messenger's own namespace, so that the unqualified call in
// BusStream::Publish finds it by argument-dependent lookup.
std::string Describe(const Messenger::StartPose& pose) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)%s", static_cast<double>(pose.position.x),
                  static_cast<double>(pose.position.y), static_cast<double>(pose.position.z),
                  pose.warpAgent ? " warping the agent" : "");
    return text;
}
