// libFuzzer target for the remote configuration reader: the input is a
// server's answer, read as the game reads it (parse with the file limits,
// check the settings) and, when it passes, turned into the cache text that
// a later offline start reads back. An answer must be refused with one line
// naming the URL, or pass and read back from its cache as the same values;
// a crash, a sanitizer report, a hang, a long or multi-line message, or a
// cache that reads differently is a finding. Run: scripts/fuzz remoteconfig.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/RemoteConfig.h"

namespace {
const std::string kUrl = "https://config.example/settings.json";

void CheckMessage(const std::string& message, const std::string& label) {
    if (message.rfind(label + ": ", 0) != 0 || message.size() > 8192 || message.find('\n') != std::string::npos ||
        message.find('\0') != std::string::npos)
        __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    auto settings = RemoteConfig::ReadSettings(answer, kUrl);
    if (!settings) {
        CheckMessage(settings.Message(), kUrl);
        return 0;
    }
    if (!settings->is_object()) __builtin_trap();
    const std::string cache = RemoteConfig::CacheText(*settings);
    // A few times the answer at most ("1e15" is written out in full).
    if (cache.size() > 8 * answer.size() + 64) __builtin_trap();
    auto cached = RemoteConfig::ReadSettings(cache, RemoteConfig::kCacheFile);
    if (!cached) __builtin_trap();
    // The reader takes only valid UTF-8, so nothing is replaced on the way.
    if (*cached != *settings) __builtin_trap();
    return 0;
}
