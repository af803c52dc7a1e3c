/*
 * Tests how TextLayout breaks text into lines, measures it and places it, and how decodeUTF8
 * treats bad bytes. The styles name a font file that is missing, so all text is set in the default
 * font. Limits are built from widths measured with widthOf, so the cases don't depend on that
 * font's exact sizes. Alignment is judged by rendering the text and finding which columns hold
 * ink.
 */
#include "engine/render/TextLayout.h"
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// A maxLineWidth of 0 means no limit, so only newlines break the text.
TextStyle style(float maxLineWidth = 0)
{
    TextStyle s;
    s.fontFile = "missing-font.ttf"; // falls back to the default font
    s.fontSize = 20;
    s.maxLineWidth = maxLineWidth;
    return s;
}

float widthOf(const std::string& text)
{
    TextLayout layout;
    layout.layout(text, style());
    return layout.getContentSize().width;
}

// Columns of coverage that hold ink.
std::pair<int, int> inkColumns(const TextLayout& layout)
{
    std::vector<uint8_t> coverage;
    int w = 0, h = 0, stride = 0;
    layout.render(coverage, w, h, stride);
    // Starting at w and -1 lets any inked pixel replace both. A rendering without ink returns {w,
    // -1}, where first is greater than last.
    int first = w, last = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Rows are stride bytes apart, which need not equal w, so the index goes by stride.
            if (coverage[static_cast<std::size_t>(y) * stride + x] > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

} // namespace

TEST(TextLayout, MissingFontFallsBackToTheDefault)
{
    Font* font = FontCache::getInstance().getFont("no-such-font.ttf", 20);
    // ASSERT ends the test here, since the lines below use the pointer.
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getPath(), FontCache::DEFAULT_FONT_PATH);
    EXPECT_GT(font->getGlyph('A').advance, 0);
}

TEST(TextLayout, BreaksLinesAtNewlinesSpacesCjkAndLongWords)
{
    const float word = widthOf("word");
    struct Case {
        std::string text;
        float maxWidth;
        int lines;
    };
    const Case cases[] = {
        {"one line", 0, 1},
        {"a\nb\n\nc", 0, 4},                // an empty line counts
        {"word word word", word * 2.5f, 2}, // two words fit, the third wraps
        {"word word word", word * 1.2f, 3},
        {"wordwordword", word * 1.5f, 3}, // no space: broken inside the word
        {"\u4e00\u4e8c\u4e09\u56db\u4e94\u516d", 0, 1},
    };
    for (const Case& c : cases) {
        TextLayout layout;
        ASSERT_TRUE(layout.layout(c.text, style(c.maxWidth)));
        EXPECT_EQ(layout.getNumLines(), c.lines) << c.text;
        for (float w : layout.getLineWidths()) {
            // The cases with limit 0 have no width to keep to.
            if (c.maxWidth > 0) {
                EXPECT_LE(w, c.maxWidth) << c.text;
            }
        }
    }
    // CJK text has no spaces and breaks between any two characters.
    const std::string cjk = "\u4e00\u4e8c\u4e09\u56db\u4e94\u516d";
    TextLayout layout;
    // The limit holds two characters, with 1 to spare for rounding, so six characters make three
    // lines.
    layout.layout(cjk, style(widthOf("\u4e00\u4e8c") + 1));
    EXPECT_EQ(layout.getNumLines(), 3);
}

