#pragma once
// Starting the game the same way for the window and for headless runs: the
// engine with its folders, the project, the kept templates, the first scene.
#include <filesystem>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/base/Result.h"
#include "engine/input/InputScript.h"

// The engine with its folders, the project and the kept templates, before any scene.
engine::Result<std::unique_ptr<engine::Engine>> PrepareGame(const PlayOptions& options,
                                                            const std::filesystem::path& executable);
engine::Result<std::unique_ptr<engine::Engine>> StartGame(const PlayOptions& options,
                                                          const std::filesystem::path& executable);

// The --input script, or an empty one without the option.
engine::Result<engine::InputScript> LoadInputScript(const PlayOptions& options);

// What a run of the game starts from: its input script and the started game.
struct GameRun {
    engine::InputScript script;
    std::unique_ptr<engine::Engine> engine;
};
// The input script, then the started game (StartGame). On failure the
// message goes to standard error ("tapquest: ...") and there is no run.
std::optional<GameRun> BeginGameRun(const PlayOptions& options, const std::filesystem::path& executable);

// "2026-01-01T12:00:00Z" as seconds since 1970-01-01 UTC.
engine::Result<long long> ParseUtcTime(const std::string& text);

// Fixed frame time of headless runs and of the off-screen renderer.
inline constexpr float kFixedFrameTime = 1.0f / 60.0f;
// Game seconds from the start of a remote configuration fetch to its
// completion in headless runs (the transfer's time limit is 2 s).
inline constexpr double kRemoteConfigDelivery = 0.5;
// The device clock's start in headless runs without --clock.
inline constexpr const char* kDefaultClock = "2026-01-01T00:00:00Z";
