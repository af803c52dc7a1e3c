#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture;

// A named piece of a texture. rect is in texture pixels with its origin at the texture's
// top-left corner (y down). A frame trimmed of transparent borders keeps the size of the
// untrimmed picture (originalSize) and the offset of the trimmed piece's centre from the
// untrimmed centre, in pixels with y up, so that a sprite can place it where it was.
// Sheets are never rotated.
class SpriteFrame : public Ref {
public:
    // Autoreleased; the frame retains texture. Null for a null texture.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture* getTexture() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

private:
    friend class SpriteFrameCache;

    SpriteFrame(Texture* texture, const Rect& rect, const Vec2& offset, const Size& originalSize);

    Texture* m_texture;
    Rect m_rect;
    Vec2 m_offset;
    Size m_originalSize;
};

} // namespace engine
