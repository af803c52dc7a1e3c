#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

class Canvas;

// Composes into a canvas in its pixel space (x right, y down from the top-left corner) with
// pixman: transformed images, tints, fills, coverage masks, and a stack of clips and stencils.
//
// Sampling is bilinear (transparent outside the source), so rotated and scaled pictures get
// smooth edges; an unscaled, unturned picture is snapped to whole pixels and copied exactly.
// Clips: a clip whose corners line up with the pixel axes narrows the target's clip region;
// any other (rotated, skewed) clip and every stencil draws into an offscreen layer that is
// composed back through a coverage mask when popped. Layers nest.
class Painter {
public:
    explicit Painter(Canvas& canvas);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    Canvas& getCanvas() const { return m_canvas; }

    // source: premultiplied a8r8g8b8 of width x height pixels; toCanvas maps its pixel space
    // into the canvas. Drawn as source x tint, faded by opacity, over what is there.
    void drawImage(pixman_image_t* source, int width, int height, const AffineTransform& toCanvas,
                   const Color3B& tint, uint8_t opacity);
    // A convex polygon (canvas pixels) in a straight-alpha colour.
    void fillPolygon(const Vec2* points, int count, const Color4B& color);
    // coverage: an a8 image; the colour is laid on where it covers.
    void drawCoverage(pixman_image_t* coverage, int width, int height, const AffineTransform& toCanvas,
                      const Color4B& color);

    // Everything drawn until the matching popClip stays inside the convex quad (canvas pixels,
    // in order around it).
    void pushClip(const Vec2 (&corners)[4]);
    void popClip();

    // Stencil: draws after beginStencil make its shape; beginStencilContent ends the shape (a
    // pixel counts when its alpha is above threshold × 255, or above 0 when threshold >= 1;
    // inverted swaps inside and outside); draws until endStencil show only inside the shape.
    void beginStencil();
    void beginStencilContent(float alphaThreshold, bool inverted);
    void endStencil();

    std::size_t getDepth() const { return m_layers.size(); }

    // Whether drawImage takes a picture under this transform as a plain copy: no scale or
    // turn (a move that is not a whole number of pixels is rounded).
    static bool isWholePixelShift(const AffineTransform& toCanvas);
    // The premultiplied pixels drawImage would lay over the box (x, y)-(x + width, y + height)
    // of a canvas with source under toCanvas, sampled the very same way, written as they are
    // into target (width x height).
    static bool resample(pixman_image_t* source, const AffineTransform& toCanvas, int x, int y, pixman_image_t* target,
                         int width, int height);

private:
    struct Layer;

    Layer& top() { return *m_layers.back(); }
    AffineTransform toLayer(const AffineTransform& toCanvas);
    bool layerBox(const Vec2* points, int count, int& x0, int& y0, int& x1, int& y1);
    void pushLayer(int x, int y, int width, int height, pixman_image_t* mask, int kind);
    void composeTop();

    Canvas& m_canvas;
    std::vector<std::unique_ptr<Layer>> m_layers;
};

} // namespace engine
