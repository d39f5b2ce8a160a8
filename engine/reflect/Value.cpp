/*
 * Maps a Value to its kind by the position of the alternative it holds, and decides from kinds
 * alone whether an argument fits a parameter.
 */
#include "engine/reflect/Value.h"

namespace engine {

const char* ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None: return "nothing";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
        case ValueKind::Object: return "object reference";
        case ValueKind::Transform: return "transform reference";
        case ValueKind::Component: return "component reference";
        case ValueKind::Other: return "value";
    }
    return "value";
}

ValueKind KindOf(const Value& value) {
    // The case numbers follow the order of the alternatives in Value's variant, so reordering that
    // list means changing them too. Index 8, the std::any, falls to the default.
    switch (value.index()) {
        case 0: return ValueKind::None;
        case 1: return ValueKind::Bool;
        case 2: return ValueKind::Int;
        case 3: return ValueKind::Float;
        case 4: return ValueKind::String;
        case 5: return ValueKind::Object;
        case 6: return ValueKind::Transform;
        case 7: return ValueKind::Component;
        default: return ValueKind::Other;
    }
}

bool KindAccepts(ValueKind to, ValueKind from) {
    if (to == from) return true;
    // Widening goes one way: an int fits a float parameter, but a float is refused for an int one,
    // although ValueTraits<int>::From would truncate it.
    if (to == ValueKind::Float && from == ValueKind::Int) return true;
    if (to == ValueKind::Other) return true;
    // An empty reference (null in a file) fits every reference parameter.
    bool reference = to == ValueKind::Object || to == ValueKind::Transform || to == ValueKind::Component;
    return reference && from == ValueKind::None;
}

}  // namespace engine
