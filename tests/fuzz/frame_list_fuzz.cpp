// Frame lists over any list file on a 64 x 64 sheet: every frame the cache accepts lies inside
// its texture.
#include "engine/texture/PixelBuffer.h"
#include "engine/texture/PngCodec.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <json/json.h>

#include <memory>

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

// The frame names the list asks for, read with a reader of its own.
std::vector<std::string> frameNames(const std::string& text)
{
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject() ||
            !root["frames"].isObject()) {
            return {};
        }
    } catch (const Json::Exception&) {
        return {};
    }
    return root["frames"].getMemberNames();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    workspace.clear({"sheet.png"});
    static const bool sheetWritten = (writeSheet(workspace), true);
    (void)sheetWritten;
    workspace.write("sheet.plist", data, size);

    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithFile("sheet.plist");
    for (const std::string& name : frameNames(fuzz::text(data, size))) {
        const engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        if (!frame) {
            continue;
        }
        const engine::Rect& rect = frame->getRect();
        const engine::Texture* texture = frame->getTexture();
        fuzz::check(texture != nullptr, "a frame has its texture");
        fuzz::check(rect.getMinX() >= 0 && rect.getMinY() >= 0 && rect.size.width > 0 && rect.size.height > 0 &&
                        rect.getMaxX() <= float(texture->getWidth()) && rect.getMaxY() <= float(texture->getHeight()),
                    "a frame lies inside its texture");
    }
    cache.removeSpriteFrames();
    engine::TextureCache::getInstance().removeUnusedTextures();
    return 0;
}
