// libFuzzer target for the input-script reader (headless runs' pointer
// events). Any input must read or fail with one line of message naming the
// file; a crash, a sanitizer report, a hang or a message of many lines or
// with a NUL byte is a finding. Run: scripts/fuzz input [seconds].
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/JsonFile.h"
#include "engine/input/InputScript.h"

namespace {
void CheckMessage(const std::string& message) {
    if (message.rfind("input.json", 0) != 0 || message.size() > 8192 || message.find('\n') != std::string::npos ||
        message.find('\0') != std::string::npos)
        __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto root = engine::ParseJson(text, "input.json");
    if (!root) {
        CheckMessage(root.Message());
        return 0;
    }
    auto script = engine::InputScript::Parse(*root, "input.json");
    if (!script) {
        CheckMessage(script.Message());
        return 0;
    }
    // What reads is in frame order, each frame 1 or more.
    long long previous = 1;
    for (const engine::InputScript::Event& event : script->Events()) {
        if (event.frame < previous) __builtin_trap();
        previous = event.frame;
    }
    return 0;
}
