// Frame lists over any list file on a 64 x 64 sheet: every frame the cache accepts lies inside
// its texture.
#include "engine/texture/PixelBuffer.h"
#include "engine/texture/PngCodec.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "tests/fuzz/FuzzWorkspace.h"

namespace {

constexpr int SHEET = 64;

void writeSheet(const fuzz::Workspace& workspace)
{
    engine::PixelBuffer pixels;
    pixels.width = SHEET;
    pixels.height = SHEET;
    pixels.pixels.assign(SHEET * SHEET, 0xff336699u);
    const std::vector<uint8_t> png = engine::pngcodec::encode(pixels, true);
    fuzz::check(!png.empty(), "sheet encoded");
    workspace.write("sheet.png", png.data(), png.size());
}

} // namespace

// Loads the input as a frame list, then parses the same bytes separately to learn which frame
// names to ask the cache for.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    // The sheet is written once per process, so it has to outlast this clearing on later inputs.
    workspace.clear({"sheet.png"});
    static const bool sheetWritten = (writeSheet(workspace), true);
    (void)sheetWritten;
    workspace.write("sheet.plist", data, size);

    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithFile("sheet.plist");
    const Json::Value list = fuzz::readJson(fuzz::text(data, size));
    // Only an object can be indexed by name; any other document falls through and yields no names
    // below.
    const Json::Value& frames = list.isObject() ? list["frames"] : list;
    for (const std::string& name : frames.isObject() ? frames.getMemberNames() : std::vector<std::string>()) {
        const engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        // A name in the list without a frame in the cache is no failure; only accepted frames are
        // checked.
        if (!frame) {
            continue;
        }
        const engine::Rect& rect = frame->getRect();
        const engine::Texture* texture = frame->getTexture();
        fuzz::check(texture != nullptr, "a frame has its texture");
        // Far edges may touch the border: on the 64-wide sheet, x 32 with width 32 passes and x 33
        // fails. A NaN fails too, since its comparisons are false.
        fuzz::check(rect.getMinX() >= 0 && rect.getMinY() >= 0 && rect.size.width > 0 && rect.size.height > 0 &&
                        rect.getMaxX() <= float(texture->getWidth()) && rect.getMaxY() <= float(texture->getHeight()),
                    "a frame lies inside its texture");
    }
    // The caches outlive this call. Frames go first, because a texture they still hold would not
    // count as unused.
    cache.removeSpriteFrames();
    engine::TextureCache::getInstance().removeUnusedTextures();
    return 0;
}
