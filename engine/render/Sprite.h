#pragma once

#include "engine/render/TintedCopy.h"
#include "engine/render/TransformedCopy.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture;

// A picture: a rectangle of a texture, usually through a sprite frame. Its content size is
// the frame's original (untrimmed) size, with a trimmed frame placed by its offset. Drawn
// tinted by the displayed colour and faded by the displayed opacity.
// create functions return null (and log) when the picture or frame is missing.
class Sprite : public Node {
public:
    // Draws nothing until it gets a texture or frame.
    static Sprite* create();
    // A file looked up through the search paths, loaded into the texture cache.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    // A null frame, or an unknown name (logged), leaves the sprite as it is.
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& name);
    // The frame shown (one is made for a sprite built from a texture).
    SpriteFrame* getSpriteFrame() const { return m_frame; }

    // The whole texture, sized to it.
    void setTexture(Texture* texture);
    void setTexture(const std::string& file);
    Texture* getTexture() const;
    // Pixels of the texture, origin at its top-left; the content size becomes the rect's.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    Rect getDrawnBounds(const AffineTransform& world) const override;
    // Unscaled and unturned, the picture lands on whole pixels.
    AffineTransform getDrawnPlacement(const AffineTransform& world) const override;
    // The picture over this sprite's content box in the node space of world, with the given
    // colour and opacity (for nodes that show a sprite as part of themselves).
    void drawPicture(Renderer& renderer, const AffineTransform& world, const Color3B& tint, uint8_t opacity) const;

protected:
    Sprite() = default;
    bool initWithSpriteFrame(SpriteFrame* frame);

private:
    // Where the frame's pixels lie in node space (a trimmed piece at its offset).
    Rect pictureQuad(const PixelView& pixels) const;

    SpriteFrame* m_frame = nullptr;
    // Changes with every frame set, so caches of the old picture are never taken for the new.
    uint64_t m_frameStamp = 0;
    // The frame's runs, looked up at its first drawing (they live with its texture).
    mutable bool m_runsKnown = false;
    mutable const AlphaRuns* m_runs = nullptr;
    mutable TransformedCopy m_transformed;
    mutable TintedCopy m_tinted;
    // The tint of the last drawing.
    mutable Color3B m_tintDrawn = Color3B::WHITE;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

} // namespace engine
