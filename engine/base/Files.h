#pragma once
// File access for data and persistent files. Messages name the file.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// The files the game writes for the player (the save, the stored
// preferences, the cached remote configuration) are never larger; a larger
// one is refused unread.
constexpr std::size_t kMaxPersistentFileBytes = 64u << 20;

// Both refuse a file longer than `maxBytes` before reading it.
Result<std::string> ReadTextFile(const std::filesystem::path& path,
                                 std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
Result<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& path,
                                                 std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
// At most the first `count` bytes.
Result<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& path, std::size_t count);

// Replaces the file at `path` (or at the file a symbolic link there points
// to) with `data`, whole or not at all:
//   - the bytes go to a temporary file of this write's own beside the
//     target, are flushed to disk and renamed over it, and then the folder
//     is flushed, so a reported success survives a power loss;
//   - writers of one file, in this process or another, take turns on an
//     advisory lock beside it (`<name>.lock`), so the file is always one
//     writer's whole content.
//   - only a regular file is replaced: anything else at `path` or at the
//     end of its links (a folder, a pipe, a device) is refused and left as
//     it is; a link to nothing yet makes a regular file where it points.
// A failure part-way leaves the previous file as it was. Creates the folder when missing.
// A file that only this run writes (a state dump) may skip the writers' lock,
// and so leaves no lock file beside it.
enum class WriterTurns { Locked, Unlocked };
Result<void> WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size,
                                 WriterTurns turns = WriterTurns::Locked);
inline Result<void> WriteFileAtomically(const std::filesystem::path& path, const std::string& text,
                                        WriterTurns turns = WriterTurns::Locked) {
    return WriteFileAtomically(path, text.data(), text.size(), turns);
}

// When set, called after every successful WriteFileAtomically with the
// file written. The browser build keeps its persistent folder in memory and
// copies it to the browser's storage from here.
using WrittenHook = void (*)(const std::filesystem::path& file);
void SetWrittenHook(WrittenHook hook);
// The file WriteFileAtomically would replace for `path` (its links
// followed), or the refusal when that is not a regular file.
Result<std::filesystem::path> ReplaceableTarget(const std::filesystem::path& path);
// Whether WriteFileAtomically could write `path` now: it finds a
// replaceable target and makes (and removes) a temporary file beside it.
// For tools that must refuse at the start what they would write at the end.
Result<void> CheckWritable(const std::filesystem::path& path);

// Removes the temporary files that writes of `path` killed part-way left
// behind (taking the writers' lock, so no running write loses its own).
// Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& path);

// Test seam: when set, called with the bytes written so far before each chunk
// of an atomic write; returning false makes that write fail there.
using WriteFaultHook = bool (*)(std::size_t bytesWritten);
void SetWriteFaultHook(WriteFaultHook hook);

}  // namespace engine
