#pragma once
// A set of layers (bit n for layer n) that queries and triggers filter by.
// A scene file writes it as a number or as a list of the project's layer
// names: "interactLayers": ["Props", "Interactable"].
#include "engine/reflect/TypeRegistry.h"

namespace engine {

struct LayerMask {
    unsigned bits = 0xFFFFFFFFu;

    constexpr LayerMask() = default;
    constexpr LayerMask(unsigned value) : bits(value) {}
    constexpr operator unsigned() const { return bits; }
};

template <>
struct FieldCodec<LayerMask> {
    static Result<void> Read(const Json& value, LayerMask& out, LoadContext& context);
    static Json Write(const LayerMask& value) { return value.bits; }
};

}  // namespace engine
