// PNG decoding of any bytes: a picture that decodes has all its pixels, and encodes and decodes
// again to the same size.
#include "engine/texture/Image.h"
#include "engine/texture/PngCodec.h"
#include "tests/fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* image = new engine::Image();
    if (image->initWithImageData(data, size)) {
        const int width = image->getWidth();
        const int height = image->getHeight();
        fuzz::check(width > 0 && height > 0, "a decoded picture has a size");
        fuzz::check(image->getPixelBuffer()->pixels.size() == std::size_t(width) * std::size_t(height),
                    "a decoded picture has all its pixels");
        (void)image->getPixelAt(width - 1, height - 1);
        (void)image->getPixelAt(width, height);
        const std::vector<uint8_t> png = engine::pngcodec::encode(*image->getPixelBuffer(), true);
        engine::PixelBuffer again;
        fuzz::check(engine::pngcodec::decode(png.data(), png.size(), again), "a re-encoded picture decodes");
        fuzz::check(again.width == width && again.height == height, "a re-encoded picture keeps its size");
    }
    image->release();
    return 0;
}
