#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/texture/AlphaRuns.h"
#include "engine/texture/PixelBuffer.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Image;

// Immutable pixels that sprites draw from, shared by every holder. Made under the
// process-wide default pixel format of the moment, which it records; RGBA4444 textures hold
// their pixels already quantised.
class Texture : public Ref {
public:
    // Main thread only; RGBA8888 until set.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

    // Autoreleased texture of the image's pixels under the current default format; null for
    // a null or empty image.
    static Texture* createWithImage(Image* image);

    int getWidth() const { return m_pixels->width; }
    int getHeight() const { return m_pixels->height; }
    Size getContentSize() const { return Size(float(m_pixels->width), float(m_pixels->height)); }
    PixelFormat getPixelFormat() const { return m_format; }
    // Premultiplied a8r8g8b8, rows top first (see PixelBuffer).
    const uint32_t* getPixels() const { return m_pixels->pixels.data(); }
    const std::shared_ptr<const PixelBuffer>& getPixelBuffer() const { return m_pixels; }
    // x from the left, y from the TOP row; transparent black outside.
    Color4B getPixelAt(int x, int y) const { return m_pixels->colorAt(x, y); }
    uint8_t getAlphaAt(int x, int y) const { return m_pixels->alphaAt(x, y); }
    // The cache key it was loaded under (its full path); empty for one made from an image.
    const std::string& getPath() const { return m_path; }
    // The runs of the rectangle (x, y of its top-left corner from the texture's, clipped to
    // the texture; none for an empty one), worked out once per rectangle, as every sprite of
    // the picture asks. Main thread only.
    const AlphaRuns& alphaRuns(int x, int y, int width, int height) const;

private:
    friend class TextureCache;

    // pixels must already be in format (see convertForFormat).
    Texture(std::shared_ptr<const PixelBuffer> pixels, PixelFormat format, std::string path);
    // The pixels as a texture of format keeps them; shares them when nothing changes.
    static std::shared_ptr<const PixelBuffer> convertForFormat(std::shared_ptr<const PixelBuffer> pixels,
                                                               PixelFormat format);

    std::shared_ptr<const PixelBuffer> m_pixels;
    PixelFormat m_format;
    std::string m_path;
    mutable std::map<std::array<int, 4>, AlphaRuns> m_runs;
};

} // namespace engine
