/*
 * Draws pictures, polygons and coverage masks into a stack of pixman images whose bottom entry is
 * the canvas's own. A drawing call maps canvas coordinates into the top layer's pixels, cuts its
 * box to that layer's bounds, records the box as drawn and composites there. Axis-aligned clips
 * become regions on the layer; a turned clip starts as a box region with a coverage beside it and
 * becomes a layer of its own once a drawing cannot use that coverage. Closing a layer lays its
 * drawn box over the layer below through its mask. Clips and stencils close in the reverse order
 * of opening, and the destructor composes whatever is still open.
 */
#include "engine/render/Painter.h"

#include "engine/render/Canvas.h"
#include "engine/render/OverByRuns.h"
#include "engine/render/QuadCoverage.h"
#include "engine/texture/AlphaRuns.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Decides how a layer is closed: CLIP is composed through its shape's coverage, STENCIL_CONTENT
// through its mask, and STENCIL_SHAPE is dropped. beginStencilContent turns a STENCIL_SHAPE layer
// into STENCIL_CONTENT in place.
enum LayerKind { ROOT, CLIP, STENCIL_SHAPE, STENCIL_CONTENT };

pixman_color_t pixmanColor(uint32_t premultiplied)
{
    // Pixman wants 16-bit channels. Multiplying by 257 repeats the byte, so 0xff becomes 0xffff
    // and 0x80 becomes 0x8080, and full opacity stays exactly full.
    auto channel = [premultiplied](int shift) {
        return static_cast<uint16_t>(((premultiplied >> shift) & 0xff) * 257);
    };
    return {channel(16), channel(8), channel(0), channel(24)};
}

// A solid image that lives for one composite.
struct Solid {
    explicit Solid(const pixman_color_t& color) : image(pixman_image_create_solid_fill(&color)) {}
    ~Solid() { pixman_image_unref(image); }
    // A copy would release the same image twice.
    Solid(const Solid&) = delete;
    Solid& operator=(const Solid&) = delete;
    pixman_image_t* image;
};

// Compares exactly, with no tolerance. That works for transforms that went through snapped(),
// which writes exact ones, zeros and rounded offsets.
bool isIntegerShift(const AffineTransform& t)
{
    return t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1 && t.tx == std::round(t.tx) && t.ty == std::round(t.ty);
}

// An unscaled, unturned picture lands on whole pixels: a plain copy instead of a resampling
// that would blur it (and cost ten times as much).
AffineTransform snapped(AffineTransform t)
{
    // The offsets round to the nearest whole pixel, halves away from zero: a tx of 10.4 becomes
    // 10, 10.5 becomes 11.
    if (Painter::isWholePixelShift(t)) {
        t = {1, 0, 0, 1, std::round(t.tx), std::round(t.ty)};
    }
    return t;
}

// Whether t keeps a picture's edges on the pixel axes (scaled, flipped, a quarter turn).
bool keepsAxes(const AffineTransform& t)
{
    // The tolerance is needed because the cosine of a quarter turn comes out in floats as a tiny
    // number rather than zero.
    constexpr float eps = 1e-4f;
    return (std::fabs(t.b) < eps && std::fabs(t.c) < eps) || (std::fabs(t.a) < eps && std::fabs(t.d) < eps);
}

// The edges of the target pixels a w x h picture under t is drawn on (see Painter), unrounded
// pixel coordinates in minX..maxY order.
void pictureEdges(const AffineTransform& t, int w, int h, float (&edges)[4])
{
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // All four corners are mapped, since a flip or a turn can make any of them the smallest or
    // largest.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({fw, 0}), t.apply({fw, fh}), t.apply({0, fh})};
    const Bounds b = boundsOf(corners, 4);
    // Worked through: an edge at 0.4 gives ceil(-0.1) = 0, so pixel 0 (centre 0.5) is in; at 0.6
    // it gives 1. A centre exactly on the low edge counts and one on the high edge does not, so
    // two pictures sharing an edge do not share a pixel.
    if (keepsAxes(t)) {
        // The pixels whose centres lie inside: clamped sampling must not reach past the edge.
        edges[0] = std::ceil(b.minX - 0.5f);
        edges[1] = std::ceil(b.minY - 0.5f);
        edges[2] = std::ceil(b.maxX - 0.5f);
        edges[3] = std::ceil(b.maxY - 0.5f);
        return;
    }
    // A turned picture is rounded outward instead, so that the partly covered pixels along its
    // edges get their share of colour.
    edges[0] = std::floor(b.minX);
    edges[1] = std::floor(b.minY);
    edges[2] = std::ceil(b.maxX);
    edges[3] = std::ceil(b.maxY);
}

