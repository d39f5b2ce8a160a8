/*
 * Makes outside text printable on one line, escaping byte by byte; Quote and Escape share the loop
 * and differ in the quote character.
 */
#include "engine/base/Quote.h"

namespace engine {

namespace {
std::string EscapeWith(std::string_view text, char quote) {
    static const char* const kHex = "0123456789abcdef";
    // The limit counts input bytes; as \x escapes, 200 of them can grow to 800 characters.
    const std::string_view shown = text.substr(0, kQuoteLimit);
    std::string out;
    out.reserve(shown.size() + 16);
    for (char c : shown) {
        // Unsigned, so that bytes from 0x80 up don't become negative indexes into kHex.
        const auto byte = static_cast<unsigned char>(c);
        // A zero `quote` means none. Without that test a NUL byte would match it and be copied
        // raw.
        if (c == '\\' || (quote && c == quote)) {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte >= 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    if (text.size() > shown.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace

std::string Escape(std::string_view text) { return EscapeWith(text, 0); }

std::string Quote(std::string_view text) { return "'" + EscapeWith(text, '\'') + "'"; }

}  // namespace engine
