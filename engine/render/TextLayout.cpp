/*
 * Turns a UTF-8 string into wrapped lines of positioned glyphs and paints them into an 8-bit
 * coverage bitmap. layout has to run first: it decodes the text, gathers characters into a current
 * line and, on overflow, asks the break helpers where to cut before the finished line goes to
 * m_lines. It also leaves the style, font, line height and content size that render reads. render
 * works from that state alone, aligning each line in the content box and clipping glyphs at its
 * edges.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::u32string decodeUTF8(const std::string& text)
{
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = s[i];
        // The lead byte's top bits give the number of continuation bytes: 0xE4 >> 4 is 14, so two
        // follow. A stray continuation byte or an impossible lead gives -1, which the range test
        // below rejects before extra enters the unsigned sum.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
        bool ok = extra >= 0 && i + extra < n;
        for (int k = 1; ok && k <= extra; ++k) {
            ok = (s[i + k] & 0xc0) == 0x80;
            c = (c << 6) | (s[i + k] & 0x3f);
        }
        if (!ok) {
            // Just one byte is given up, and decoding resumes at the next. A text cut off after E4
            // B8 yields two U+FFFD, while a good character right after a broken lead survives.
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool isCJK(char32_t c)
{
    // Hangul syllables (ac00 to d7af) count here too, so breaksAround has to take them out again.
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x2fa1f);
}

bool isHangul(char32_t c)
{
    return (c >= 0x1100 && c <= 0x11ff) || (c >= 0x3130 && c <= 0x318f) || (c >= 0xac00 && c <= 0xd7af);
}

bool isClosingPunctuation(char32_t c)
{
    static const std::u32string closing =
        U"!%),.:;?]}\u00bb\u2019\u201d\u2025\u2026\u203a\u3001\u3002\u3005\u3009\u300b\u300d\u300f\u3011\u3015"
        U"\u3017\u3019\u301c\u301f\u303b\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308e"
        U"\u3095\u3096\u309b\u309c\u309d\u309e\u30a1\u30a3\u30a5\u30a7\u30a9\u30c3\u30e3\u30e5\u30e7"
        U"\u30ee\u30f5\u30f6\u30fb\u30fc\u30fd\u30fe\uff01\uff05\uff09\uff0c\uff0e\uff1a\uff1b\uff1f"
        U"\uff3d\uff5d\uff5e\uff60\uff61\uff64";
    return closing.find(c) != std::u32string::npos;
}

bool isOpeningPunctuation(char32_t c)
{
    static const std::u32string opening = U"([{\u00ab\u2018\u201c\u2039\u3008\u300a\u300c\u300e\u3010\u3014"
                                          U"\u3016\u3018\u301d\uff08\uff3b\uff5b\uff5f\uff62";
    return opening.find(c) != std::u32string::npos;
}

namespace {

struct Item {
    char32_t c;
    const Glyph* glyph;
};

// Chinese and Japanese run without spaces and may break between any two characters; Korean
// puts spaces between its words and, like Latin text, breaks there.
bool breaksAround(char32_t c)
{
    return isCJK(c) && !isHangul(c);
}

// A break between two characters: after a space, or beside a character that breaks around
// itself; never before closing punctuation (a comma, a full stop, a closing bracket, a small
// kana, the long vowel mark) nor after an opening one.
bool canBreakBetween(char32_t before, char32_t after)
{
    if (isClosingPunctuation(after) || isOpeningPunctuation(before))
        return false;
    return before == ' ' || breaksAround(before) || breaksAround(after);
}

// The last place in items where the line may break (the count of items kept), 0 for none.
std::size_t lastBreak(const std::vector<Item>& items, char32_t next)
{
    // Walks back from the end, with next standing in for the character after the last item. For a,
    // b, space, c, d with e next, 5 and 4 fall inside a word, and 3, just after the space, is the
    // answer.
    for (std::size_t i = items.size(); i >= 1; --i) {
        const char32_t after = i < items.size() ? items[i].c : next;
        if (canBreakBetween(items[i - 1].c, after)) {
            return i;
        }
    }
    return 0;
}

} // namespace

bool TextLayout::layout(const std::string& utf8, const TextStyle& style)
{
    m_style = style;
    // Cleared before the font is looked up, so a failed layout leaves no lines of the previous
    // text.
    m_lines.clear();
    m_contentSize = style.dimensions;
    m_font = FontCache::getInstance().getFont(style.fontFile, style.fontSize);
    if (!m_font) {
        return false;
    }
    m_lineHeight = style.lineHeight > 0 ? style.lineHeight : m_font->getLineHeight();
    const float kerning = style.additionalKerning;
    // A fixed width wins over maxLineWidth; when neither is positive, the wrap > 0 test below
    // turns wrapping off.
    const float wrap = style.dimensions.width > 0 ? style.dimensions.width : style.maxLineWidth;

    auto widthOf = [kerning](const std::vector<Item>& items, std::size_t count) {
        float w = 0;
        for (std::size_t i = 0; i < count; ++i) {
            w += items[i].glyph->advance + kerning;
        }
        // Kerning counts between characters only, so the last one's is taken back: three advances
        // of 10 with a kerning of 2 measure 34.
        return count > 0 ? w - kerning : 0.0f;
    };
    auto emit = [&](std::vector<Item> items, bool trimEnd) {
        std::size_t count = items.size();
        // Trailing spaces go only at a wrap. A line ended by a newline or by the end of the text
        // keeps them in its text and its width.
        while (trimEnd && count > 0 && items[count - 1].c == ' ') {
            --count;
        }
        Line line;
        float x = 0;
        for (std::size_t i = 0; i < count; ++i) {
            line.glyphs.push_back({items[i].glyph, x});
            line.text.push_back(items[i].c);
            x += items[i].glyph->advance + kerning;
        }
        line.width = widthOf(items, count);
        m_lines.push_back(std::move(line));
    };

    // Ends the line after its first `at` items (all of them for 0) and carries the rest, without
    // its leading spaces, over to the next, which must still take a character of that advance.
    auto breakLine = [&](std::vector<Item>& current, std::size_t at, float advance) {
        std::vector<Item> rest;
        if (at > 0) {
            rest.assign(current.begin() + static_cast<std::ptrdiff_t>(at), current.end());
            current.resize(at);
        }
        emit(std::move(current), true);
        // The moved-from vector's content is unspecified, so it is cleared before it is filled
        // again.
        current.clear();
        auto firstKept = std::find_if(rest.begin(), rest.end(), [](const Item& item) { return item.c != ' '; });
        current.assign(firstKept, rest.end());
        // A carried-over word as wide as a line cannot take this character too.
        if (!current.empty() && widthOf(current, current.size()) + kerning + advance > wrap) {
            emit(std::move(current), true);
            current.clear();
        }
    };

    const std::u32string text = decodeUTF8(utf8);
    if (text.empty()) {
        m_contentSize = style.dimensions;
        return true;
    }
    std::vector<Item> current;
    // The step past the last character closes the final line, so a text ending in a newline gets
    // an empty last line.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            emit(std::move(current), false);
            current.clear();
            continue;
        }
        const char32_t c = text[i];
        const Glyph& glyph = m_font->getGlyph(c);
        if (wrap > 0 && !current.empty() && widthOf(current, current.size()) + kerning + glyph.advance > wrap) {
            // A space that overflows ends the line and is dropped itself, so it neither widens
            // this line nor indents the next.
            if (c == ' ') {
                emit(std::move(current), true);
                current.clear();
                continue;
            }
            // Where no break is allowed, closing punctuation takes the last character along to
            // the next line, or hangs past the width after a line's only character, rather than
            // start a line.
            std::size_t at = lastBreak(current, c);
            const bool closing = at == 0 && isClosingPunctuation(c);
            if (closing) {
                // With "ab" on the line and a comma next, this gives 1: "a" ends the line and "b,"
                // begins the next. With a lone "a" it gives 0, and the comma hangs.
                at = current.size() - 1;
            }
            // For other characters an at of 0 still breaks: the line offers no place to cut, so
            // all of it is emitted and this character starts the next.
            if (!closing || at > 0) {
                breakLine(current, at, glyph.advance);
            }
        }
        // The lines keep this address and render reads through it, so the font's glyphs must stay
        // in place for as long as the layout is used.
        current.push_back({c, &glyph});
    }

    float widest = 0;
    for (const Line& line : m_lines) {
        widest = std::max(widest, line.width);
    }
    m_contentSize.width = style.dimensions.width > 0 ? style.dimensions.width : widest;
    m_contentSize.height =
        style.dimensions.height > 0 ? style.dimensions.height : m_lineHeight * static_cast<float>(m_lines.size());
    return true;
}

std::vector<std::u32string> TextLayout::getLineTexts() const
{
    std::vector<std::u32string> texts;
    for (const Line& line : m_lines) {
        texts.push_back(line.text);
    }
    return texts;
}

std::vector<float> TextLayout::getLineWidths() const
{
    std::vector<float> widths;
    for (const Line& line : m_lines) {
        widths.push_back(line.width);
    }
    return widths;
}

void TextLayout::render(std::vector<uint8_t>& coverage, int& width, int& height, int& stride) const
{
    width = static_cast<int>(std::ceil(m_contentSize.width));
    height = static_cast<int>(std::ceil(m_contentSize.height));
    // Rounded up to a multiple of 4: a width of 5 takes 8 bytes a row. Counting at least one pixel
    // each way gives even an empty box a zeroed buffer.
    stride = (std::max(width, 1) + 3) & ~3;
    coverage.assign(static_cast<std::size_t>(stride) * std::max(height, 1), 0);
    if (!m_font || width <= 0 || height <= 0) {
        return;
    }
    const float textHeight = m_lineHeight * static_cast<float>(m_lines.size());
    // Text taller than a fixed height makes this negative: 30 of text in a height of 20 starts at
    // -5 centred and at -10 for the bottom. The rows outside are skipped below.
    float top = 0;
    if (m_style.vAlignment == TextVAlignment::CENTER) {
        top = (m_contentSize.height - textHeight) / 2;
    } else if (m_style.vAlignment == TextVAlignment::BOTTOM) {
        top = m_contentSize.height - textHeight;
    }
    // Extra line height is split evenly above and below the font's own. With a line height of 30,
    // a font line of 20 and an ascender of 15, the baseline lies 5 + 15 = 20 down the line.
    const float baselineInLine = (m_lineHeight - m_font->getLineHeight()) / 2 + m_font->getAscender();
    for (std::size_t n = 0; n < m_lines.size(); ++n) {
        const Line& line = m_lines[n];
        float left = 0;
        if (m_style.hAlignment == TextHAlignment::CENTER) {
            left = (m_contentSize.width - line.width) / 2;
        } else if (m_style.hAlignment == TextHAlignment::RIGHT) {
            left = m_contentSize.width - line.width;
        }
        const int baseline = static_cast<int>(std::lround(top + m_lineHeight * static_cast<float>(n) + baselineInLine));
        for (const PlacedGlyph& placed : line.glyphs) {
            const Glyph& g = *placed.glyph;
            // Each glyph is rounded from its exact place in the line, so fractions of the advances
            // do not pile up as rounding errors.
            const int gx = static_cast<int>(std::lround(left + placed.x)) + g.left;
            const int gy = baseline - g.top;
            for (int y = 0; y < g.height; ++y) {
                const int ty = gy + y;
                if (ty < 0 || ty >= height) {
                    continue;
                }
                uint8_t* row = coverage.data() + static_cast<std::ptrdiff_t>(ty) * stride;
                const uint8_t* src = g.coverage.data() + static_cast<std::ptrdiff_t>(y) * g.width;
                for (int x = 0; x < g.width; ++x) {
                    const int tx = gx + x;
                    if (tx >= 0 && tx < width) {
                        // Where glyphs overlap, the stronger coverage stays; a sum could pass 255
                        // and wrap around.
                        row[tx] = std::max(row[tx], src[x]);
                    }
                }
            }
        }
    }
}

} // namespace engine
