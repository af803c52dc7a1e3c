/*
 * Shows one sprite frame, a piece of a texture that may be trimmed from a larger original, centred
 * on that original's box. Every change of picture ends in setSpriteFrame, which takes the
 * reference, gives a new stamp and drops what was known of the old pixels. Bounds, placement and
 * drawing share pictureQuad, so the tiles marked for a sprite match where it is drawn. Drawing
 * chooses between laying the pixels directly and using copies kept already tinted or resampled,
 * which are looked up by the stamp.
 */
#include "engine/render/Sprite.h"

#include "engine/platform/Log.h"
#include "engine/render/FramePixels.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"

#include <cmath>

namespace engine {

namespace {

// A sprite that failed to initialise has not been given to the autorelease pool yet, so it is
// deleted directly; one that succeeded belongs to the pool until someone retains it.
Sprite* finish(Sprite* sprite, bool ok)
{
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// Stamps start at 1 and are shared by all sprites, so no two settings of a frame have the same
// one. A frame's address would not do as a key, since a new frame may be allocated where a freed
// one was.
uint64_t nextFrameStamp()
{
    static uint64_t stamp = 0;
    return ++stamp;
}

Rect wholeTexture(Texture* texture)
{
    return Rect(0, 0, static_cast<float>(texture->getWidth()), static_cast<float>(texture->getHeight()));
}

} // namespace

Sprite* Sprite::create()
{
    auto* sprite = new Sprite();
    const bool ok = sprite->init();
    sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return finish(sprite, ok);
}

Sprite* Sprite::create(const std::string& file)
{
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) {
        ENGINE_LOG("render", "sprite picture %s not found", file.c_str());
        return nullptr;
    }
    return createWithTexture(texture);
}

Sprite* Sprite::createWithTexture(Texture* texture)
{
    return texture ? createWithTexture(texture, wholeTexture(texture)) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect)
{
    return texture ? createWithSpriteFrame(SpriteFrame::create(texture, rect)) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        return nullptr;
    }
    auto* sprite = new Sprite();
    return finish(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

Sprite::~Sprite()
{
    if (m_frame) {
        m_frame->release();
    }
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    // Null keeps the present picture, so a lookup by name that finds nothing changes nothing.
    if (!frame) {
        return;
    }
    // The new frame is retained before the old one is released: when both are the same object, the
    // reverse order could destroy it in between.
    frame->retain();
    if (m_frame) {
        m_frame->release();
    }
    m_frame = frame;
    m_frameStamp = nextFrameStamp();
    markDrawChanged();
    m_runsKnown = false;
    // The size is that of the untrimmed original, so frames trimmed differently keep the same box
    // and anchor.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name)
{
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture* texture)
{
    if (texture) {
        setSpriteFrame(SpriteFrame::create(texture, wholeTexture(texture)));
    }
}

void Sprite::setTexture(const std::string& file)
{
    setTexture(TextureCache::getInstance().addImage(file));
}

Texture* Sprite::getTexture() const
{
    return m_frame ? m_frame->getTexture() : nullptr;
}

void Sprite::setTextureRect(const Rect& rect)
{
    // A sprite without a frame has no texture to cut from and stays as it is.
    if (Texture* texture = getTexture()) {
        setSpriteFrame(SpriteFrame::create(texture, rect));
    }
}

const Rect& Sprite::getTextureRect() const
{
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const Rect none;
    return m_frame ? m_frame->getRect() : none;
}

void Sprite::setFlippedX(bool flipped)
{
    if (flipped != m_flippedX) {
        m_flippedX = flipped;
        markDrawChanged();
    }
}

void Sprite::setFlippedY(bool flipped)
{
    if (flipped != m_flippedY) {
        m_flippedY = flipped;
        markDrawChanged();
    }
}

// Reads m_frame without a check; callers first stop on empty pixels.
Rect Sprite::pictureQuad(const PixelView& pixels) const
{
    const Size& original = m_frame->getOriginalSize();
    Vec2 offset = m_frame->getOffset();
    if (m_flippedX) {
        offset.x = -offset.x;
    }
    if (m_flippedY) {
        offset.y = -offset.y;
    }
    const float w = static_cast<float>(pixels.width), h = static_cast<float>(pixels.height);
    // A 60 x 40 piece of a 100 x 80 original with offset (5, -10) lies at x = 20 + 5 = 25 and y =
    // 20 - 10 = 10. Flipped in x, the offset turns to -5 and the piece moves to x = 15, mirrored
    // within the original box.
    return Rect((original.width - w) / 2 + offset.x, (original.height - h) / 2 + offset.y, w, h);
}

Rect Sprite::getDrawnBounds(const AffineTransform& world) const
{
    const PixelView pixels = framePixels(m_frame);
    return pixels.empty() ? Rect() : worldBox(world, pictureQuad(pixels));
}

AffineTransform Sprite::getDrawnPlacement(const AffineTransform& world) const
{
    const PixelView pixels = framePixels(m_frame);
    if (pixels.empty()) {
        return world;
    }
    const AffineTransform toTarget = Renderer::getInstance().pixelsToTarget(
        pixels.width, pixels.height, world, pictureQuad(pixels), m_flippedX, m_flippedY);
    // For a whole-pixel shift the rounded target position is noted in place of the world
    // transform, so a tiny drift that ends on the same pixel does not count as a change. Scaled or
    // turned pictures keep the full transform, as any difference may alter their pixels.
    if (!Painter::isWholePixelShift(toTarget)) {
        return world;
    }
    return {1, 0, 0, 1, std::round(toTarget.tx), std::round(toTarget.ty)};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world)
{
    drawPicture(renderer, world, getDisplayedColor(), getDisplayedOpacity());
}

void Sprite::drawPicture(Renderer& renderer, const AffineTransform& world, const Color3B& tint, uint8_t opacity) const
{
    PixelView pixels = framePixels(m_frame);
    if (pixels.empty() || opacity == 0) {
        return;
    }
    // The runs depend on the frame alone, so they are fetched at the first visible drawing after a
    // change of frame and kept.
    if (!m_runsKnown) {
        m_runs = frameRuns(m_frame);
        m_runsKnown = true;
    }
    // Without runs the picture counts as not opaque, so it cannot take the place of the frame's
    // clear.
    pixels.opaque = m_runs && m_runs->isOpaque();
    pixels.runs = m_runs;
    // The trimmed piece sits at its offset from the middle of the original size.
    const Rect quad = pictureQuad(pixels);
    const AffineTransform toTarget =
        renderer.pixelsToTarget(pixels.width, pixels.height, world, quad, m_flippedX, m_flippedY);
    const bool onWholePixels = Painter::isWholePixelShift(toTarget);
    if (onWholePixels && opacity == 255 && m_runs && m_runs->pays()) {
        // Laid over by its runs, a tint that changes from one drawing to the next (a pulse) goes
        // on as the pixels are laid, rebuilding nothing; one that holds is copied from its
        // tinted copy, to the same pixels.
        const bool held = tint == Color3B::WHITE || m_tinted.holds(pixels, m_frameStamp, tint, 255);
        // A tint new to this sprite is laid directly the first time; if the next drawing has the
        // same one, it is steady and the tinted copy is built. A tint that differs at each drawing
        // never gets that far.
        const bool steady = held || tint == m_tintDrawn;
        m_tintDrawn = tint;
        if (!steady) {
            renderer.drawPixelsOnTarget(pixels, toTarget, tint, 255);
            return;
        }
        // The copy already carries the tint, so white and full opacity are passed to keep it from
        // being applied twice.
        renderer.drawPixelsOnTarget(m_tinted.get(pixels, m_frameStamp, tint, 255), toTarget, Color3B::WHITE, 255);
        return;
    }
    // A scaled or turned picture that holds still is resampled once. The tint goes on first,
    // as in the direct drawing, so that the kept copy and the direct drawing give the same
    // pixels.
    uint64_t tintedStamp = 0;
    // Here the opacity is worked into the copy along with the tint, so the drawings below add
    // neither. tintedStamp identifies this tinted result for the resampled copy made from it.
    const PixelView& tinted = m_tinted.get(pixels, m_frameStamp, tint, opacity, &tintedStamp);
    if (!onWholePixels) {
        // Null means there is no kept copy to use for this transform, and the tinted pixels are
        // then drawn directly below.
        if (const TransformedCopy::Placed* moved = m_transformed.get(tinted, tintedStamp, toTarget)) {
            renderer.drawPixelsAt(moved->pixels, moved->x, moved->y);
            return;
        }
    }
    renderer.drawPixelsOnTarget(tinted, toTarget, Color3B::WHITE, 255);
}

} // namespace engine
