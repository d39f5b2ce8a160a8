#pragma once
// A strip of text across the top of the screen, over the world, the UI and
// the debug overlay: what a person at the window has to see at once, such as
// a content file that did not load while the game watches the data folder.
// Nothing is drawn while the text is empty. Made by whoever shows a notice,
// so a game that never shows one draws exactly as before.
#include <string>

#include "engine/base/Color.h"
#include "engine/object/EngineService.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"

namespace engine {

class NoticeBanner : public EngineService {
public:
    explicit NoticeBanner(EngineContext& engine);

    void Show(std::string notice) { text = std::move(notice); }
    void Clear() { text.clear(); }
    const std::string& Text() const { return text; }

    void AppendDrawItems(DrawList& list, const RenderView& view) const;

    Color background{0.45f, 0.05f, 0.05f, 0.9f};
    Color textColor = Color::White();
    float fontSize = 18;  // pixels
    int lines = 3;        // the strip's height in lines of text; longer text is cut off

private:
    std::string text;
};

}  // namespace engine
