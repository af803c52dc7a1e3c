/*
 * Actions that change a sprite at a stroke: update writes the stored flip or frame to the target
 * whatever progress it is given, and leaves a target that is not a Sprite alone.
 */
#include "engine/render/SpriteActions.h"

#include "engine/render/Sprite.h"
#include "engine/texture/SpriteFrame.h"

namespace engine {

namespace {

template <class T>
T* autoreleased(T* action)
{
    action->autorelease();
    return action;
}

} // namespace

FlipX* FlipX::create(bool flipped)
{
    return autoreleased(new FlipX(flipped));
}

FlipX* FlipX::clone() const
{
    return create(m_flipped);
}

// Sets the opposite flag, not the one the sprite had before: the reverse of a flip to true always
// gives false.
FlipX* FlipX::reverse() const
{
    return create(!m_flipped);
}

void FlipX::update(float)
{
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) {
        sprite->setFlippedX(m_flipped);
    }
}

FlipY* FlipY::create(bool flipped)
{
    return autoreleased(new FlipY(flipped));
}

FlipY* FlipY::clone() const
{
    return create(m_flipped);
}

FlipY* FlipY::reverse() const
{
    return create(!m_flipped);
}

void FlipY::update(float)
{
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) {
        sprite->setFlippedY(m_flipped);
    }
}

SetSpriteFrame* SetSpriteFrame::create(SpriteFrame* frame)
{
    // Null is turned away here, so the constructor and destructor can use m_frame unchecked.
    return frame ? autoreleased(new SetSpriteFrame(frame)) : nullptr;
}

SetSpriteFrame::SetSpriteFrame(SpriteFrame* frame) : m_frame(frame)
{
    m_frame->retain();
}

SetSpriteFrame::~SetSpriteFrame()
{
    m_frame->release();
}

SetSpriteFrame* SetSpriteFrame::clone() const
{
    return create(m_frame);
}

SetSpriteFrame* SetSpriteFrame::reverse() const
{
    // The frame shown earlier is not recorded, so there is nothing to go back to; callers must
    // allow for null.
    return nullptr;
}

void SetSpriteFrame::update(float)
{
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) {
        sprite->setSpriteFrame(m_frame);
    }
}

} // namespace engine
