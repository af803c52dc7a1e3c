/*
 * Keeps a picture in a Canvas of its own and lets the renderer draw into it as it draws the frame.
 * begin and end push and pop that canvas on the renderer's stack of targets, so pairs of different
 * pictures must nest. A save copies the pixels on the calling thread, hands the copy to the
 * background writer, and keeps the request in a table by full path until the writer reports back.
 * As a node, the picture hands its canvas pixels to the renderer like any other picture.
 */
#include "engine/render/RenderTexture.h"

#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/texture/Image.h"
#include "engine/texture/PngCodec.h"

#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <map>
#include <vector>

namespace engine {

RenderTexture* RenderTexture::create(int width, int height)
{
    auto* target = new RenderTexture();
    if (!target->init()) {
        delete target;
        return nullptr;
    }
    target->m_canvas = std::make_unique<Canvas>(width, height);
    target->setContentSize(
        Size(static_cast<float>(target->m_canvas->getWidth()), static_cast<float>(target->m_canvas->getHeight())));
    target->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    target->autorelease();
    return target;
}

RenderTexture::~RenderTexture()
{
    // The renderer's painter still refers to m_canvas while a begin is open, so each open begin is
    // popped before the canvas goes away.
    while (m_beginDepth > 0) {
        end();
    }
}

int RenderTexture::getPixelWidth() const
{
    return m_canvas->getWidth();
}

int RenderTexture::getPixelHeight() const
{
    return m_canvas->getHeight();
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    // Clamps before scaling, so values out of range cannot wrap round in the byte: 1.5 gives 255,
    // -0.2 gives 0, and 0.5 gives 127.5, rounded to 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    m_canvas->clear(Color4B(byte(r), byte(g), byte(b), byte(a)));
    markDrawChanged();
}

void RenderTexture::begin()
{
    Renderer::getInstance().pushTarget(*m_canvas);
    ++m_beginDepth;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    // The clear goes straight to the canvas, not through the renderer's target, so it can come
    // before begin.
    clear(r, g, b, a);
    begin();
}

void RenderTexture::visit(Node* node)
{
    if (!node) {
        return;
    }
    // Outside a begin/end pair the call opens and closes its own; inside one it leaves the target
    // pushed for the drawings that follow.
    const bool alone = m_beginDepth == 0;
    if (alone) {
        begin();
    }
    Renderer::getInstance().visit(node, AffineTransform::IDENTITY);
    markDrawChanged();
    if (alone) {
        end();
    }
}

void RenderTexture::end()
{
    // An end without its begin does nothing; popping anyway would take off a target that someone
    // else pushed.
    if (m_beginDepth > 0) {
        Renderer::getInstance().popTarget();
        --m_beginDepth;
    }
}

Image* RenderTexture::newImage(bool flipImage) const
{
    const int w = m_canvas->getWidth(), h = m_canvas->getHeight();
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
        // Canvas rows lie top first. With h = 4, output row 0 is canvas row 0 when flipImage is
        // true and canvas row 3 when it is false.
        const int from = flipImage ? row : h - 1 - row;
        std::copy_n(m_canvas->getPixels() + static_cast<std::ptrdiff_t>(from) * w, w,
                    pixels.begin() + static_cast<std::ptrdiff_t>(row) * w);
    }
    auto* image = new Image();
    image->initWithPixels(std::move(pixels), w, h);
    return image;
}

namespace {

// Shots waiting for their file. A shot given while an older one of the same file still waits to
// be written replaces it on the writer; the newer one's outcome is then told to both.
struct PendingShot {
    uint64_t number;
    RenderTexture* target; // retained until told
    RenderTexture::SaveCallback callback;
};

std::map<std::string, std::vector<PendingShot>>& pendingShots()
{
    static std::map<std::string, std::vector<PendingShot>> shots;
    return shots;
}

// Settles every shot of the path numbered up to upTo. If shots 3 and 5 wait and 5 is reported,
// both are told; if 3 is reported first, 5 goes on waiting for its own report.
void tellShots(const std::string& fullPath, uint64_t upTo, bool written)
{
    std::vector<PendingShot>& waiting = pendingShots()[fullPath];
    std::vector<PendingShot> told;
    std::erase_if(waiting, [&told, upTo](PendingShot& shot) {
        if (shot.number > upTo) {
            return false;
        }
        told.push_back(std::move(shot));
        return true;
    });
    if (waiting.empty()) {
        pendingShots().erase(fullPath);
    }
    // Callbacks run only after the table is settled: one that saves the same file again adds to
    // the table, which must not happen while its list is being walked.
    for (PendingShot& shot : told) {
        if (shot.callback) {
            shot.callback(shot.target, written ? fullPath : std::string());
        }
        // Gives back the reference taken in saveToFile, after the callback has used the target;
        // this may be the last one.
        shot.target->release();
    }
}

} // namespace

void RenderTexture::saveToFile(const std::string& fileName, ImageFormat, bool isRGBA, SaveCallback callback)
{
    // One count serves all targets, because two of them may save under the same path and their
    // shots must still have an order.
    static uint64_t shots = 0;
    const uint64_t number = ++shots;
    const std::string fullPath = FileSystem::getInstance().getWritablePath() + fileName;
    retain();
    pendingShots()[fullPath].push_back(PendingShot{number, this, std::move(callback)});
    const int w = m_canvas->getWidth(), h = m_canvas->getHeight();
    // The writer encodes later, when the canvas may already hold another drawing, so it works from
    // a copy.
    std::vector<uint32_t> pixels(m_canvas->getPixels(), m_canvas->getPixels() + static_cast<std::ptrdiff_t>(w) * h);
    BackgroundFileWriter::getInstance().write(
        {fullPath},
        [pixels = std::move(pixels), w, h, isRGBA](std::string& error) mutable {
            const std::vector<uint8_t> png = pngcodec::encode(pixels.data(), w, h, isRGBA, pngcodec::Compression::Fast);
            // The copy's pages go back at once (shots are rare): left to the allocator they would
            // add the picture to the peak memory.
            std::vector<uint32_t>().swap(pixels);
            malloc_trim(0);
            if (png.empty()) {
                error = "cannot encode the picture";
            }
            return std::string(png.begin(), png.end());
        },
        [fullPath, number](bool written, const std::string& error) {
            if (!written) {
                ENGINE_LOG_ERROR("render", "cannot write %s: %s", fullPath.c_str(), error.c_str());
            }
            tellShots(fullPath, number, written);
        });
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& world)
{
    const PixelView pixels{m_canvas->getPixels(), m_canvas->getWidth(), m_canvas->getHeight(), m_canvas->getStride()};
    renderer.drawPixels(pixels, world, Rect(Vec2::ZERO, getContentSize()), getDisplayedColor(), getDisplayedOpacity());
}

} // namespace engine
