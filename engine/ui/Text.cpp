/*
 * Wraps one Label child as a widget. The label holds the text, font, colour and alignment, and the
 * getters read them back from it, so no second copy can drift. Setters that can change the text's
 * extent end in fitToLabel, which gives the widget the label's size for layout and touch tests.
 */
#include "engine/ui/Text.h"

#include "engine/render/Label.h"

namespace engine {

Text* Text::create()
{
    return create("", "", 12);
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize)
{
    auto* widget = new Text();
    // A failed widget is deleted directly because it is not in the autorelease pool yet. Callers
    // therefore get either null or a widget whose m_label is set, which the setters and getters
    // rely on without checking.
    if (!widget->initText(text, fontName, fontSize)) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool Text::initText(const std::string& text, const std::string& fontName, float fontSize)
{
    if (!Widget::init()) {
        return false;
    }
    m_label = Label::createWithTTF(text, fontName, fontSize);
    if (!m_label) {
        return false;
    }
    // With its bottom-left corner at the widget's origin, the label covers exactly the box that
    // fitToLabel sets.
    m_label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    Node::addChild(m_label);
    fitToLabel();
    return true;
}

void Text::fitToLabel()
{
    setContentSize(m_label->getContentSize());
}

void Text::setString(const std::string& text)
{
    m_label->setString(text);
    fitToLabel();
}

const std::string& Text::getString() const
{
    return m_label->getString();
}

void Text::setFontName(const std::string& fontName)
{
    m_label->setFontFile(fontName);
    fitToLabel();
}

const std::string& Text::getFontName() const
{
    return m_label->getFontFile();
}

void Text::setFontSize(float size)
{
    m_label->setFontSize(size);
    fitToLabel();
}

float Text::getFontSize() const
{
    return m_label->getFontSize();
}

void Text::setTextColor(const Color4B& color)
{
    m_label->setTextColor(color);
}

const Color4B& Text::getTextColor() const
{
    return m_label->getTextColor();
}

void Text::setTextAreaSize(const Size& size)
{
    m_label->setDimensions(size.width, size.height);
    fitToLabel();
}

const Size& Text::getTextAreaSize() const
{
    return m_label->getDimensions();
}

// No refit here: alignment places lines within the label's box.
void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    m_label->setHorizontalAlignment(alignment);
}

TextHAlignment Text::getTextHorizontalAlignment() const
{
    return m_label->getHorizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment)
{
    m_label->setVerticalAlignment(alignment);
}

TextVAlignment Text::getTextVerticalAlignment() const
{
    return m_label->getVerticalAlignment();
}

void Text::setMaxLineWidth(float width)
{
    m_label->setMaxLineWidth(width);
    fitToLabel();
}

void Text::setLineHeight(float height)
{
    m_label->setLineHeight(height);
    fitToLabel();
}

float Text::getLineHeight() const
{
    return m_label->getLineHeight();
}

int Text::getStringNumLines() const
{
    return m_label->getStringNumLines();
}

} // namespace engine
