// Every test process, and the game executables it starts, draws and plays
// through SDL's dummy drivers (no display, no sound card) unless the caller
// chose other drivers.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool dummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
