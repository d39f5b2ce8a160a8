#include "engine/reflect/TypeRegistry.h"


namespace engine {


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
    float v[4] = {1, 1, 1, 1};
    TQ_TRY(detail::ReadFloats(value, v, 3, "[r, g, b] or [r, g, b, a]"));
    out = {v[0], v[1], v[2], v[3]};
    return {};
}

}  // namespace engine
