/*
 * Helps to read JSON into fields: it checks numbers against a range, words the error for those
 * outside it, and reads colours from hex text or from an array of numbers.
 */
#include "engine/reflect/TypeRegistry.h"

#include <cstdio>

#include "engine/base/Quote.h"

namespace engine {

namespace detail {

Error RangeError(const Json& got, double low, double high) {
    // %.10g leaves out trailing zeros, so a limit of 0.5 reads "0.5" in the message.
    auto text = [](double number) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.10g", number);
        return std::string(buffer);
    };
    return MakeError("expected " + std::string(got.is_array() ? "numbers" : "a number") + " from " + text(low) + " to " +
                     text(high) + ", got " + DescribeJson(got));
}

// Both limits are inside the range, and nested arrays are searched too: with 0 to 2, [1, [2, 3]]
// fails at the 3. Values that are neither numbers nor arrays pass, as does an empty array.
bool NumbersWithin(const Json& value, double low, double high) {
    if (value.is_number()) {
        const double number = value.get<double>();
        return number >= low && number <= high;
    }
    if (value.is_array())
        for (const Json& element : value)
            if (!NumbersWithin(element, low, high)) return false;
    return true;
}

}  // namespace detail

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Result<void> FieldCodec<Color>::Read(const Json& value, Color& out, LoadContext&) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            float channels[4] = {1, 1, 1, 1};
            // The two lengths let in are odd, so after the '#' the digits come in full pairs and
            // `i + 1` stays inside the text. "#FF8000" gives 1, about 0.502 and 0, with alpha left
            // at 1.
            for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
                int hi = HexDigit(text[i]);
                int lo = HexDigit(text[i + 1]);
                if (hi < 0 || lo < 0) return detail::TypeError("a colour", value);
                channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            out = {channels[0], channels[1], channels[2], channels[3]};
            return {};
        }
        return detail::TypeError("a colour", value);
    }
    // Numbers in an array are taken as they are, not divided by 255 like the hex pairs.
    float v[4] = {1, 1, 1, 1};
    TQ_TRY(detail::ReadFloats(value, v, 3, "[r, g, b] or [r, g, b, a]"));
    out = {v[0], v[1], v[2], v[3]};
    return {};
}

}  // namespace engine
