#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Label;
class SpriteFrame;

// A pressable widget with up to three pictures and a centred title. It takes touches from
// the start. Look: the disabled picture while disabled or not bright, the pressed picture
// while a touch is down on it, else the normal one; a missing state picture falls back to
// the normal one. Loading the normal picture sizes the button to it, except a nine-slice
// button that already has a size. Without a normal picture and without nine-slice the
// button takes the title's size.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;
    ~Button() override;

    // Empty names load nothing for that state (and clear it).
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    SpriteFrame* getNormalFrame() const { return m_normal; }
    SpriteFrame* getPressedFrame() const { return m_pressed; }
    SpriteFrame* getDisabledFrame() const { return m_disabled; }
    // The frame the button shows in its current state (null without pictures).
    SpriteFrame* getShownFrame() const;

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_scale9; }
    // One middle rectangle for the three pictures (see drawPicture).
    void setCapInsets(const Rect& insets)
    {
        m_capInsets = insets;
        markDrawChanged();
    }
    const Rect& getCapInsets() const { return m_capInsets; }

    // While on, the picture and the title grow by the zoom scale (default 0.1) while
    // pressed.
    void setPressedActionEnabled(bool enabled)
    {
        m_pressedActionEnabled = enabled;
        markDrawChanged();
    }
    bool isPressedActionEnabled() const { return m_pressedActionEnabled; }
    void setZoomScale(float scale)
    {
        m_zoomScale = scale;
        markDrawChanged();
    }
    float getZoomScale() const { return m_zoomScale; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    // Made on first use.
    Label* getTitleLabel();

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;
    Rect getDrawnBounds(const AffineTransform& world) const override;

protected:
    Button() = default;
    void onPressStateChanged() override;

private:
    void setFrame(SpriteFrame*& slot, const std::string& name, TextureResType type);
    void fitToTitle();
    float currentZoom() const;

    SpriteFrame* m_normal = nullptr;
    SpriteFrame* m_pressed = nullptr;
    SpriteFrame* m_disabled = nullptr;
    bool m_scale9 = false;
    Rect m_capInsets;
    PictureCache m_pictureCache;
    bool m_pressedActionEnabled = false;
    float m_zoomScale = 0.1f;
    Label* m_title = nullptr; // a child
    std::string m_titleFont;
    float m_titleFontSize = 14;
};

} // namespace engine
