#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

typedef union pixman_image pixman_image_t;

namespace engine {

// A block of premultiplied a8r8g8b8 pixels (native byte order), rows top first, that the
// renderer composes into: the frame buffer, a render texture, an offscreen layer.
class Canvas {
public:
    static constexpr int FRAME_WIDTH = 640;
    static constexpr int FRAME_HEIGHT = 1136;

    // Starts fully transparent.
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    pixman_image_t* getImage() const { return m_image; }
    const uint32_t* getPixels() const { return m_pixels.data(); }
    uint32_t* getPixels() { return m_pixels.data(); }
    int getStride() const { return m_width * 4; }

    // Fills every pixel with the (straight-alpha) colour.
    void clear(const Color4B& color);
    // Fills a rectangle (x from the left, y from the top row) inside the canvas.
    void fill(int x, int y, int width, int height, const Color4B& color);
    // Straight-alpha colour of a pixel; x from the left, y from the top row. Out of range is
    // transparent black.
    Color4B getPixel(int x, int y) const;
    // Straight-alpha RGBA bytes, 4 per pixel; rows top first, or bottom first when asked.
    std::vector<uint8_t> readRGBA(bool bottomRowFirst = false) const;
    // PNG (RGBA, or RGB when withAlpha is false) written whole or not at all, compressed fast:
    // it is a screenshot.
    bool saveToPNG(const std::string& fullPath, bool withAlpha) const;

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
    pixman_image_t* m_image;
};

// Premultiplied a8r8g8b8 of a straight-alpha colour.
uint32_t premultiply(const Color4B& color);
// Straight-alpha colour of a premultiplied a8r8g8b8 pixel.
Color4B unpremultiply(uint32_t pixel);

} // namespace engine
