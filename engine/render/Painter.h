#pragma once

#include "engine/core/Math.h"
#include "engine/render/PixelView.h"

#include <cstdint>
#include <memory>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

class Canvas;

// Composes into a canvas in its pixel space (x right, y down from the top-left corner) with
// pixman: transformed images, tints, fills, coverage masks, and a stack of clips and stencils.
//
// Sampling is bilinear; an unscaled, unturned picture is snapped to whole pixels and copied
// exactly. A picture scaled on the pixel axes covers the pixels whose centres lie inside it and
// repeats its own edge texels outward (clamp to edge), so it keeps its colour to its last pixel
// and a sheet frame never takes colour from beyond its rectangle; a turned picture reads
// transparent outside its edges, which smooths them.
// Clips: a clip whose corners line up with the pixel axes narrows the target's clip region.
// Pictures laid over by their runs go straight through any other (turned, skewed) clip's
// coverage (see QuadCoverage); the first drawing of another kind inside it moves the clip into
// an offscreen layer, composed back through the same coverage when popped. Every stencil draws
// into a layer. Layers nest.
class Painter {
public:
    explicit Painter(Canvas& canvas);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    Canvas& getCanvas() const { return m_canvas; }

    // Keeps everything this painter draws inside the union of boxes (before anything is drawn).
    void limitTo(const std::vector<PixelBox>& boxes);

    // pixels under toCanvas, as drawImage draws them. An unscaled, unturned picture at full
    // opacity whose runs pay is laid over by its runs instead, to the same pixels.
    void drawPixels(const PixelView& pixels, const AffineTransform& toCanvas, const Color3B& tint, uint8_t opacity);
    // source: premultiplied a8r8g8b8 of width x height pixels; toCanvas maps its pixel space
    // into the canvas. Drawn as source x tint, faded by opacity, over what is there.
    void drawImage(pixman_image_t* source, int width, int height, const AffineTransform& toCanvas, const Color3B& tint,
                   uint8_t opacity);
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
    // The canvas pixels drawImage covers with a width x height picture under toCanvas, before
    // any clip; false when none.
    static bool pictureBox(const AffineTransform& toCanvas, int width, int height, int& x0, int& y0, int& x1, int& y1);
    // The premultiplied pixels drawImage would lay over the box (x, y)-(x + width, y + height)
    // of a canvas with source under toCanvas, sampled the very same way, written as they are
    // into target (width x height).
    static bool resample(pixman_image_t* source, const AffineTransform& toCanvas, int x, int y, pixman_image_t* target,
                         int width, int height);

private:
    struct Layer;

    Layer& top() { return *m_layers.back(); }
    AffineTransform toLayer(const AffineTransform& toCanvas);
    // pixels times tint by their runs with their top-left corner on layer pixel (x, y).
    void drawByRuns(const PixelView& pixels, const Color3B& tint, int x, int y);
    bool layerBox(const Vec2* points, int count, int& x0, int& y0, int& x1, int& y1);
    void pushLayer(int x, int y, int width, int height, pixman_image_t* mask, int kind);
    // Moves a turned clip drawn straight into the top layer into a layer of its own, which
    // everything drawn from here on goes into until the clip is popped: for drawing that cannot
    // go through its coverage.
    void harden();
    void composeTop();

    Canvas& m_canvas;
    std::vector<std::unique_ptr<Layer>> m_layers;
    // Clips of the root layer that popClip leaves (the limit).
    std::size_t m_baseClips = 0;
};

} // namespace engine
