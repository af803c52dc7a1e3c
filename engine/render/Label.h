#pragma once

#include "engine/render/PixelView.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

// Text drawn with a TrueType font (see TextLayout for the line breaking). Its content size
// is the layout's: the dimensions where set, else the widest line by the number of lines ×
// the line height. Drawn in the text colour × the displayed colour, faded by the displayed
// opacity; the glyph coverage is rendered once per change, not per frame.
class Label : public Node {
public:
    // A font file looked up through the search paths; a missing one falls back to the
    // engine's default font.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // A system font name ("Arial"): looked up like a font file, so usually the default font.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return m_style.fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return m_style.fontSize; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return m_style.dimensions; }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return m_style.maxLineWidth; }
    // Distance between baselines; 0 goes back to the font's own.
    void setLineHeight(float height);
    float getLineHeight() const;
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return m_style.additionalKerning; }

    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment alignment);
    void setVerticalAlignment(TextVAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_style.hAlignment; }
    TextVAlignment getVerticalAlignment() const { return m_style.vAlignment; }

    int getStringNumLines() const { return m_layout.getNumLines(); }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    Rect getDrawnBounds(const AffineTransform& world) const override;

protected:
    Label() = default;
    bool initWithStyle(const std::string& text, const TextStyle& style);

private:
    void relayout();
    // The glyph coverage, rendered once per change.
    void renderCoverage() const;
    // Where the coverage lies in node space: its top-left at the content box's.
    Rect coverageQuad() const;

    std::string m_text;
    TextStyle m_style;
    TextLayout m_layout;
    Color4B m_textColor = Color4B::WHITE;
    mutable bool m_coverageDirty = true;
    mutable std::vector<uint8_t> m_coverage;
    mutable CoverageView m_coverageView;
};

} // namespace engine