// Sets the sampling of src so that destination pixel (x, y) reads source point
// inverse(t)(x + 0.5, y + 0.5); returns the source offset to pass with a destination box at
// (x0, y0). A picture on the pixel axes repeats its edge texels outward (clamp to edge), a
// turned one, or a coverage mask (edges), reads transparent there.
bool placeSource(pixman_image_t* src, const AffineTransform& t, int x0, int y0, int& srcX, int& srcY, bool clampEdges)
{
    // Repeat, transform and filter are stored in src and stay there after the call, so both
    // successful paths set all three rather than rely on what an earlier draw left.
    pixman_image_set_repeat(src, clampEdges && keepsAxes(t) ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
    if (isIntegerShift(t)) {
        pixman_image_set_transform(src, nullptr);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        // With no transform the offset is a plain difference: for tx = 5 and a box starting at x0
        // = 8, column 8 of the target reads column 3 of the source.
        srcX = x0 - static_cast<int>(t.tx);
        srcY = y0 - static_cast<int>(t.ty);
        return true;
    }
    pixman_f_transform forward;
    pixman_f_transform_init_identity(&forward);
    // Pixman's rows are the x and y equations, so a, c and tx go in the first row and b, d and ty
    // in the second.
    forward.m[0][0] = t.a;
    forward.m[0][1] = t.c;
    forward.m[0][2] = t.tx;
    forward.m[1][0] = t.b;
    forward.m[1][1] = t.d;
    forward.m[1][2] = t.ty;
    pixman_f_transform inverse;
    pixman_transform fixed;
    // Fails for a transform with no inverse, such as a zero scale, and for an inverse too large
    // for pixman's 16.16 fixed point: a scale of 0.00001 would need 100000. The callers then draw
    // nothing.
    if (!pixman_f_transform_invert(&inverse, &forward) || !pixman_transform_from_pixman_f_transform(&fixed, &inverse)) {
        return false;
    }
    pixman_image_set_transform(src, &fixed);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Pixman runs source coordinates through the transform, which maps from the target, so the
    // target position itself is passed.
    srcX = x0;
    srcY = y0;
    return true;
}

pixman_point_fixed_t fixedPoint(const Vec2& p)
{
    return {pixman_double_to_fixed(p.x), pixman_double_to_fixed(p.y)};
}

// Triangle fan of a convex polygon.
std::vector<pixman_triangle_t> fan(const Vec2* points, int count)
{
    // Four points give the triangles (0, 1, 2) and (0, 2, 3); fewer than three give none. A
    // polygon that is not convex would be filled outside its outline.
    std::vector<pixman_triangle_t> tris;
    for (int i = 1; i + 1 < count; ++i) {
        tris.push_back({fixedPoint(points[0]), fixedPoint(points[i]), fixedPoint(points[i + 1])});
    }
    return tris;
}

bool isAxisAligned(const Vec2 (&q)[4])
{
    // Distances are in pixels. The two alternatives cover a quad whose first edge is horizontal
    // and one whose first edge is vertical; either direction around it passes.
    constexpr float eps = 1e-3f;
    auto same = [](float a, float b) { return std::fabs(a - b) < eps; };
    return (same(q[0].y, q[1].y) && same(q[1].x, q[2].x) && same(q[2].y, q[3].y) && same(q[3].x, q[0].x)) ||
           (same(q[0].x, q[1].x) && same(q[1].y, q[2].y) && same(q[2].x, q[3].x) && same(q[3].y, q[0].y));
}

} // namespace

// One drawing surface with its clip stack. Coordinates inside it are canvas coordinates less (x,
// y), both whole numbers, so moving between layers does not change how a picture falls on the
// pixels.
struct Painter::Layer {
    pixman_image_t* image = nullptr;
    // False for the root, whose image belongs to the canvas and must outlive this layer.
    bool owned = false;
    int x = 0, y = 0, width = 0, height = 0; // extent in canvas pixels
    pixman_image_t* mask = nullptr;          // composed through when popped
    int kind = ROOT;
    // Each region is already cut by the one before it, so clips.back() alone is the clip in force.
    // These are plain C structs: whoever removes one must call pixman_region32_fini on it.
    std::vector<pixman_region32_t> clips; // narrowing region clips, innermost last
    // A turned clip drawn straight into this layer: pictures laid over by runs go through its
    // coverage; any other drawing first moves it into a layer of its own (see Painter::harden).
    // It was pushed as clips[softDepth - 1], the region of its box.
    std::unique_ptr<QuadCoverage> soft;
    // A count rather than an index, and meaningful just while soft is set.
    std::size_t softDepth = 0;
    // A clip layer's quad in its own pixels: its mask is made when it is composed back.
    std::unique_ptr<QuadCoverage> shape;
    // The box drawn into so far (empty when x0 >= x1): the rest is still transparent, so
    // composing the layer back covers only this.
    int drawnX0 = 0, drawnY0 = 0, drawnX1 = 0, drawnY1 = 0;

