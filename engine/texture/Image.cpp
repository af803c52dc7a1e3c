/*
 * Loads pictures from files, PNG bytes or raw pixels, and writes them back as PNG. Each successful
 * load swaps in a new shared buffer, so whoever holds the earlier one keeps its pixels unchanged.
 */
#include "engine/texture/Image.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/texture/PngCodec.h"

namespace engine {

bool Image::initWithImageFile(const std::string& name)
{
    const FileSystem& files = FileSystem::getInstance();
    const std::string fullPath = files.fullPathForFilename(name);
    if (fullPath.empty()) {
        logLine("Image", "image not found: " + name);
        return false;
    }
    const Data data = files.getDataFromFile(fullPath);
    if (!initWithImageData(data.getBytes(), data.getSize())) {
        logLine("Image", "not a readable PNG: " + fullPath);
        return false;
    }
    return true;
}

bool Image::initWithImageData(const uint8_t* bytes, std::size_t size)
{
    // Decoding goes into a fresh buffer, so a failure leaves the current picture in place.
    auto decoded = std::make_shared<PixelBuffer>();
    if (!pngcodec::decode(bytes, size, *decoded)) {
        return false;
    }
    m_pixels = std::move(decoded);
    return true;
}

bool Image::initWithPixels(std::vector<uint32_t> premultiplied, int width, int height)
{
    // The signs are checked first, since a negative size cast to size_t would turn huge.
    if (width <= 0 || height <= 0 || premultiplied.size() != static_cast<std::size_t>(width) * height) {
        return false;
    }
    m_pixels = std::make_shared<const PixelBuffer>(PixelBuffer{width, height, std::move(premultiplied)});
    return true;
}

bool Image::saveToPNG(const std::string& fullPath, bool withAlpha) const
{
    // An empty result means failure; an Image that was never loaded is 0x0 and ends here too.
    const std::vector<uint8_t> png = pngcodec::encode(*m_pixels, withAlpha);
    if (png.empty()) {
        logError("Image", "cannot encode " + fullPath);
        return false;
    }
    return FileSystem::getInstance().writeFileAtomically(fullPath, png.data(), png.size());
}

} // namespace engine
