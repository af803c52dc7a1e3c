#pragma once

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class SpriteFrame;

// A picture widget. Loading a picture sizes the widget to it, except a nine-slice widget that
// already has a size; the picture is drawn over the content size, stretched or nine-sliced.
class ImageView : public Widget {
public:
    // No picture; load one later.
    static ImageView* create();
    // A missing picture leaves an empty image view (logged).
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    ~ImageView() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    SpriteFrame* getPictureFrame() const { return m_frame; }
    const std::string& getTextureName() const { return m_textureName; }

    // Turning it on keeps the current size.
    void setScale9Enabled(bool enabled)
    {
        m_scale9 = enabled;
        markDrawChanged();
    }
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& insets)
    {
        m_capInsets = insets;
        markDrawChanged();
    }
    const Rect& getCapInsets() const { return m_capInsets; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    Rect getDrawnBounds(const AffineTransform& world) const override
    {
        return worldBox(world, Rect(Vec2::ZERO, getContentSize()));
    }

protected:
    ImageView() = default;

private:
    SpriteFrame* m_frame = nullptr;
    std::string m_textureName;
    bool m_scale9 = false;
    Rect m_capInsets;
    PictureCache m_pictureCache;
};

} // namespace engine
