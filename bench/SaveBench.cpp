// The game's save record with 200 story events and 50 items: encoding and
// decoding the stream (the part the game's frame pays for), and the file
// round trip, whose write is dominated by the flush to disk.
//
// The baseline of encoding and decoding is .NET's BinaryFormatter under
// Mono on the same record: a C# program (bench/peer/) compiled with mcs and
// run with mono once per run, which prints its ns per Serialize and per
// Deserialize. The encode and decode benchmarks report how many times faster
// they are. Without mcs and mono, the comparisons are skipped.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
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

// Its output, or nothing when it fails.
std::optional<std::string> RunShell(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    if (pclose(pipe) != 0) return std::nullopt;
    return output;
}

// BinaryFormatter's ns per Serialize and per Deserialize, measured once.
struct FormatterTimes {
    double serializeNs = 0;
    double deserializeNs = 0;
    std::string error;
};

const FormatterTimes& BinaryFormatterTimes() {
    static const FormatterTimes times = [] {
        FormatterTimes measured;
        if (!RunShell("command -v mcs && command -v mono")) {
            measured.error = "mcs and mono are needed for the BinaryFormatter baseline";
            return measured;
        }
        TempSave build;
        const std::filesystem::path source = TAPQUEST_SOURCE_DIR;
        const std::string library = (build.folder / "tapquest.dll").string();
        const std::string program = (build.folder / "SaveFormatterBench.exe").string();
        const std::string compile =
            "mcs -nologo -target:library -out:'" + library + "' '" +
            (source / "tests/engine/nrbf/peer/GameSaveData.cs").string() + "' && mcs -nologo -r:'" + library +
            "' -out:'" + program + "' '" + (source / "bench/peer/SaveFormatterBench.cs").string() + "'";
        std::optional<std::string> output = RunShell(compile);
        if (output) output = RunShell("mono '" + program + "' 1");
        std::istringstream lines(output.value_or(""));
        std::string key;
        double value = 0;
        while (lines >> key >> value) {
            if (key == "serialize_ns") measured.serializeNs = value;
            if (key == "deserialize_ns") measured.deserializeNs = value;
        }
        if (measured.serializeNs <= 0 || measured.deserializeNs <= 0)
            measured.error = "the BinaryFormatter baseline did not run";
        return measured;
    }();
    return times;
}

double NsPerIteration(std::chrono::steady_clock::duration elapsed, const benchmark::State& state) {
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(state.iterations());
}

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

// The same encode beside BinaryFormatter.Serialize of the same record.
void BM_SaveSerializeVsBinaryFormatter(benchmark::State& state) {
    const FormatterTimes& formatter = BinaryFormatterTimes();
    if (!formatter.error.empty()) {
        state.SkipWithError(formatter.error.c_str());
        return;
    }
    const SaveData data = Record();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(GameSaveManager::Serialize(data));
    const double ns = NsPerIteration(std::chrono::steady_clock::now() - start, state);
    state.counters["binaryFormatter_us"] = formatter.serializeNs / 1e3;
    state.counters["timesFaster"] = formatter.serializeNs / ns;
}
BENCHMARK(BM_SaveSerializeVsBinaryFormatter)->Unit(benchmark::kMicrosecond);

// The same decode beside BinaryFormatter.Deserialize of its own stream.
void BM_SaveDeserializeVsBinaryFormatter(benchmark::State& state) {
    const FormatterTimes& formatter = BinaryFormatterTimes();
    if (!formatter.error.empty()) {
        state.SkipWithError(formatter.error.c_str());
        return;
    }
    const std::vector<std::uint8_t> bytes = GameSaveManager::Serialize(Record());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto read = GameSaveManager::Deserialize(bytes);
        if (!read) state.SkipWithError(read.Message().c_str());
        benchmark::DoNotOptimize(read);
    }
    const double ns = NsPerIteration(std::chrono::steady_clock::now() - start, state);
    state.counters["binaryFormatter_us"] = formatter.deserializeNs / 1e3;
    state.counters["timesFaster"] = formatter.deserializeNs / ns;
}
BENCHMARK(BM_SaveDeserializeVsBinaryFormatter)->Unit(benchmark::kMicrosecond);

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
