/*
 * Keeps up to three state pictures and an optional title label, and draws the picture that fits
 * the current state. Loading a picture or changing the title may resize the button, and
 * setContentSize then puts the title back in the middle. The press zoom is computed in one place
 * but applied twice: draw enlarges the picture's area, while the title, being a child node, is
 * scaled when the press state changes.
 */
#include "engine/ui/Button.h"

#include "engine/render/Label.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/ui/Picture.h"

namespace engine {

Button* Button::create()
{
    auto* button = new Button();
    button->init();
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type)
{
    Button* button = create();
    button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init()
{
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

Button::~Button()
{
    // Gives back the references setFrame took; the title is a child and is not released here.
    for (SpriteFrame* frame : {m_normal, m_pressed, m_disabled}) {
        if (frame) {
            frame->release();
        }
    }
}

void Button::setFrame(SpriteFrame*& slot, const std::string& name, TextureResType type)
{
    SpriteFrame* frame = loadPictureFrame(name, type);
    if (frame) {
        // The new frame is retained before the old one is released, since both may be the same
        // object, which could otherwise be destroyed in between. A null frame simply clears the
        // slot.
        frame->retain();
    }
    if (slot) {
        slot->release();
    }
    slot = frame;
    markDrawChanged();
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type)
{
    setFrame(m_normal, name, type);
    // Uses the untrimmed size, so trimming a picture does not shrink the button. For a nine-slice
    // button that already has a size, the else branch changes nothing, because fitToTitle returns
    // without effect.
    if (m_normal && (!m_scale9 || getContentSize() == Size::ZERO)) {
        setContentSize(m_normal->getOriginalSize());
    } else {
        fitToTitle();
    }
}

void Button::loadTexturePressed(const std::string& name, TextureResType type)
{
    setFrame(m_pressed, name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type)
{
    setFrame(m_disabled, name, type);
}

SpriteFrame* Button::getShownFrame() const
{
    // Disabled is tested before pressed. Without a disabled picture the choice falls through, so a
    // highlighted button can still show the pressed one.
    if ((!isEnabled() || !isBright()) && m_disabled) {
        return m_disabled;
    }
    if (isHighlighted() && m_pressed) {
        return m_pressed;
    }
    return m_normal;
}

void Button::setScale9Enabled(bool enabled)
{
    m_scale9 = enabled;
    markDrawChanged();
    fitToTitle();
}

Label* Button::getTitleLabel()
{
    if (!m_title) {
        m_title = Label::createWithTTF("", m_titleFont, m_titleFontSize);
        m_title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        Node::addChild(m_title);
        const Size& size = getContentSize();
        m_title->setPosition(size.width / 2, size.height / 2);
    }
    return m_title;
}

void Button::fitToTitle()
{
    // The title sets the size only when no normal picture and no nine-slice does. The call goes
    // through Button::setContentSize, which recentres the label for the new size.
    if (!m_normal && !m_scale9 && m_title) {
        setContentSize(m_title->getContentSize());
    }
}

void Button::setTitleText(const std::string& text)
{
    getTitleLabel()->setString(text);
    fitToTitle();
}

std::string Button::getTitleText() const
{
    return m_title ? m_title->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontName)
{
    // Stored first, so that a label created by the next call already has this font; setFontFile
    // covers a label that existed before.
    m_titleFont = fontName;
    getTitleLabel()->setFontFile(fontName);
    fitToTitle();
}

std::string Button::getTitleFontName() const
{
    return m_titleFont;
}

void Button::setTitleFontSize(float size)
{
    m_titleFontSize = size;
    getTitleLabel()->setFontSize(size);
    fitToTitle();
}

float Button::getTitleFontSize() const
{
    return m_titleFontSize;
}

void Button::setTitleColor(const Color3B& color)
{
    getTitleLabel()->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const
{
    // Reads white without creating the label, which a const getter could not do.
    if (!m_title) {
        return Color3B::WHITE;
    }
    const Color4B& c = m_title->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

void Button::setContentSize(const Size& size)
{
    Widget::setContentSize(size);
    if (m_title) {
        m_title->setPosition(size.width / 2, size.height / 2);
    }
}

float Button::currentZoom() const
{
    return m_pressedActionEnabled && isHighlighted() ? 1 + m_zoomScale : 1;
}

void Button::onPressStateChanged()
{
    if (m_title) {
        // The label is anchored at its middle, so it grows about the button's centre just as the
        // picture does.
        m_title->setScale(currentZoom());
    }
}

Rect Button::getDrawnBounds(const AffineTransform& world) const
{
    const Size& size = getContentSize();
    // Never below 1: with a negative zoom scale the picture shrinks, but the bounds stay at the
    // full size. For a 100 by 40 button at zoom 1.1 the box starts at (-5, -2) and measures 110 by
    // 44.
    const float zoom = std::max(1.0f, currentZoom());
    return worldBox(
        world, Rect((1 - zoom) * size.width / 2, (1 - zoom) * size.height / 2, size.width * zoom, size.height * zoom));
}

void Button::draw(Renderer& renderer, const AffineTransform& world)
{
    const Size& size = getContentSize();
    const float zoom = currentZoom();
    // Grow about the middle.
    const Rect area((1 - zoom) * size.width / 2, (1 - zoom) * size.height / 2, size.width * zoom, size.height * zoom);
    drawPicture(renderer, world, getShownFrame(), area, m_scale9, m_capInsets, getDisplayedColor(),
                getDisplayedOpacity(), &m_pictureCache);
}

} // namespace engine
