// Writing and reading a save-sized stream: 200 event strings, 50 item strings.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/nrbf/NrbfReader.h"
#include "engine/nrbf/NrbfWriter.h"

namespace {

using engine::nrbf::ClassValue;
using engine::nrbf::kStringListClass;
using engine::nrbf::NrbfReader;
using engine::nrbf::NrbfWriter;
using engine::nrbf::ReadOptions;
using engine::nrbf::Root;
using engine::nrbf::StringList;

// Times encoding a record to bytes and decoding it again, with the record, writer and reader set
// up outside the timed loops. The read benchmark gets its input by writing the same record once.
// The class name below goes both into the record and into the reader's allowed classes, so the two
// stay in step.
constexpr std::string_view kRecordClass = "GameSaveManager+GameSaveData";
constexpr std::string_view kLibrary = "tapquest";

StringList Strings(std::string_view prefix, int count) {
    StringList list;
    for (int i = 0; i < count; ++i) {
        std::string text(prefix);
        text += std::to_string(i);
        list.items.emplace_back(std::move(text));
    }
    return list;
}

ClassValue Record() {
    // The explicit types pick the kind of value each member holds, such as 32 bits for
    // startPointIndex and 64 for lastAdsWatchTimeTicks.
    return ClassValue{std::string(kRecordClass),
                      std::string(kLibrary),
                      {{"eventsSave", Strings("chapter2.courtyard.event_", 200)},
                       {"items", Strings("inventory_item_", 50)},
                       {"sceneName", std::string("Courtyard")},
                       {"startPointIndex", std::int32_t{2}},
                       {"lastAdsWatchTimeTicks", std::int64_t{0}}}};
}

void BM_NrbfWrite(benchmark::State& state) {
    const ClassValue record = Record();
    const NrbfWriter writer;
    for (auto _ : state) benchmark::DoNotOptimize(writer.Write(record));
}
BENCHMARK(BM_NrbfWrite)->Unit(benchmark::kMicrosecond);

void BM_NrbfRead(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = NrbfWriter().Write(Record());
    ReadOptions options;
    // The list class is named too, since eventsSave and items are string lists nested in the
    // record.
    options.allowedClasses = {std::string(kRecordClass), std::string(kStringListClass)};
    const NrbfReader reader(options);
    for (auto _ : state) {
        engine::Result<Root> root = reader.Read(bytes);
        // Skipping does not leave the loop body, so the statement after it still runs once before
        // the loop ends.
        if (!root) state.SkipWithError(root.Message().c_str());
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NrbfRead)->Unit(benchmark::kMicrosecond);

}  // namespace
