/*
 * Shared helpers for the rendering tests: they make small textures and a clipping node, and read
 * the drawn frame back for comparison. Textures are painted by a callback in top-down picture
 * rows, while framePixel takes design coordinates with y up, so the two count y in opposite
 * directions. The makers return autoreleased objects, which a test must add to a parent or hold in
 * a RefGuard if they are to last beyond the pool's next drain.
 */
#pragma once

#include "engine/render/Canvas.h"
#include "engine/render/ChildClipping.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/texture/Image.h"
#include "engine/texture/PixelBuffer.h"
#include "engine/texture/Texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rendertest {

// A node that clips its children to its own box, as the clipping panels do.
struct ClipPanel : engine::Node, engine::ChildClipping {
    // Switching the clip changes what the children show though none of them changed, so the node
    // itself has to report it.
    void clippingChanged() override { markDrawChanged(); }
    static ClipPanel* create(const engine::Size& size = engine::Size())
    {
        auto* panel = new ClipPanel();
        panel->init();
        panel->setContentSize(size);
        panel->autorelease();
        return panel;
    }
};

// An autoreleased texture painted by a function of (x, y from the top row).
inline engine::Texture* makeTexture(int w, int h, const std::function<engine::Color4B(int, int)>& paint)
{
    // The cast comes before the multiplication, so the product is worked out in size_t and not in
    // int.
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The callback gives plain colours; the buffer holds them with alpha multiplied in.
            pixels[static_cast<std::size_t>(y) * w + x] = engine::premultipliedPixel(paint(x, y));
        }
    }
    auto* image = new engine::Image();
    image->initWithPixels(std::move(pixels), w, h);
    engine::Texture* texture = engine::Texture::createWithImage(image);
    // Gives up the reference that came from new, once the texture has been made.
    image->release();
    return texture;
}

inline engine::Texture* solidTexture(int w, int h, const engine::Color4B& color)
{
    return makeTexture(w, h, [color](int, int) { return color; });
}

// The frame buffer's pixel at design coordinates (y up).
inline engine::Color4B framePixel(float x, float y)
{
    const engine::Canvas& frame = engine::Renderer::getInstance().getFrameBuffer();
    // Design y 0 is the bottom row, height - 1. Fractions are cut off, so x 100.3 reads column
    // 100.
    return frame.getPixel(static_cast<int>(x), frame.getHeight() - 1 - static_cast<int>(y));
}

inline ::testing::AssertionResult near(const engine::Color4B& got, const engine::Color4B& want, int tolerance = 2)
{
    // The channel that is furthest off decides: with the default tolerance, 128 against 126 passes
    // and 129 against 126 fails.
    const int d = std::max(
        {std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b), std::abs(got.a - want.a)});
    if (d <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

} // namespace rendertest
