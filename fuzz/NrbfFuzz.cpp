// libFuzzer target for the save-stream reader. Any input must be refused
// with a message or read; what reads must survive writing and reading again
// unchanged (the writer's form is one the reader accepts, for every value the
// reader can produce). Run: scripts/fuzz nrbf [seconds].
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/nrbf/NrbfReader.h"
#include "engine/nrbf/NrbfWriter.h"

namespace {

using engine::nrbf::ClassValue;
using engine::nrbf::NrbfReader;
using engine::nrbf::NrbfWriter;
using engine::nrbf::ReadOptions;
using engine::nrbf::Root;
using engine::nrbf::StringList;

const NrbfReader& Reader() {
    static const NrbfReader reader([] {
        ReadOptions options;
        options.allowedClasses = {"GameSaveManager+GameSaveData", std::string(engine::nrbf::kStringListClass)};
        return options;
    }());
    return reader;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Result<Root> root = Reader().Read(std::span<const std::uint8_t>(data, size));
    if (!root) {
        if (root.Message().rfind("at offset ", 0) != 0) __builtin_trap();
        return 0;
    }
    std::vector<std::uint8_t> again;
    if (const auto* record = std::get_if<ClassValue>(&*root)) again = NrbfWriter().Write(*record);
    if (const auto* list = std::get_if<StringList>(&*root)) again = NrbfWriter().Write(*list);
    if (again.empty()) return 0;  // a lone string: the writer has no form for it
    engine::Result<Root> reread = Reader().Read(again);
    if (!reread || *reread != *root) __builtin_trap();
    return 0;
}
