#pragma once
// A UI text: one string, wrapped at the rectangle's width, placed in the
// rectangle by `alignment`. `fontSize` is in canvas units (pixels at scale 1).
#include <string>

#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
    TQ_REFLECT(Text)
public:
    std::string text;
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }

    void AppendDrawItems(DrawList& list, const UiDrawState& state) const override;
};

}  // namespace engine
