#pragma once
// Where text sits in its rectangle (and where a layout puts its children).
// Files name it ("MiddleCenter") or give its number.
#include "engine/reflect/TypeRegistry.h"
#include "engine/base/Vector2.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// (0, 1) for UpperLeft .. (1, 0) for LowerRight: the fraction of the free
// space left of and below the content.
Vector2 AnchorFraction(TextAnchor anchor);
const char* TextAnchorName(TextAnchor anchor);

template <>
struct FieldCodec<TextAnchor> {
    static Result<void> Read(const Json& value, TextAnchor& out, LoadContext& context);
    static Json Write(TextAnchor value) { return TextAnchorName(value); }
};

}  // namespace engine
