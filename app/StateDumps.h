#pragma once
// The state dumps of a run: at the end (--dump-state FILE) and after the
// frames of --dump-at, into FILE.<frame>.json beside it (state.json gives
// state.60.json). Errors are printed; the caller exits with status 1.
#include <filesystem>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

class StateDumps {
public:
    explicit StateDumps(const PlayOptions& options) : options(options) {}

    // After `frame` has run; false when a dump could not be written.
    bool AfterFrame(engine::Engine& engine, long long frame) const;
    bool AtEnd(engine::Engine& engine) const;
    static std::filesystem::path FileFor(const std::filesystem::path& file, long long frame);

private:
    bool Write(engine::Engine& engine, const std::filesystem::path& file) const;

    const PlayOptions& options;
};
