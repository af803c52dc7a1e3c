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

// A box of frame pixels, rows from the top; right and bottom excluded. It may reach past the
// frame's edges.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
    bool inside(const PixelBox& outer) const
    {
        return empty() || (left >= outer.left && top >= outer.top && right <= outer.right && bottom <= outer.bottom);
    }
    bool overlaps(const PixelBox& other) const
    {
        return !empty() && !other.empty() && left < other.right && other.left < right && top < other.bottom &&
               other.top < bottom;
    }
};

// The node's content box on the frame (not clipped to it).
PixelBox boxOf(const engine::Node* node);
// The box of what the node and its children draw when drawn alone where they stand, not
// clipped to the frame; empty when they draw nothing.
PixelBox drawnBox(engine::Node* node);
std::string describe(const PixelBox& box);

// One shown text as the running scene draws it: its contrast against the pixels under its
// glyphs (the 10th percentile, so a few stray pixels of a busy picture do not decide it).
struct TextContrast {
    std::string path; // names from the screen down to the text
    std::string text;
    double ratio = 0;
    engine::Color3B textColour;
    engine::Color3B background; // the pixel under the text at that percentile
    uint8_t opacity = 255;      // the text's displayed opacity
    // The share of its glyphs, drawn alone, that do not show on the frame: covered by what is
    // drawn over it or clipped away.
    double hidden = 0;
    // Its glyphs reach past the frame or past its own box.
    bool outside = false;
};

// More than this share of a text's glyphs not showing counts as covered.
constexpr double MAX_HIDDEN = 0.1;

// Every text under screen that the running scene shows (visible all the way up, not faded
// out, with characters, on the frame), measured on the rendered frame: drawn once as it is and
// once with those texts hidden, the pixels that differ being the glyphs and the second frame
// what lies under them. The text's own colour (text colour × displayed colour, blended by its
// displayed opacity) is set against each of those pixels. Each text is also drawn alone, to
// find the glyphs that the frame does not show and those that leave the frame or its box.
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

// The texts of measured that fail a rule: under MIN_CONTRAST (unless dimmed on purpose to half
// opacity or less), more than MAX_HIDDEN of their glyphs hidden, or outside.
std::vector<TextContrast> failing(const std::vector<TextContrast>& measured);

} // namespace legibility
