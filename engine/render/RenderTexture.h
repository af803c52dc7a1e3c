#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Canvas;
class Image;

// An offscreen picture the renderer draws into: begin(), draw nodes with visit(node), end().
// A visited node is drawn by its own transform (position, anchor, scale...) with this
// picture's bottom-left corner as the origin; its ancestors do not count. In a tree the
// picture shows over the node's content box.
class RenderTexture : public Node {
public:
    enum class ImageFormat { PNG };
    using SaveCallback = std::function<void(RenderTexture* target, const std::string& fullPath)>;

    // Whole pixels, at least 1 x 1; starts transparent.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    int getPixelWidth() const;
    int getPixelHeight() const;
    Canvas& getCanvas() { return *m_canvas; }

    // Colour channels 0..1, straight alpha.
    void clear(float r, float g, float b, float a);
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws node into this picture (between begin and end, or on its own).
    void visit(Node* node);
    void end();

    // A new image (one reference, the caller's) of the pixels. flipImage = true gives the
    // usual top-row-first picture; false gives the read-back as it lies: row 0 is the bottom.
    Image* newImage(bool flipImage = true) const;

    // Writes the picture as it is now as fileName in the writable path (PNG, with alpha or
    // without, whole or not at all), encoded and written on the background writer, so that the
    // game's thread never waits for it; then calls callback on the main thread with this target
    // (kept alive until then) and the file's full path, in the frame after the file is written
    // or at BackgroundFileWriter::wait. When the file cannot be written it is logged and the
    // callback still runs, with an empty path, so a caller waiting on it (a screen hidden for
    // its screenshot) always gets it back.
    void saveToFile(const std::string& fileName, ImageFormat format, bool isRGBA, SaveCallback callback);

    void draw(Renderer& renderer, const AffineTransform& world) override;
    Rect getDrawnBounds(const AffineTransform& world) const override
    {
        return worldBox(world, Rect(Vec2::ZERO, getContentSize()));
    }

protected:
    RenderTexture() = default;

private:
    std::unique_ptr<Canvas> m_canvas;
    int m_beginDepth = 0;
};

} // namespace engine
