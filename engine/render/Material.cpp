/*
 * Holds named float parameters, derives the sprite outline's strength and width from them, and
 * builds materials from JSON. The asset loader reads the file, passes its root to FromJson and
 * then sets the name, which FromJson leaves alone. Errors travel back as results carrying the
 * file's label, and a material is handed out only once every key has been accepted.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/base/Quote.h"
#include "engine/object/EngineContext.h"
#include "engine/base/JsonFile.h"

namespace engine {

float Material::GetFloat(const std::string& parameter) const {
    auto it = floats.find(parameter);
    return it == floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& parameter, float value) { floats[parameter] = value; }

float Material::HighlightAmount() const {
    // Maps 0.1..1 onto 0..1: 0.55 gives 0.45 / 0.9 = 0.5. An unset parameter reads as 0, which
    // comes out negative and is clamped to 0, so there is no outline.
    return std::clamp((GetFloat(kHighlightParameter) - 0.1f) / 0.9f, 0.0f, 1.0f);
}

// Presence is tested rather than the value, so an explicit width of 0 stays 0 and only an unset
// one becomes 3.
float Material::OutlineWidth() const { return HasFloat(kOutlineWidthParameter) ? GetFloat(kOutlineWidthParameter) : 3.0f; }

std::shared_ptr<Material> Material::Clone() const {
    // The map is copied by value, so SetFloat on the copy leaves the source unchanged.
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> material = [] {
        auto made = std::make_shared<Material>();
        made->name = "Sprites-Default";
        return made;
    }();
    return material;
}

Result<std::shared_ptr<Material>> Material::FromJson(const Json& root, const std::string& label, EngineContext& engine) {
    if (!root.is_object()) return MakeError(label + ": expected an object");
    auto material = std::make_shared<Material>();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() == "floats") {
            if (!it->is_object()) return MakeError(label + ": 'floats': expected an object of names and numbers");
            for (auto f = it->begin(); f != it->end(); ++f) {
                // The range is checked before the conversion, so get<double> only ever meets a
                // number and the narrowing to float cannot overflow.
                if (!IsFileNumber(*f))
                    return MakeError(label + ": 'floats." + Escape(f.key()) + "': expected a number from -1000000 to 1000000, got " + DescribeJson(*f));
                material->floats[f.key()] = static_cast<float>(f->get<double>());
            }
        } else if (it.key() == "highlightColor") {
            LoadContext context(engine, label);
            auto read = FieldCodec<Color>::Read(*it, material->highlightColor, context);
            if (!read) return MakeError(label + ": 'highlightColor': " + read.Message());
        } else {
            // Unknown keys are an error, so a misspelt key is reported instead of being silently
            // ignored.
            return MakeError(label + ": unknown key " + Quote(it.key()));
        }
    }
    return material;
}

TQ_REGISTER_ASSET(Material, "materials") {
    type.Loader([](const std::string& name, EngineContext& engine) -> Result<std::shared_ptr<void>> {
        const std::string label = "materials/" + name + ".json";
        auto root = ReadJsonFile(engine.Config().dataFolder / "materials" / (name + ".json"), label);
        if (!root) return root.TakeError();
        auto material = Material::FromJson(*root, label, engine);
        if (!material) return material.TakeError();
        (*material)->name = name;
        return std::static_pointer_cast<void>(*material);
    });
}

}  // namespace engine
