#pragma once
// Bounds-checked little-endian reads over a byte span. A failed read keeps
// the first error ("at offset N: ...") and reports false; the caller stops.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace engine::nrbf {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    std::size_t Offset() const { return offset; }
    std::size_t Remaining() const { return bytes.size() - offset; }

    // `what` names the field for the error message, e.g. "an object id".
    bool ReadU8(std::uint8_t& out, std::string_view what) {
        if (Remaining() < 1) return Truncated(1, what, offset);
        out = bytes[offset++];
        return true;
    }

    bool ReadI32(std::int32_t& out, std::string_view what) {
        if (Remaining() < 4) return Truncated(4, what, offset);
        out = static_cast<std::int32_t>(LittleEndian(4));
        return true;
    }

    bool ReadI64(std::int64_t& out, std::string_view what) {
        if (Remaining() < 8) return Truncated(8, what, offset);
        out = static_cast<std::int64_t>(LittleEndian(8));
        return true;
    }

    // A length-prefixed string: a 7-bit-encoded byte count, then the bytes.
    // The view points into the input and is valid while the input is.
    bool ReadString(std::string_view& out, std::string_view what) {
        // Most strings are shorter than 128 bytes: a one-byte prefix, read
        // here where the caller's loop can keep the view in registers.
        if (Remaining() > 0 && bytes[offset] < 0x80 && bytes[offset] < Remaining()) {
            const std::size_t length = bytes[offset];
            out = std::string_view(reinterpret_cast<const char*>(bytes.data() + offset + 1), length);
            offset += 1 + length;
            return true;
        }
        // A view of its own, so that `out` need not live in memory.
        std::string_view text;
        if (!ReadPrefixedString(text, what)) return false;
        out = text;
        return true;
    }
    bool ReadString(std::string& out, std::string_view what) {
        std::string_view view;
        if (!ReadString(view, what)) return false;
        out.assign(view);
        return true;
    }

    // The bytes not read yet, for a caller that reads a run of records in
    // one pass; Skip then moves past what it took (at most Remaining()).
    std::span<const std::uint8_t> Rest() const { return bytes.subspan(offset); }
    void Skip(std::size_t count) { offset += count; }

    // The little-endian Int32 in the four bytes at `at`.
    static std::int32_t LoadI32(const std::uint8_t* at) {
        std::uint32_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, at, 4);
        } else {
            for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
        }
        return static_cast<std::int32_t>(value);
    }

    // Records an error at `at` (the first one wins) and returns false.
    bool Fail(std::size_t at, std::string_view message);
    const std::string& Error() const { return error; }

private:
    std::uint64_t LittleEndian(int count) {
        std::uint64_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, bytes.data() + offset, static_cast<std::size_t>(count));
        } else {
            for (int i = 0; i < count; ++i) value |= static_cast<std::uint64_t>(bytes[offset + i]) << (8 * i);
        }
        offset += static_cast<std::size_t>(count);
        return value;
    }

    bool Truncated(std::size_t count, std::string_view what, std::size_t at);
    bool ReadPrefixedString(std::string_view& out, std::string_view what);

    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    std::string error;
};

}  // namespace engine::nrbf
