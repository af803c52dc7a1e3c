/*
 * Keeps the text, placeholder and style of an edit box and shows them through a child label.
 * Changes of text, placeholder or colour end in refreshLabel, which picks what the label shows,
 * while font name and size go straight to the label. Those setters use the label without a null
 * check, so initWithBackground must have succeeded first, which create ensures.
 */
#include "engine/ui/EditBox.h"

#include "engine/render/Label.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/ui/Picture.h"

namespace engine {

namespace {

// The first `count` UTF-8 characters of text.
std::string firstCharacters(const std::string& text, int count)
{
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes belong to the character before them.
        if ((byte & 0xC0) != 0x80) {
            // The check comes before the count, so the cut falls at the start of the first
            // character too many. With "aé!" and a count of 2, it stops at "!" and returns the
            // first 3 bytes.
            if (seen == count) {
                return text.substr(0, i);
            }
            ++seen;
        }
    }
    return text;
}

} // namespace

EditBox* EditBox::create(const Size& size, const std::string& background, TextureResType type)
{
    auto* box = new EditBox();
    if (!box->initWithBackground(size, background, type)) {
        // Not yet autoreleased, so the box is deleted directly; the destructor releases a
        // background already retained.
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool EditBox::initWithBackground(const Size& size, const std::string& background, TextureResType type)
{
    if (!Widget::init()) {
        return false;
    }
    m_background = loadPictureFrame(background, type);
    if (m_background) {
        m_background->retain();
    }
    m_label = Label::createWithTTF("", m_fontName, m_fontSize);
    if (!m_label) {
        return false;
    }
    // The left-middle anchor lets setContentSize centre the text vertically by placing the label
    // at half the height.
    m_label->setAnchorPoint(Vec2(0, 0.5f));
    insertChild(m_label, 0);
    // Comes after the label is made, since setContentSize only positions a label that exists.
    setContentSize(size);
    setTouchEnabled(true);
    refreshLabel();
    return true;
}

EditBox::~EditBox()
{
    if (m_background) {
        m_background->release();
    }
}

void EditBox::refreshLabel()
{
    const bool empty = m_text.empty();
    m_label->setString(empty ? m_placeholder : m_text);
    m_label->setTextColor(Color4B(empty ? m_placeholderColor : m_fontColor, 255));
}

void EditBox::setText(const std::string& text)
{
    m_text = m_maxLength > 0 ? firstCharacters(text, m_maxLength) : text;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& placeholder)
{
    m_placeholder = placeholder;
    refreshLabel();
}

void EditBox::setMaxLength(int length)
{
    m_maxLength = length;
    // Setting the current text again applies the new limit; raising the limit does not bring back
    // characters already cut.
    setText(m_text);
}

void EditBox::setFont(const std::string& fontName, float fontSize)
{
    setFontName(fontName);
    setFontSize(fontSize);
}

void EditBox::setFontName(const std::string& fontName)
{
    m_fontName = fontName;
    m_label->setFontFile(fontName);
}

void EditBox::setFontSize(float fontSize)
{
    m_fontSize = fontSize;
    m_label->setFontSize(fontSize);
}

void EditBox::setFontColor(const Color3B& color)
{
    m_fontColor = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color)
{
    m_placeholderColor = color;
    refreshLabel();
}

void EditBox::enterText(const std::string& text)
{
    setText(text);
    if (m_delegate) {
        // Keeps the box alive through the call, in case the delegate drops the last other
        // reference to it.
        RefGuard<EditBox> guard(this);
        m_delegate->editBoxTextChanged(this, m_text);
    }
}

void EditBox::submit()
{
    if (m_delegate) {
        RefGuard<EditBox> guard(this);
        m_delegate->editBoxReturn(this);
    }
}

void EditBox::setContentSize(const Size& size)
{
    Widget::setContentSize(size);
    if (m_label) {
        m_label->setPosition(PADDING, size.height / 2);
    }
}

void EditBox::draw(Renderer& renderer, const AffineTransform& world)
{
    drawPicture(renderer, world, m_background, Rect(Vec2::ZERO, getContentSize()), true, Rect::ZERO,
                getDisplayedColor(), getDisplayedOpacity());
}

} // namespace engine
