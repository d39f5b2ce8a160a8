// The game's save record with 200 story events and 50 items: encoding and
// decoding the stream (the part the game's frame pays for), and the file
// round trip, whose write is dominated by the flush to disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "game/GameSaveManager.h"

namespace {

using SaveData = GameSaveManager::GameSaveData;

SaveData Record() {
    SaveData data;
    for (int i = 0; i < 200; ++i) data.eventsSave.push_back("chapter2.courtyard.event_" + std::to_string(i));
    for (int i = 0; i < 50; ++i) data.items.push_back("inventory_item_" + std::to_string(i));
    data.sceneName = "Level_2_3";
    data.startPointIndex = 2;
    return data;
}

// A save folder of this process in the temporary folder.
struct TempSave {
    TempSave() {
        folder = std::filesystem::temp_directory_path() / ("tapquest-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~TempSave() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::filesystem::path File() const { return GameSaveManager::SavePath(folder); }
    std::filesystem::path folder;
};

void BM_SaveSerialize(benchmark::State& state) {
    const SaveData data = Record();
    for (auto _ : state) benchmark::DoNotOptimize(GameSaveManager::Serialize(data));
}
BENCHMARK(BM_SaveSerialize)->Unit(benchmark::kMicrosecond);

void BM_SaveDeserialize(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = GameSaveManager::Serialize(Record());
    for (auto _ : state) {
        auto read = GameSaveManager::Deserialize(bytes);
        if (!read) state.SkipWithError(read.Message().c_str());
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_SaveDeserialize)->Unit(benchmark::kMicrosecond);

void BM_SaveReadFile(benchmark::State& state) {
    TempSave save;
    if (!GameSaveManager::WriteFile(save.File(), Record())) state.SkipWithError("cannot write the save");
    for (auto _ : state) {
        auto read = GameSaveManager::ReadFile(save.File());
        if (!read) state.SkipWithError(read.Message().c_str());
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_SaveReadFile)->Unit(benchmark::kMicrosecond);

// Temporary file, flush to disk, rename: the flush is the disk's time.
void BM_SaveWriteFile(benchmark::State& state) {
    TempSave save;
    const SaveData data = Record();
    for (auto _ : state) {
        auto written = GameSaveManager::WriteFile(save.File(), data);
        if (!written) state.SkipWithError(written.Message().c_str());
    }
}
BENCHMARK(BM_SaveWriteFile)->Unit(benchmark::kMicrosecond);

}  // namespace
