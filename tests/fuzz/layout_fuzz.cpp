// Layout files: any file gives a node tree and a timeline or null. A tree is laid out again,
// its timeline played on it for a second of frames, and it is drawn. Beside it lie a picture
// sheet with its frame list, a layout to nest with a timeline of its own, and a particle file.
// Only trees of screen-sized nodes are drawn: a text box takes a coverage buffer of its whole
// area, so huge ones would only measure memory, and a scroll bar of a negative size computes a
// NaN bar that the painter cannot convert to fixed point.
#include "engine/core/AutoreleasePool.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/texture/PixelBuffer.h"
#include "engine/texture/PngCodec.h"
#include "engine/texture/SpriteFrameCache.h"
#include "tests/fuzz/FuzzWorkspace.h"

namespace {

void writeFixtures(const fuzz::Workspace& workspace)
{
    engine::PixelBuffer pixels;
    pixels.width = 64;
    pixels.height = 64;
    pixels.pixels.resize(64 * 64);
    for (std::size_t i = 0; i < pixels.pixels.size(); ++i) {
        pixels.pixels[i] = i % 7 == 0 ? 0x80402010u : 0xff336699u;
    }
    const std::vector<uint8_t> png = engine::pngcodec::encode(pixels, true);
    fuzz::check(!png.empty(), "sheet encoded");
    workspace.write("sheet.png", png.data(), png.size());
    workspace.write("sheet.plist", R"({"texture": "sheet.png", "frames": {
        "a.png": {"x": 0, "y": 0, "w": 32, "h": 32},
        "b.png": {"x": 32, "y": 0, "w": 32, "h": 64, "offsetX": 1, "offsetY": -1, "sourceW": 34, "sourceH": 66}}})");
    workspace.write("inner.csb", R"({"node": {"name": "Inner", "size": [40, 40], "children": [
        {"kind": "Sprite", "name": "Star", "picture": "a.png", "position": [20, 20]},
        {"kind": "ImageView", "name": "Box", "picture": "b.png", "scale9": true, "capInsets": [4, 4, 8, 8], "size": ["50%", 30]}]},
        "timeline": {"duration": 30, "tracks": [{"node": "Star", "property": "rotation",
        "keys": [{"frame": 0, "value": 0}, {"frame": 30, "value": 90}]}]}})");
    workspace.write("effect.plist", R"({"frame": "a.png", "maxParticles": 8, "life": 0.5, "speed": 40})");
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist");
}

bool fitsDrawing(const engine::Node* node)
{
    constexpr float LIMIT = 2048;
    const engine::Size& size = node->getContentSize();
    if (!(size.width >= 0 && size.width <= LIMIT && size.height >= 0 && size.height <= LIMIT)) {
        return false;
    }
    for (const engine::Node* child : node->getChildren()) {
        if (!fitsDrawing(child)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    static const bool fixturesWritten = (writeFixtures(workspace), true);
    (void)fixturesWritten;
    workspace.write("screen.csb", data, size);

    engine::Node* node = engine::LayoutLoader::createNode("screen.csb");
    engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline("screen.csb");
    if (node) {
        engine::LayoutLoader::doLayout(node);
    }
    if (node && timeline) {
        timeline->startWithTarget(node);
        timeline->gotoFrameAndPlay(0, true);
        for (int frame = 0; frame < 60; ++frame) {
            timeline->step(1.0f / 60);
        }
        timeline->gotoFrameAndPause(1);
        timeline->update(0.5f);
    }
    if (node && fitsDrawing(node)) {
        engine::RenderTexture* target = engine::RenderTexture::create(64, 64);
        target->beginWithClear(0, 0, 0, 0);
        target->visit(node);
        target->end();
    }
    engine::LayoutLoader::purgeCache();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
