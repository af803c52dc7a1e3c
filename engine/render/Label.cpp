/*
 * Lays out text and draws it as a tinted coverage mask. Changes to the text or style go through
 * relayout, which updates the content size at once but only marks the mask stale; the mask is
 * rendered when drawing or bounds next need it. Colour is applied at draw time, so changing it
 * leaves both layout and mask alone.
 */
#include "engine/render/Label.h"

#include "engine/render/Renderer.h"

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    TextStyle style;
    style.fontFile = fontFile;
    style.fontSize = fontSize;
    style.dimensions = dimensions;
    style.hAlignment = hAlignment;
    style.vAlignment = vAlignment;
    auto* label = new Label();
    if (!label->initWithStyle(text, style)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    return createWithTTF(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::initWithStyle(const std::string& text, const TextStyle& style)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_text = text;
    m_style = style;
    relayout();
    return true;
}

void Label::relayout()
{
    // The layout must run first, as the content size is read from it.
    m_layout.layout(m_text, m_style);
    m_coverageDirty = true;
    markDrawChanged();
    setContentSize(m_layout.getContentSize());
}

void Label::setTextColor(const Color4B& color)
{
    if (!(color == m_textColor)) {
        m_textColor = color;
        markDrawChanged();
    }
}

void Label::renderCoverage() const
{
    if (m_coverageDirty) {
        int width = 0, height = 0, stride = 0;
        m_layout.render(m_coverage, width, height, stride);
        // The view points into m_coverage, whose storage may move when rendered again, so it is
        // rebuilt along with it.
        m_coverageView = {m_coverage.data(), width, height, stride};
        m_coverageDirty = false;
    }
}

Rect Label::coverageQuad() const
{
    // Node space has y upwards, so the mask hangs from the top edge. With content 40 high and a
    // mask 30 high, y is 10; a mask 50 high starts at -10 and sticks out below.
    return Rect(0, getContentSize().height - static_cast<float>(m_coverageView.height),
                static_cast<float>(m_coverageView.width), static_cast<float>(m_coverageView.height));
}

Rect Label::getDrawnBounds(const AffineTransform& world) const
{
    // Must come before coverageQuad, which takes its size from the view.
    renderCoverage();
    return m_coverageView.empty() ? Rect() : worldBox(world, coverageQuad());
}

void Label::setString(const std::string& text)
{
    // Setting the same text again costs no layout.
    if (text != m_text) {
        m_text = text;
        relayout();
    }
}

void Label::setFontFile(const std::string& fontFile)
{
    m_style.fontFile = fontFile;
    relayout();
}

void Label::setFontSize(float size)
{
    m_style.fontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height)
{
    m_style.dimensions = Size(width, height);
    relayout();
}

void Label::setMaxLineWidth(float width)
{
    m_style.maxLineWidth = width;
    relayout();
}

void Label::setLineHeight(float height)
{
    m_style.lineHeight = height;
    relayout();
}

float Label::getLineHeight() const
{
    // Taken from the layout, not the style, where 0 stands for the font's own height.
    return m_layout.getLineHeight();
}

void Label::setAdditionalKerning(float space)
{
    m_style.additionalKerning = space;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    m_style.hAlignment = hAlignment;
    m_style.vAlignment = vAlignment;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment)
{
    setAlignment(alignment, m_style.vAlignment);
}

void Label::setVerticalAlignment(TextVAlignment alignment)
{
    setAlignment(m_style.hAlignment, alignment);
}

void Label::draw(Renderer& renderer, const AffineTransform& world)
{
    renderCoverage();
    if (m_coverageView.empty()) {
        return;
    }
    const Color3B& tint = getDisplayedColor();
    // Multiplies two channels as fractions of 255, rounded to nearest: 200 and 128 give 25727 /
    // 255, so 100. 255 leaves the other value unchanged.
    auto mul = [](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    const Color4B color(mul(m_textColor.r, tint.r), mul(m_textColor.g, tint.g), mul(m_textColor.b, tint.b),
                        mul(m_textColor.a, getDisplayedOpacity()));
    // Opacity is folded into the colour's alpha, so fading a label reuses the same mask.
    renderer.drawCoverage(m_coverageView, world, coverageQuad(), color);
}

} // namespace engine
