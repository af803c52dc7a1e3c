#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace legibility {

// WCAG relative luminance of an sRGB colour, and the contrast ratio of two colours (1 to 21).
double luminance(const engine::Color3B& colour);
double contrast(const engine::Color3B& a, const engine::Color3B& b);

// The least contrast that a text on a screen may have against what is drawn under it.
constexpr double MIN_CONTRAST = 4.5;

// One shown text as the running scene draws it: its contrast against the pixels under its
// glyphs (the 10th percentile, so a few stray pixels of a busy picture do not decide it).
struct TextContrast {
    std::string path; // names from the screen down to the text
    std::string text;
    double ratio = 0;
    engine::Color3B textColour;
    engine::Color3B background; // the pixel under the text at that percentile
    uint8_t opacity = 255;      // the text's displayed opacity
};

// Every text under screen that the running scene shows (visible all the way up, not faded
// out, with characters, on the frame), measured on the rendered frame: drawn once as it is and
// once with those texts hidden, the pixels that differ being the glyphs and the second frame
// what lies under them. The text's own colour (text colour × displayed colour, blended by its
// displayed opacity) is set against each of those pixels.
std::vector<TextContrast> measureTexts(engine::Node* screen);

// What a player would take for a blank button under screen: shown buttons (and the nodes
// named in standIns, pictures that stand where a button would) with no title, no text and no
// picture of their own on them, and whose drawn face is one flat colour in its middle.
std::vector<std::string> blankButtons(engine::Node* screen, const std::vector<std::string>& standIns = {});

// A frame that shows no more than a fill: every row one colour but for a few pixels (a plain
// colour, a fade's white or black, a vertical gradient).
bool isFlatFrame();

// Readable lines for a failure message.
std::string describe(const std::vector<TextContrast>& failures);

} // namespace legibility