    void markDrawn(int x0, int y0, int x1, int y1)
    {
        if (x1 <= x0 || y1 <= y0) {
            return;
        }
        // The first box replaces the empty one instead of being merged with it, as the zeros would
        // stretch the union to the layer's corner. Boxes 40..50 and then 10..20 give 10..50.
        if (drawnX1 <= drawnX0 || drawnY1 <= drawnY0) {
            drawnX0 = x0;
            drawnY0 = y0;
            drawnX1 = x1;
            drawnY1 = y1;
            return;
        }
        drawnX0 = std::min(drawnX0, x0);
        drawnY0 = std::min(drawnY0, y0);
        drawnX1 = std::max(drawnX1, x1);
        drawnY1 = std::max(drawnY1, y1);
    }

    ~Layer()
    {
        for (pixman_region32_t& r : clips) {
            pixman_region32_fini(&r);
        }
        if (owned) {
            pixman_image_set_clip_region32(image, nullptr);
            pixman_image_unref(image);
        }
        if (mask) {
            pixman_image_unref(mask);
        }
    }

    // The box drawing may reach, in layer pixels.
    void bounds(int& x0, int& y0, int& x1, int& y1) const
    {
        x0 = 0;
        y0 = 0;
        x1 = width;
        y1 = height;
        if (!clips.empty()) {
            // These are the extents of the region, which may consist of several rectangles.
            // Pixman's own clipping, or the loop in drawByRuns, cuts to the exact shape.
            const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(&clips.back()));
            x0 = std::max(x0, e->x1);
            y0 = std::max(y0, e->y1);
            x1 = std::min(x1, e->x2);
            y1 = std::min(y1, e->y2);
        }
    }
};

// Looks at the scale and turn alone. The offset may be fractional, because snapped() rounds it.
bool Painter::isWholePixelShift(const AffineTransform& t)
{
    constexpr float eps = 1e-4f;
    return std::fabs(t.a - 1) < eps && std::fabs(t.d - 1) < eps && std::fabs(t.b) < eps && std::fabs(t.c) < eps;
}

bool Painter::pictureBox(const AffineTransform& toCanvas, int width, int height, int& x0, int& y0, int& x1, int& y1)
{
    float edges[4];
    pictureEdges(snapped(toCanvas), width, height, edges);
    // Up to 2^24 a float holds every whole number; clamping there also keeps the conversion to int
    // defined for far-off pictures.
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -16777216.0f, 16777216.0f)); };
    x0 = whole(edges[0]);
    y0 = whole(edges[1]);
    x1 = whole(edges[2]);
    y1 = whole(edges[3]);
    return x1 > x0 && y1 > y0;
}

bool Painter::resample(pixman_image_t* source, const AffineTransform& toTarget, int x, int y, pixman_image_t* target,
                       int width, int height)
{
    int srcX, srcY;
    if (!placeSource(source, snapped(toTarget), x, y, srcX, srcY, true)) {
        return false;
    }
    // SRC replaces the target's pixels, transparent ones included, instead of blending. x and y
    // shift just the sampling: the target's pixel (0, 0) receives what canvas pixel (x, y) would.
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, srcX, srcY, 0, 0, 0, 0, width, height);
    return true;
}

Painter::Painter(Canvas& canvas) : m_canvas(canvas)
{
    auto root = std::make_unique<Layer>();
    root->image = canvas.getImage();
    root->width = canvas.getWidth();
    root->height = canvas.getHeight();
    m_layers.push_back(std::move(root));
}

Painter::~Painter()
{
    // Open layers are folded down from the top so that their drawings reach the canvas; the root
    // has nothing beneath it and stays.
    while (m_layers.size() > 1) {
        composeTop();
    }
    Layer& root = top();
    // The clip region is a property of the canvas's image and would otherwise go on cutting
    // whatever is drawn into it next.
    pixman_image_set_clip_region32(root.image, nullptr);
}

