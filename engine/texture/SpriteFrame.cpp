/*
 * Describes a rectangle of a texture and holds a reference to that texture for its whole life.
 */
#include "engine/texture/SpriteFrame.h"

#include "engine/texture/Texture.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect)
{
    // An untrimmed frame: no offset, and the original size is the rectangle's own.
    return create(texture, rect, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, const Vec2& offset, const Size& originalSize)
{
    // The constructor dereferences the texture, so null is refused beforehand.
    if (!texture) {
        return nullptr;
    }
    auto* frame = new SpriteFrame(texture, rect, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect, const Vec2& offset, const Size& originalSize)
    : m_texture(texture), m_rect(rect), m_offset(offset), m_originalSize(originalSize)
{
    // Balanced by the release in the destructor.
    m_texture->retain();
}

SpriteFrame::~SpriteFrame()
{
    m_texture->release();
}

} // namespace engine
