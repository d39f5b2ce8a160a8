// How the hero's bubble grows with its line: a short line keeps the panel's
// size from the file, a long one widens it up to the limit, a longer one
// makes it taller, so that no line runs out of its panel in any language.
#include <gtest/gtest.h>

#include <string>

#include "ui/SpeechBubble.h"

namespace {

// The bundled bubble: 480 x 104, the text 36 x 20 inside it, 27 px, up to 720 wide.
constexpr engine::Vector2 kLeast{480, 104};
constexpr engine::Vector2 kInset{36, 20};
constexpr float kFont = 27;
constexpr float kMaxWidth = 720;

engine::Vector2 Fit(const std::string& line) { return SpeechBubble::FitSize(line, kFont, kLeast, kInset, kMaxWidth); }

TEST(SpeechBubbleTest, ALineThatFitsKeepsThePanelOfTheFile) {
    const engine::Vector2 size = Fit("It's locked. A key would open it.");
    EXPECT_EQ(size.x, kLeast.x);
    EXPECT_EQ(size.y, kLeast.y);
}

TEST(SpeechBubbleTest, ALongLineWidensThePanelBeforeItGrowsTaller) {
    struct Case {
        const char* what;
        std::string line;
        bool wider;
        bool moreThanThreeRows;
    };
    // Three rows at the file's width: as tall as the panel grows before it must grow taller.
    const float threeRows = Fit("The old keeper's key! It went into my hat. There must be a door it opens.").y;
    const Case cases[] = {
        {"four rows at the file's width (German, with umlauts)",
         "Der Schlüssel des alten Wärters! Er ist in meinen Hut gefallen. Es muss eine Tür geben, die er öffnet.",
         true, false},
        {"more than three rows at the widest", std::string(60, 'a') + " " + std::string(300, 'b'), true, true},
        {"one word longer than a row", std::string(200, 'x'), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Vector2 size = Fit(c.line);
        EXPECT_EQ(size.x > kLeast.x, c.wider);
        EXPECT_LE(size.x, kMaxWidth);
        EXPECT_EQ(size.y > threeRows, c.moreThanThreeRows);
    }
}

TEST(SpeechBubbleTest, TheWidthGrowsWithTheLineNeverShrinks) {
    std::string line;
    engine::Vector2 last = Fit(line);
    for (int word = 0; word < 60; ++word) {
        line += (line.empty() ? "" : " ") + std::string("word");
        const engine::Vector2 size = Fit(line);
        EXPECT_GE(size.x, last.x) << line;
        EXPECT_GE(size.y, last.y) << line;
        last = size;
    }
}

}  // namespace
