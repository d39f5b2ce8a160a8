/*
 * Converts text anchors to layout fractions, names and file values, all relying on the enum's
 * row-by-row order.
 */
#include "engine/render/TextAnchor.h"

namespace engine {

namespace {
// Indexed by enum value, so the order must match TextAnchor.
constexpr const char* kNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}

Vector2 AnchorFraction(TextAnchor anchor) {
    int index = static_cast<int>(anchor);
    // The remainder is the column, the quotient the row from the top: MiddleRight is 5, giving (1,
    // 0.5).
    return {static_cast<float>(index % 3) / 2.0f, 1.0f - static_cast<float>(index / 3) / 2.0f};
}

const char* TextAnchorName(TextAnchor anchor) { return kNames[static_cast<int>(anchor)]; }

// Accepts 0 to 8 or an exact name; on error the output is left unchanged.
Result<void> FieldCodec<TextAnchor>::Read(const Json& value, TextAnchor& out, LoadContext&) {
    if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() < 9) {
        out = static_cast<TextAnchor>(value.get<int>());
        return {};
    }
    if (value.is_string())
        for (int i = 0; i < 9; ++i)
            if (value.get<std::string>() == kNames[i]) {
                out = static_cast<TextAnchor>(i);
                return {};
            }
    return detail::TypeError("an alignment (UpperLeft .. LowerRight)", value);
}

}  // namespace engine