AffineTransform Painter::toLayer(const AffineTransform& toCanvas)
{
    AffineTransform t = toCanvas;
    t.tx -= static_cast<float>(top().x);
    t.ty -= static_cast<float>(top().y);
    return t;
}

// Takes points in layer pixels and returns their box, rounded outward and cut to what may be
// drawn; false when nothing is left. With bounds 0..100, points at -50..-20 clamp to 0..0, which
// is empty.
bool Painter::layerBox(const Vec2* points, int count, int& x0, int& y0, int& x1, int& y1)
{
    const Bounds b = boundsOf(points, count);
    int bx0, by0, bx1, by1;
    top().bounds(bx0, by0, bx1, by1);
    // Far-off coordinates are clamped before the conversion to int.
    auto clampTo = [](float v, int lo, int hi) { return static_cast<int>(std::clamp(v, float(lo), float(hi))); };
    x0 = clampTo(std::floor(b.minX), bx0, bx1);
    y0 = clampTo(std::floor(b.minY), by0, by1);
    x1 = clampTo(std::ceil(b.maxX), bx0, bx1);
    y1 = clampTo(std::ceil(b.maxY), by0, by1);
    return x1 > x0 && y1 > y0;
}

void Painter::drawPixels(const PixelView& pixels, const AffineTransform& toCanvas, const Color3B& tint, uint8_t opacity)
{
    if (pixels.empty() || opacity == 0) {
        return;
    }
    const AffineTransform t = snapped(toLayer(toCanvas));
    // The run path writes a8r8g8b8 words directly, so an a8 stencil shape takes the general one.
    // It does not call harden(), as overByRuns can apply a turned clip's coverage itself.
    if (pixels.runs && pixels.runs->pays() && isIntegerShift(t) && opacity == 255 &&
        pixman_image_get_format(top().image) == PIXMAN_a8r8g8b8) {
        drawByRuns(pixels, tint, static_cast<int>(t.tx), static_cast<int>(t.ty));
        return;
    }
    // The image borrows the caller's pixels without copying them and is released before returning.
    // For opaque pictures the x8 format makes pixman take alpha as full whatever the top byte
    // holds.
    pixman_image_t* source =
        pixman_image_create_bits(pixels.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, pixels.width, pixels.height,
                                 const_cast<uint32_t*>(pixels.pixels), pixels.stride);
    // toCanvas is passed rather than t: drawImage may push a layer with another origin in
    // harden(), and t would then be off by the difference.
    drawImage(source, pixels.width, pixels.height, toCanvas, tint, opacity);
    pixman_image_unref(source);
}

void Painter::drawByRuns(const PixelView& pixels, const Color3B& tint, int x, int y)
{
    Layer& layer = top();
    int bx0, by0, bx1, by1;
    layer.bounds(bx0, by0, bx1, by1);
    const PixelBox box{std::max(bx0, x), std::max(by0, y), std::min(bx1, x + pixels.width),
                       std::min(by1, y + pixels.height)};
    if (box.x0 >= box.x1 || box.y0 >= box.y1) {
        return;
    }
    layer.markDrawn(box.x0, box.y0, box.x1, box.y1);
    // Writing through the data pointer bypasses pixman's clip region, so the clip has to be
    // applied by hand below.
    uint32_t* target = pixman_image_get_data(layer.image);
    const int stride = pixman_image_get_stride(layer.image);
    if (layer.clips.empty()) {
        overByRuns(pixels, tint, x, y, target, stride, box);
        return;
    }
    // Stays in force for axis-aligned clips pushed inside the turned one: the rectangles then come
    // from the inner clip and the coverage from the outer.
    const QuadCoverage* soft = layer.soft.get();
    int count = 0;
    // The rectangles of a region do not overlap, so laying the picture once per rectangle blends
    // no pixel twice.
    const pixman_box32_t* rects = pixman_region32_rectangles(&layer.clips.back(), &count);
    // The region's rectangles come in bands from the top.
    for (int i = 0; i < count && rects[i].y1 < box.y1; ++i) {
        const pixman_box32_t& r = rects[i];
        if (r.y2 > box.y0 && r.x2 > box.x0 && r.x1 < box.x1) {
            overByRuns(pixels, tint, x, y, target, stride,
                       {std::max(r.x1, box.x0), std::max(r.y1, box.y0), std::min(r.x2, box.x1), std::min(r.y2, box.y1)},
                       soft);
        }
    }
}

