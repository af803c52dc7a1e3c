#pragma once

#include "engine/render/TextLayout.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Label;

// A text widget: a TrueType label whose size the widget takes (the text area where one is
// set). Colour and opacity of the widget cascade to the label; the text colour is the
// label's own.
class Text : public Widget {
public:
    static Text* create();
    // fontName: a font file through the search paths; a missing one falls back to the
    // engine's default font.
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;

    // A zero size goes back to the text's own size.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;

    // Wrapping without a text area; 0 = no limit.
    void setMaxLineWidth(float width);
    // Distance between baselines; 0 = the font's own.
    void setLineHeight(float height);
    float getLineHeight() const;
    int getStringNumLines() const;

    Label* getLabel() const { return m_label; }

protected:
    Text() = default;
    bool initText(const std::string& text, const std::string& fontName, float fontSize);

private:
    void fitToLabel();

    Label* m_label = nullptr; // a child
};

} // namespace engine
