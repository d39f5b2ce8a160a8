/*
 * Builds the reader's error messages and decodes strings with a length prefix of any size, the
 * slow path behind ReadString; failures go through Fail, so the first message is kept.
 */
#include "engine/nrbf/ByteReader.h"

#include <limits>

namespace engine::nrbf {

bool ByteReader::Fail(std::size_t at, std::string_view message) {
    if (error.empty()) {
        error = "at offset " + std::to_string(at) + ": ";
        error += message;
    }
    return false;
}

bool ByteReader::Truncated(std::size_t count, std::string_view what, std::size_t at) {
    std::string message = "stream ends inside ";
    message += what;
    message += " (" + std::to_string(count) + " bytes needed, " + std::to_string(Remaining()) + " left)";
    return Fail(at, message);
}

// Any prefix, and the errors.
bool ByteReader::ReadPrefixedString(std::string_view& out, std::string_view what) {
    const std::size_t start = offset;
    std::uint64_t length = 0;
    // Each byte gives seven bits, lowest group first, and its top bit says that another follows:
    // 0xAC 0x02 is 44 + 2 * 128 = 300.
    for (int group = 0;; ++group) {
        if (group == 5) {
            return Fail(start, "length prefix of " + std::string(what) + " is longer than 5 bytes");
        }
        std::uint8_t byte = 0;
        if (!ReadU8(byte, what)) return false;
        length |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * group);
        if ((byte & 0x80) == 0) break;
    }
    // Five groups can carry 35 bits, which is why length is 64 bits wide and is held to the Int32
    // range here.
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return Fail(start, "length " + std::to_string(length) + " of " + std::string(what) + " is out of range");
    }
    // The error points at start, the prefix, though offset has already moved past it.
    if (length > Remaining()) return Truncated(static_cast<std::size_t>(length), what, start);
    out = std::string_view(reinterpret_cast<const char*>(bytes.data() + offset), static_cast<std::size_t>(length));
    offset += static_cast<std::size_t>(length);
    return true;
}

}  // namespace engine::nrbf