void Painter::drawImage(pixman_image_t* source, int width, int height, const AffineTransform& toCanvas,
                        const Color3B& tint, uint8_t opacity)
{
    if (!source || opacity == 0 || width <= 0 || height <= 0) {
        return;
    }
    // Must come before toLayer and layerBox, since it can change which layer is on top and with it
    // the origin and bounds they use.
    harden();
    const AffineTransform t = snapped(toLayer(toCanvas));
    float edges[4];
    pictureEdges(t, width, height, edges);
    // The edges are whole numbers already, so two opposite corners describe the box and the
    // rounding in layerBox leaves them alone.
    const Vec2 corners[2] = {{edges[0], edges[1]}, {edges[2], edges[3]}};
    int x0, y0, x1, y1;
    int srcX, srcY;
    if (!layerBox(corners, 2, x0, y0, x1, y1) || !placeSource(source, t, x0, y0, srcX, srcY, true)) {
        return;
    }
    pixman_image_t* dst = top().image;
    // composeTop copies back just the recorded box, so a drawing left out here would be lost when
    // the layer closes.
    top().markDrawn(x0, y0, x1, y1);
    const int bw = x1 - x0, bh = y1 - y0;
    if (tint == Color3B::WHITE) {
        if (opacity == 255) {
            pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, dst, srcX, srcY, 0, 0, x0, y0, bw, bh);
        } else {
            // As a plain mask just its alpha counts: the source's colour and alpha are both scaled
            // by opacity / 255.
            Solid fade(pixmanColor(premultiply({0, 0, 0, opacity})));
            pixman_image_composite32(PIXMAN_OP_OVER, source, fade.image, dst, srcX, srcY, 0, 0, x0, y0, bw, bh);
        }
        return;
    }
    // Over with a tinted source: d = d × (1 − sa·o) + s × tint · o. Pixman's component-alpha
    // OVER would scale d by each tinted channel instead of the alpha, so it is done in two steps.
    Solid fade(pixmanColor(static_cast<uint32_t>(opacity) << 24));
    // First step, d × (1 − sa·o). It has to precede the ADD, or the newly laid colour would be
    // dimmed too.
    pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, source, fade.image, dst, srcX, srcY, 0, 0, x0, y0, bw, bh);
    // Multiplies two bytes with rounding, then widens to 16 bits. A channel of 128 at opacity 128
    // gives (16384 + 127) / 255 = 64, then 64 × 257 = 16448.
    auto scaled = [opacity](uint8_t c) { return static_cast<uint16_t>((c * opacity + 127) / 255 * 257); };
    const pixman_color_t tintColor{scaled(tint.r), scaled(tint.g), scaled(tint.b),
                                   static_cast<uint16_t>(opacity * 257)};
    Solid tintMask(tintColor);
    // Makes each mask channel scale its own source channel. Without it the mask's alpha would
    // scale all of them and the tint would have no effect.
    pixman_image_set_component_alpha(tintMask.image, 1);
    pixman_image_composite32(PIXMAN_OP_ADD, source, tintMask.image, dst, srcX, srcY, 0, 0, x0, y0, bw, bh);
}

void Painter::fillPolygon(const Vec2* points, int count, const Color4B& color)
{
    if (count < 3 || color.a == 0) {
        return;
    }
    harden();
    std::vector<Vec2> local(points, points + count);
    for (Vec2& p : local) {
        p.x -= static_cast<float>(top().x);
        p.y -= static_cast<float>(top().y);
    }
    Solid paint(pixmanColor(premultiply(color)));
    if (count == 4) {
        const Vec2(&q)[4] = *reinterpret_cast<const Vec2(*)[4]>(local.data());
        // A rectangle on whole pixels needs no smoothed edges and is filled directly. The test is
        // exact, because an edge at 10.5 must give its pixels half coverage through the triangles.
        const bool whole = std::all_of(local.begin(), local.end(),
                                       [](const Vec2& p) { return p.x == std::round(p.x) && p.y == std::round(p.y); });
        if (whole && isAxisAligned(q)) {
            int x0, y0, x1, y1;
            if (layerBox(local.data(), 4, x0, y0, x1, y1)) {
                top().markDrawn(x0, y0, x1, y1);
                pixman_image_composite32(PIXMAN_OP_OVER, paint.image, nullptr, top().image, 0, 0, 0, 0, x0, y0, x1 - x0,
                                         y1 - y0);
            }
            return;
        }
    }
    int x0, y0, x1, y1;
    if (!layerBox(local.data(), count, x0, y0, x1, y1)) {
        return;
    }
    top().markDrawn(x0, y0, x1, y1);
    const std::vector<pixman_triangle_t> tris = fan(local.data(), count);
    // The a8 mask gives smoothed edges. The points are already in the layer's pixels, so the
    // offsets are zero.
    pixman_composite_triangles(PIXMAN_OP_OVER, paint.image, top().image, PIXMAN_a8, 0, 0, 0, 0,
                               static_cast<int>(tris.size()), tris.data());
}

