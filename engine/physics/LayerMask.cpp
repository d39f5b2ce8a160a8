/*
 * Reads a mask from a number or a list of layer names, looked up in the project.
 */
#include "engine/physics/LayerMask.h"

#include "engine/object/Project.h"
#include "engine/object/EngineContext.h"

namespace engine {

Result<void> FieldCodec<LayerMask>::Read(const Json& value, LayerMask& out, LoadContext& context) {
    if (!value.is_array()) return FieldCodec<unsigned>::Read(value, out.bits, context);
    const Project& project = context.GetEngine().GetProject();
    // Starts from no layers, so an empty list gives 0, not the default of all.
    unsigned bits = 0;
    for (const Json& name : value) {
        if (!name.is_string()) return detail::TypeError("a layer name", name);
        const int layer = project.LayerOf(name.get<std::string>());
        if (layer < 0) return MakeError("'" + name.get<std::string>() + "' is not a layer of the project");
        // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
        bits |= 1u << layer;
    }
    // Written last: a bad name leaves `out` as it was.
    out.bits = bits;
    return {};
}

}  // namespace engine
