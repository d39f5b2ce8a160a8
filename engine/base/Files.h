#pragma once
// File access for data and persistent files. Messages name the file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

Result<std::string> ReadTextFile(const std::filesystem::path& path);
Result<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& path);

// Writes the whole content to a temporary file in the same folder, flushes it
// to disk and renames it over `path`, so a failure part-way leaves the
// previous file as it was. Creates the folder when missing.
Result<void> WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size);
inline Result<void> WriteFileAtomically(const std::filesystem::path& path, const std::string& text) {
    return WriteFileAtomically(path, text.data(), text.size());
}

// Test seam: when set, called with the bytes written so far before each chunk
// of an atomic write; returning false makes that write fail there.
using WriteFaultHook = bool (*)(std::size_t bytesWritten);
void SetWriteFaultHook(WriteFaultHook hook);

}  // namespace engine