void Painter::drawCoverage(pixman_image_t* coverage, int width, int height, const AffineTransform& toCanvas,
                           const Color4B& color)
{
    if (!coverage || color.a == 0 || width <= 0 || height <= 0) {
        return;
    }
    harden();
    const AffineTransform t = snapped(toLayer(toCanvas));
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The box is taken from the corners and rounded outward even when the mask is on the pixel
    // axes: coverage reads transparent past its edges, so the extra pixels stay untouched.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({w, 0}), t.apply({w, h}), t.apply({0, h})};
    int x0, y0, x1, y1;
    int maskX, maskY;
    if (!layerBox(corners, 4, x0, y0, x1, y1) || !placeSource(coverage, t, x0, y0, maskX, maskY, false)) {
        return;
    }
    Solid paint(pixmanColor(premultiply(color)));
    top().markDrawn(x0, y0, x1, y1);
    pixman_image_composite32(PIXMAN_OP_OVER, paint.image, coverage, top().image, 0, 0, maskX, maskY, x0, y0, x1 - x0,
                             y1 - y0);
}

void Painter::pushLayer(int x, int y, int width, int height, pixman_image_t* mask, int kind)
{
    auto layer = std::make_unique<Layer>();
    layer->x = x;
    layer->y = y;
    layer->width = width;
    layer->height = height;
    // Pixman allocates and clears the bits when given none, so a layer starts transparent. An
    // empty box still gets a 1 x 1 image, but its recorded size stays zero and bounds() lets
    // nothing in.
    layer->image = pixman_image_create_bits(kind == STENCIL_SHAPE ? PIXMAN_a8 : PIXMAN_a8r8g8b8, std::max(1, width),
                                            std::max(1, height), nullptr, 0);
    layer->owned = true;
    // The layer takes over the mask's reference and releases it in its destructor.
    layer->mask = mask;
    layer->kind = kind;
    m_layers.push_back(std::move(layer));
}

void Painter::pushClip(const Vec2 (&corners)[4])
{
    Vec2 local[4];
    for (int i = 0; i < 4; ++i) {
        local[i] = {corners[i].x - static_cast<float>(top().x), corners[i].y - static_cast<float>(top().y)};
    }
    const bool axisAligned = isAxisAligned(local);
    if (!axisAligned) {
        // A layer takes one turned clip straight at a time: one already there moves out first.
        harden();
    }
    Layer& layer = top();
    int x0, y0, x1, y1;
    const bool any = layerBox(local, 4, x0, y0, x1, y1);
    // An empty clip is pushed all the same: it hides what is drawn inside it and leaves popClip
    // something to remove.
    if (!any) {
        x0 = y0 = x1 = y1 = 0;
    }
    if (axisAligned) {
        // Round the edges to whole pixels: a pixel is inside when its centre is.
        const Bounds b = boundsOf(local, 4);
        int bx0, by0, bx1, by1;
        layer.bounds(bx0, by0, bx1, by1);
        auto clampTo = [](float v, int lo, int hi) { return static_cast<int>(std::clamp(v, float(lo), float(hi))); };
        // An edge at 10.4 rounds to 10 and keeps pixel 10, whose centre is 10.5; an edge at 10.6
        // rounds to 11 and drops it.
        x0 = clampTo(std::round(b.minX), bx0, bx1);
        x1 = clampTo(std::round(b.maxX), bx0, bx1);
        y0 = clampTo(std::round(b.minY), by0, by1);
        y1 = clampTo(std::round(b.maxY), by0, by1);
    }
    // A turned clip on an a8 layer skips the coverage stage, because nothing is laid by runs
    // there, and gets its layer at once.
    if (axisAligned || pixman_image_get_format(layer.image) == PIXMAN_a8r8g8b8) {
        pixman_region32_t region;
        pixman_region32_init_rect(&region, x0, y0, static_cast<unsigned>(std::max(0, x1 - x0)),
                                  static_cast<unsigned>(std::max(0, y1 - y0)));
        if (!layer.clips.empty()) {
            pixman_region32_intersect(&region, &region, &layer.clips.back());
        }
        layer.clips.push_back(region);
        // Pixman copies the region into the image, so the vector may grow or drop its entries
        // afterwards.
        pixman_image_set_clip_region32(layer.image, &layer.clips.back());
        if (!axisAligned) {
            layer.soft = std::make_unique<QuadCoverage>(local);
            layer.softDepth = layer.clips.size();
        }
        return;
    }
    Vec2 inLayer[4];
    for (int i = 0; i < 4; ++i) {
        inLayer[i] = {local[i].x - static_cast<float>(x0), local[i].y - static_cast<float>(y0)};
    }
    pushLayer(layer.x + x0, layer.y + y0, x1 - x0, y1 - y0, nullptr, CLIP);
    top().shape = std::make_unique<QuadCoverage>(inLayer);
}

