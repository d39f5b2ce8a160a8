#include "app/StateDumps.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Files.h"
#include "engine/core/StateDump.h"

// Only the last extension is split off and the folder is kept: out/a.b.json at frame 60 gives
// out/a.b.60.json.
std::filesystem::path StateDumps::FileFor(const std::filesystem::path& file, long long frame) {
    std::filesystem::path named = file;
    named.replace_filename(file.stem().string() + "." + std::to_string(frame) + file.extension().string());
    return named;
}

// True also means that no dump was due at this frame.
bool StateDumps::AfterFrame(engine::Engine& engine, long long frame) const {
    const auto& frames = options.dumpAtFrames;
    if (std::find(frames.begin(), frames.end(), frame) == frames.end()) return true;
    return Write(engine, FileFor(options.dumpStateFile, frame));
}

bool StateDumps::AtEnd(engine::Engine& engine) const {
    return options.dumpStateFile.empty() || Write(engine, options.dumpStateFile);
}

bool StateDumps::Write(engine::Engine& engine, const std::filesystem::path& file) const {
    // Strings from a save are bytes as written; invalid UTF-8 is shown
    // replaced, as the save inspector does, rather than stopping the dump.
    const std::string dump = engine::DumpState(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    // A dump is this run's own file: no other writer to take turns with.
    auto written = engine::WriteFileAtomically(file, dump + "\n", engine::WriterTurns::Unlocked);
    if (!written) std::fprintf(stderr, "tapquest: %s\n", written.Message().c_str());
    return static_cast<bool>(written);
}
