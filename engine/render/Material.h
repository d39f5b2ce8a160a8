#pragma once
// How a sprite is drawn: named float parameters read by the sprite shading
// of the backends. data/materials/<name>.json:
//   {"floats": {"_AlphaTreshold": 0.1}, "highlightColor": "#FFE04D"}
// "_AlphaTreshold" drives the highlight: an outline around the sprite's
// opaque pixels that is invisible at 0.1 or below and full at 1.
// "_OutlineWidth" is the outline's width in screen pixels (default 3).
#include <map>
#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/base/Color.h"

namespace engine {

class Material : public Asset {
    TQ_REFLECT(Material)
public:
    static constexpr const char* kHighlightParameter = "_AlphaTreshold";
    static constexpr const char* kOutlineWidthParameter = "_OutlineWidth";

    // An unset parameter reads as 0.
    float GetFloat(const std::string& parameter) const;
    void SetFloat(const std::string& parameter, float value);
    bool HasFloat(const std::string& parameter) const { return floats.count(parameter) > 0; }
    const std::map<std::string, float>& Floats() const { return floats; }

    Color highlightColor{1.0f, 0.88f, 0.3f, 1.0f};

    // 0 (no outline) .. 1 (full outline), from "_AlphaTreshold" 0.1 .. 1.
    float HighlightAmount() const;
    float OutlineWidth() const;

    // A copy with its own parameters, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
    // The material of renderers that name none; shared, never changed by
    // the renderers (they change their own instance).
    static const std::shared_ptr<Material>& Default();

    static Result<std::shared_ptr<Material>> FromJson(const Json& root, const std::string& label, EngineContext& engine);

private:
    std::map<std::string, float> floats;
};

}  // namespace engine