void Painter::harden()
{
    Layer& layer = top();
    if (!layer.soft) {
        return;
    }
    // The clip's box, and the clips pushed inside it, move into the new layer's pixels.
    const std::size_t first = layer.softDepth - 1;
    // Copied by value, because the region it comes from is freed further down.
    const pixman_box32_t box = *pixman_region32_extents(&layer.clips[first]);
    const int x0 = box.x1, y0 = box.y1, w = std::max(0, box.x2 - box.x1), h = std::max(0, box.y2 - box.y1);
    Vec2 inLayer[4];
    for (int i = 0; i < 4; ++i) {
        inLayer[i] = {layer.soft->corners()[i].x - static_cast<float>(x0),
                      layer.soft->corners()[i].y - static_cast<float>(y0)};
    }
    std::vector<pixman_region32_t> inner;
    for (std::size_t i = first + 1; i < layer.clips.size(); ++i) {
        pixman_region32_t moved;
        pixman_region32_init(&moved);
        pixman_region32_copy(&moved, &layer.clips[i]);
        pixman_region32_translate(&moved, -x0, -y0);
        // The vector now owns the region's memory, so moved is not finalised here.
        inner.push_back(moved);
    }
    while (layer.clips.size() > first) {
        pixman_region32_fini(&layer.clips.back());
        layer.clips.pop_back();
    }
    pixman_image_set_clip_region32(layer.image, layer.clips.empty() ? nullptr : &layer.clips.back());
    layer.soft.reset();
    // The reference to the old layer survives the push, as the stack holds pointers and growing it
    // does not move the layers.
    pushLayer(layer.x + x0, layer.y + y0, w, h, nullptr, CLIP);
    Layer& moved = top();
    moved.shape = std::make_unique<QuadCoverage>(inLayer);
    moved.clips = std::move(inner);
    if (!moved.clips.empty()) {
        pixman_image_set_clip_region32(moved.image, &moved.clips.back());
    }
}

void Painter::limitTo(const std::vector<PixelBox>& boxes)
{
    Layer& root = *m_layers.front();
    std::vector<pixman_box32_t> rects;
    rects.reserve(boxes.size());
    for (const PixelBox& b : boxes) {
        rects.push_back({b.x0, b.y0, b.x1, b.y1});
    }
    // The boxes may overlap or come in any order, since pixman builds their union. An empty list
    // gives an empty region, and then nothing shows.
    pixman_region32_t region;
    pixman_region32_init_rects(&region, rects.data(), static_cast<int>(rects.size()));
    if (!root.clips.empty()) {
        pixman_region32_intersect(&region, &region, &root.clips.back());
    }
    root.clips.push_back(region);
    pixman_image_set_clip_region32(root.image, &root.clips.back());
    // Everything on the root's stack at this moment becomes permanent for popClip.
    m_baseClips = root.clips.size();
}

void Painter::popClip()
{
    Layer& layer = top();
    if (m_layers.size() == 1 && layer.clips.size() <= m_baseClips) {
        return;
    }
    // Regions inside a layer are newer than the layer itself, so they go first; a later call finds
    // the stack empty and closes the CLIP layer.
    if (!layer.clips.empty()) {
        pixman_region32_fini(&layer.clips.back());
        layer.clips.pop_back();
        pixman_image_set_clip_region32(layer.image, layer.clips.empty() ? nullptr : &layer.clips.back());
        // With softDepth 2, going from three clips to two keeps the coverage, and going from two
        // to one drops it along with its region.
        if (layer.soft && layer.clips.size() < layer.softDepth) {
            layer.soft.reset();
        }
        return;
    }
    if (layer.kind == CLIP) {
        composeTop();
    }
}