// Chinese and Japanese break between characters but never leave closing punctuation (or a small
// kana, or the long vowel mark) at the start of a line nor opening punctuation at its end;
// Korean breaks at its spaces.
TEST(TextLayout, CjkLinesKeepPunctuationWithItsText)
{
    const float one = widthOf("\u4e00"); // the default font draws each of these as one box
    struct Case {
        std::string text;
        float maxWidth;
        std::vector<std::u32string> lines;
    };
    // In the first case three characters fit, but the full stop would then start line two, so the
    // third character moves down with it. In the third case the opening bracket may not end line
    // one, and the closing one takes the character before it along. In the fourth case the limit
    // holds one character and yet each line has two: keeping a mark with its character goes before
    // the width.
    const Case cases[] = {
        {"\u4e00\u4e8c\u4e09\u3002\u56db\u4e94", 3 * one + 1, {U"\u4e00\u4e8c", U"\u4e09\u3002\u56db", U"\u4e94"}},
        {"\u4e00\u4e8c\uff0c\u4e09", 2 * one + 1, {U"\u4e00", U"\u4e8c\uff0c", U"\u4e09"}},
        {"\u4e00\u4e8c\u300c\u4e09\u56db\u300d", 3 * one + 1, {U"\u4e00\u4e8c", U"\u300c\u4e09", U"\u56db\u300d"}},
        {"\u30b1\u30fc\u30ad\u3063", 1 * one + 1, {U"\u30b1\u30fc", U"\u30ad\u3063"}},
        {"ab\u4e00", widthOf("ab") + 1, {U"ab", U"\u4e00"}},
        {"abcdef\u3002", widthOf("abcdef") + 1, {U"abcde", U"f\u3002"}},
        {"\uac00\ub098 \ub2e4\ub77c\ub9c8",
         widthOf("\uac00\ub098 \ub2e4") + 1,
         {U"\uac00\ub098", U"\ub2e4\ub77c\ub9c8"}},
        {"\uac00\ub098\ub2e4\ub77c", 2 * one + 1, {U"\uac00\ub098", U"\ub2e4\ub77c"}}, // a word too long for a line
    };
    for (const Case& c : cases) {
        TextLayout layout;
        ASSERT_TRUE(layout.layout(c.text, style(c.maxWidth)));
        // Comparing the texts also shows that the space at a Korean line break belongs to neither
        // line.
        EXPECT_EQ(layout.getLineTexts(), c.lines) << c.text;
    }
}

TEST(TextLayout, ContentSizeFollowsLinesLineHeightAndDimensions)
{
    TextStyle s = style();
    s.lineHeight = 30;
    TextLayout layout;
    layout.layout("ab\nabcd", s);
    // Two lines of 30 each make 60, whatever the font's own height.
    EXPECT_EQ(layout.getContentSize().height, 60);
    EXPECT_FLOAT_EQ(layout.getContentSize().width, widthOf("abcd"));

    s.dimensions = Size(200, 100);
    layout.layout("ab\nabcd", s);
    // Fixed dimensions replace the measured size.
    EXPECT_EQ(layout.getContentSize(), Size(200, 100));

    s.additionalKerning = 5;
    // Clears the fixed box, so the width is measured again and shows the kerning.
    s.dimensions = Size::ZERO;
    layout.layout("abcd", s);
    EXPECT_FLOAT_EQ(layout.getContentSize().width, widthOf("abcd") + 15); // between 4 characters

    // The same layout object is used again, so empty text must also clear the line and size left
    // from "abcd".
    layout.layout("", style());
    EXPECT_EQ(layout.getNumLines(), 0);
    EXPECT_EQ(layout.getContentSize(), Size::ZERO);
}

TEST(TextLayout, AlignmentPlacesTheInkInTheBox)
{
    for (TextHAlignment h : {TextHAlignment::LEFT, TextHAlignment::CENTER, TextHAlignment::RIGHT}) {
        TextStyle s = style();
        // The box is far wider than "ab", so the three alignments put the ink in clearly separate
        // places.
        s.dimensions = Size(200, 40);
        s.hAlignment = h;
        TextLayout layout;
        layout.layout("ab", s);
        const auto [first, last] = inkColumns(layout);
        const float middle = (first + last) / 2.0f;
        if (h == TextHAlignment::LEFT) {
            // The ink need not touch the box's edge, as glyphs can have blank space at their
            // sides, so a few columns are allowed here and in the checks below.
            EXPECT_LT(first, 5);
        } else if (h == TextHAlignment::CENTER) {
            EXPECT_NEAR(middle, 100, 4);
        } else {
            EXPECT_GT(last, 194);
        }
    }
}

TEST(TextLayout, MalformedUtf8BecomesReplacementCharacters)
{
    // 0xff can't occur in UTF-8 and becomes one replacement character, and decoding goes on with
    // the next byte. The literal is split because "\xffb" would be read as one longer hex escape.
    EXPECT_EQ(decodeUTF8("a\xff"
                         "b"),
              (std::u32string{U'a', 0xfffd, U'b'}));
    // A three-byte sequence cut off after two bytes gives one replacement for each byte, not one
    // for the pair; with its third byte, as below, it decodes to a single character.
    EXPECT_EQ(decodeUTF8("\xe4\xb8"), (std::u32string{0xfffd, 0xfffd}));
    EXPECT_EQ(decodeUTF8("\xe4\xb8\x80"), std::u32string{0x4e00});
}
