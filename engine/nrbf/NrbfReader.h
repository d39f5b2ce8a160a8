#pragma once
// Reads a serialisation stream written by .NET's BinaryFormatter, or any
// equivalent stream the format allows for a graph of classes, strings and
// List<string> objects:
//   - references forward and back, shared strings and shared arrays;
//   - class records with or without member types, system or in a library,
//     and ClassWithId reusing earlier metadata;
//   - string arrays as ArraySingleString or single-dimension BinaryArray;
//   - ObjectNull, ObjectNullMultiple256 and ObjectNullMultiple.
// Reading stops at the MessageEnd record; bytes after it are ignored.
// The input is untrusted: every length is checked against the bytes left,
// nesting, object and element counts are bounded, only the caller's classes
// are accepted, and duplicate ids or unresolved references are errors.
//
// Two passes: RecordParser makes tables of the records (views into the
// input, in memory the caller lends), then the references are resolved and
// the root is checked against the limits as views (ReadView). Read copies
// those views into the value model; a caller with types of its own copies
// from the views, so each string is copied once.
#include <array>
#include <cstddef>
#include <cstdint>
#include "engine/base/Portable.h"
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Result.h"
#include "engine/nrbf/Value.h"

namespace engine::nrbf {

// Shared arrays and strings are copied into the result wherever they are
// used, so the result has limits of its own besides those of the stream.
struct ReaderLimits {
    int maxDepth = 32;                       // object records nested inside member values
    std::size_t maxObjects = 100000;         // objects and libraries in one stream
    std::size_t maxArrayElements = 1000000;  // in the stream's arrays, and in the result's lists
    std::size_t maxTextBytes = 16 << 20;     // of the result's strings, counted at every use
};

struct ReadOptions {
    // Full names of the classes the stream may use; any other class, even
    // only as a member's declared type, is an error. Allowed names for which
    // IsStringListClass holds are read as StringList, the others as ClassValue.
    std::vector<std::string> allowedClasses;
    ReaderLimits limits;
};

// A stream's root as views (Value.h), valid while the input bytes, the
// memory the read was given and this object are; moving it keeps the views
// valid.
class StreamView {
public:
    StreamView(RootView root, pmr::vector<std::optional<std::string_view>> elements,
               pmr::vector<MemberView> members)
        : elements(std::move(elements)), members(std::move(members)), root(root) {}

    const RootView& Root() const { return root; }

private:
    // What the root's spans point into; a vector keeps its buffer when moved.
    pmr::vector<std::optional<std::string_view>> elements;
    pmr::vector<MemberView> members;
    RootView root;
};

// Memory for the tables of one read, on the caller's stack: a read of a save
// takes nothing from the heap but what the caller keeps. A larger stream
// takes the rest from the heap, all of it given back when this goes.
class ReadScratch {
public:
    ReadScratch() : resource(buffer.data(), buffer.size()) {}
    ReadScratch(const ReadScratch&) = delete;
    ReadScratch& operator=(const ReadScratch&) = delete;

    pmr::memory_resource& Memory() { return resource; }

private:
    alignas(std::max_align_t) std::array<std::byte, 48 << 10> buffer;
    MonotonicBufferResource resource;
};

class NrbfReader {
public:
    explicit NrbfReader(ReadOptions options);

    // Reads the stream's root object. An error message reads
    // "at offset N: <what is wrong>"; it does not name the file, the caller
    // adds that.
    Result<Root> Read(std::span<const std::uint8_t> stream) const;

    // The same read, with the same checks, limits and errors, without
    // copying a string: for callers that copy what they keep into their own
    // types. The reader's tables take their memory from `memory` (usually a
    // ReadScratch), which must outlive the result.
    Result<StreamView> ReadView(std::span<const std::uint8_t> stream, pmr::memory_resource& memory) const;

private:
    ReadOptions options;
};

}  // namespace engine::nrbf