// harden() comes first because the finished stencil is composited by pixman, which would know a
// turned clip just by its box. A layer with another above it therefore holds no soft clip.
void Painter::beginStencil()
{
    harden();
    Layer& layer = top();
    int x0, y0, x1, y1;
    layer.bounds(x0, y0, x1, y1);
    pushLayer(layer.x + x0, layer.y + y0, std::max(0, x1 - x0), std::max(0, y1 - y0), nullptr, STENCIL_SHAPE);
}

void Painter::beginStencilContent(float alphaThreshold, bool inverted)
{
    Layer& layer = top();
    if (layer.kind != STENCIL_SHAPE) {
        return;
    }
    // A pixel must exceed the cutoff: a threshold of 0.5 gives floor(127.5) = 127, so alpha 128
    // counts and 127 does not. Negative thresholds act as 0.
    const int cutoff = alphaThreshold >= 1 ? 0 : static_cast<int>(std::floor(std::max(0.0f, alphaThreshold) * 255));
    uint8_t* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(layer.image));
    const int stride = pixman_image_get_stride(layer.image);
    const uint8_t inside = inverted ? 0 : 255, outside = inverted ? 255 : 0;
    for (int y = 0; y < pixman_image_get_height(layer.image); ++y) {
        uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < pixman_image_get_width(layer.image); ++x) {
            row[x] = row[x] > cutoff ? inside : outside;
        }
    }
    // The shape's image becomes the mask along with its ownership. The content image has the same
    // size, so both are read at the same coordinates.
    layer.mask = layer.image;
    layer.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, pixman_image_get_width(layer.mask),
                                           pixman_image_get_height(layer.mask), nullptr, 0);
    layer.kind = STENCIL_CONTENT;
    // The shape's box says nothing about the content, which starts out transparent.
    layer.drawnX0 = layer.drawnY0 = layer.drawnX1 = layer.drawnY1 = 0;
}

void Painter::endStencil()
{
    if (top().kind == STENCIL_SHAPE) {
        // No content was begun: nothing shows.
        m_layers.pop_back();
        return;
    }
    if (top().kind == STENCIL_CONTENT) {
        composeTop();
    }
}

void Painter::composeTop()
{
    // Taken off the stack first, so that top() is the layer beneath; its images are freed on
    // return.
    std::unique_ptr<Layer> layer = std::move(m_layers.back());
    m_layers.pop_back();
    Layer& parent = top();
    const int x0 = std::max(0, layer->drawnX0), y0 = std::max(0, layer->drawnY0);
    const int x1 = std::min(layer->width, layer->drawnX1), y1 = std::min(layer->height, layer->drawnY1);
    if (layer->kind == STENCIL_SHAPE || x1 <= x0 || y1 <= y0) {
        return;
    }
    const int w = x1 - x0, h = y1 - y0;
    // A stencil mask spans the whole layer and is read from the drawn box's corner, while a clip's
    // mask is made for that box alone and starts at 0.
    int maskX = x0, maskY = y0;
    pixman_image_t* mask = layer->mask;
    std::vector<uint8_t> shares;
    if (layer->kind == CLIP) {
        // The clip's coverage over the drawn box only.
        const int stride = (w + 3) & ~3;
        shares.resize(static_cast<std::size_t>(stride) * h);
        for (int y = 0; y < h; ++y) {
            layer->shape->fill(y0 + y, x0, x1, shares.data() + static_cast<std::ptrdiff_t>(y) * stride);
        }
        // The image uses the vector's memory directly, so shares is declared outside this block to
        // last until the composite is done.
        mask = pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(shares.data()), stride);
        maskX = maskY = 0;
    }
    pixman_image_set_clip_region32(layer->image, nullptr);
    // For a layer at x = 30 over a parent at x = 10, drawn from column 4 on, the target column is
    // 30 - 10 + 4 = 24.
    const int toX = layer->x - parent.x + x0, toY = layer->y - parent.y + y0;
    parent.markDrawn(toX, toY, toX + w, toY + h);
    pixman_image_composite32(PIXMAN_OP_OVER, layer->image, mask, parent.image, x0, y0, maskX, maskY, toX, toY, w, h);
    // Releases just a mask made above; the layer's destructor sees to its own.
    if (mask != layer->mask) {
        pixman_image_unref(mask);
    }
}

} // namespace engine
