#pragma once

#include "engine/core/Ref.h"
#include "engine/texture/PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A decoded picture. Its pixels are premultiplied a8r8g8b8 in native order, rows top first
// (see PixelBuffer), ready for the renderer; the straight-alpha accessors undo the
// premultiplication (alpha is exact, colours of translucent pixels are rounded).
// The one reference of a new Image belongs to whoever made it.
class Image : public Ref {
public:
    Image() = default;

    // A name is resolved through the search paths; an absolute path is taken as it is.
    // False (and logged) when the file is missing or is not a PNG.
    bool initWithImageFile(const std::string& name);
    bool initWithImageData(const uint8_t* bytes, std::size_t size);
    // Premultiplied a8r8g8b8 pixels, rows top first; false unless there are width * height.
    bool initWithPixels(std::vector<uint32_t> premultiplied, int width, int height);

    int getWidth() const { return m_pixels->width; }
    int getHeight() const { return m_pixels->height; }
    const uint32_t* getPixels() const { return m_pixels->pixels.data(); }
    const std::shared_ptr<const PixelBuffer>& getPixelBuffer() const { return m_pixels; }

    // x from the left, y from the TOP row; transparent black outside the picture.
    Color4B getPixelAt(int x, int y) const { return m_pixels->colorAt(x, y); }
    uint8_t getAlphaAt(int x, int y) const { return m_pixels->alphaAt(x, y); }

    // Straight-alpha PNG (RGB when withAlpha is false) written whole or not at all.
    bool saveToPNG(const std::string& fullPath, bool withAlpha) const;

private:
    std::shared_ptr<const PixelBuffer> m_pixels = std::make_shared<const PixelBuffer>();
};

} // namespace engine
