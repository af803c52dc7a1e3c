#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Font;
struct Glyph;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextStyle {
    std::string fontFile;
    float fontSize = 12;
    // A non-zero width wraps at it and fixes the width; a non-zero height fixes the height
    // and places the lines in it by the vertical alignment.
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    // Wraps longer lines when no dimension width is set; 0 = no limit.
    float maxLineWidth = 0;
    // Distance between baselines; 0 = the font's own.
    float lineHeight = 0;
    // Extra space after every character.
    float additionalKerning = 0;
};

// Lays text out in lines: "\n" breaks a line; with a wrap width, lines break at spaces, or
// between any two characters next to Chinese or Japanese text (Korean breaks at its spaces), or
// inside a word too long for a line; never before closing punctuation or after opening
// punctuation.
class TextLayout {
public:
    // The font is taken from the cache; false when no font at all can be read.
    bool layout(const std::string& utf8, const TextStyle& style);

    int getNumLines() const { return static_cast<int>(m_lines.size()); }
    // The characters of each laid-out line, without the spaces a wrap dropped.
    std::vector<std::u32string> getLineTexts() const;
    // Distance between baselines: the style's, else the font's.
    float getLineHeight() const { return m_lineHeight; }
    // Width of each laid-out line in pixels.
    std::vector<float> getLineWidths() const;
    // The dimensions where set, else the widest line by the lines' total height.
    const Size& getContentSize() const { return m_contentSize; }

    // Coverage of the text over the content size rounded up to whole pixels; rows top first,
    // `stride` bytes each (a multiple of 4).
    void render(std::vector<uint8_t>& coverage, int& width, int& height, int& stride) const;

private:
    struct PlacedGlyph {
        const Glyph* glyph;
        float x;
    };
    struct Line {
        std::vector<PlacedGlyph> glyphs;
        std::u32string text;
        float width = 0;
    };

    Font* m_font = nullptr;
    TextStyle m_style;
    float m_lineHeight = 0;
    std::vector<Line> m_lines;
    Size m_contentSize;
};

// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string decodeUTF8(const std::string& text);
bool isCJK(char32_t c);
bool isHangul(char32_t c);
// Characters that may not start a line, and those that may not end one.
bool isClosingPunctuation(char32_t c);
bool isOpeningPunctuation(char32_t c);

} // namespace engine
