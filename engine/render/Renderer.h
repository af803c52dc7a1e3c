#pragma once

#include "engine/core/Math.h"
#include "engine/render/PixelView.h"
#include "engine/render/RedrawTracker.h"

#include <memory>
#include <vector>

namespace engine {

class Canvas;
class Node;
class Painter;
class Scene;

// Draws node trees into a canvas: the 640x1136 frame buffer each frame, or a render texture
// between its begin() and end().
//
// World space is the design space: x right, y up, origin at the bottom-left corner of the
// target. The walk draws a node's children with z < 0, then the node (Node::draw with its
// world transform), then its other children, in sorted order; an invisible node skips its
// subtree. The world transform is the parent's × the node's own (position, anchor, scale,
// rotation, skew) × the orbit-camera squeeze, cos(angleZ) horizontally about the anchor.
// Colour and opacity come from the nodes' displayed (cascaded) values.
class Renderer {
public:
    static Renderer& getInstance();
    ~Renderer();

    // Makes this renderer the director's frame drawer, redrawing only what changed.
    void install();
    // The full redraw: clears the frame buffer to opaque black and draws the scene (nothing for
    // null). The clear is left out when the first thing drawn is an opaque picture over the
    // whole frame.
    void drawScene(Scene* scene);
    // Redraws only the 32-pixel tiles of the frame buffer under what changed since the last
    // frame drawn (a node that moves, changes, appears or goes marks the tiles under its old
    // and new bounds), clipped to them; draws nothing when nothing changed. The pixels are the
    // full redraw's.
    void drawChanges(Scene* scene);
    // A full redraw of scene into canvas (of the frame buffer's size), leaving the frame
    // buffer and what drawChanges knows of it as they are, and sampling each picture as the
    // frame buffer's last drawing did (making no new kept copies).
    void drawSceneOn(Canvas& canvas, Scene* scene);
    // The last frame drawn.
    Canvas& getFrameBuffer() { return *m_frameBuffer; }

    // Draws into canvas until the matching popTarget.
    void pushTarget(Canvas& canvas);
    void popTarget();
    Canvas& getTarget();

    // --- the walk ---------------------------------------------------------------------
    // node under the given parent world transform (identity for a root).
    void visit(Node* node, const AffineTransform& parentWorld);
    // The plain walk of a node whose world transform is known: children z < 0, self, the rest.
    void drawSubtree(Node& node, const AffineTransform& world);
    // A node's world transform as the walk computes it (the orbit squeeze included).
    static AffineTransform worldTransformOf(const Node& node);

    // --- primitives, in the node space of `world` -------------------------------------
    // The pixels stretched over quad, times tint, faded by opacity.
    void drawPixels(const PixelView& pixels, const AffineTransform& world, const Rect& quad, const Color3B& tint,
                    uint8_t opacity, bool flipX = false, bool flipY = false);
    // The transform from the pixel space of a width x height picture (rows top first)
    // stretched over quad, to the current target's pixels.
    AffineTransform pixelsToTarget(int width, int height, const AffineTransform& world, const Rect& quad, bool flipX,
                                   bool flipY);
    // The pixels under a transform from their pixel space to the target's pixels, times tint,
    // faded by opacity.
    void drawPixelsOnTarget(const PixelView& pixels, const AffineTransform& toTargetPixels, const Color3B& tint,
                            uint8_t opacity);
    // The pixels, unscaled, with their top-left corner on target pixel (x, y), times tint,
    // faded by opacity.
    void drawPixelsAt(const PixelView& pixels, int x, int y, const Color3B& tint = Color3B::WHITE,
                      uint8_t opacity = 255);
    // The colour laid over quad where coverage covers.
    void drawCoverage(const CoverageView& coverage, const AffineTransform& world, const Rect& quad,
                      const Color4B& color);
    void fillRect(const AffineTransform& world, const Rect& rect, const Color4B& color);
    // A convex polygon.
    void fillPolygon(const AffineTransform& world, const std::vector<Vec2>& points, const Color4B& color);

    // Clip to a rectangle of node space as it stands on screen (rotated and scaled too).
    void pushClipRect(const AffineTransform& world, const Rect& rect);
    void popClip();
    // Stencil shape, then content inside (or outside) it; see Painter.
    void beginStencil();
    void beginStencilContent(float alphaThreshold, bool inverted);
    void endStencil();

private:
    Renderer();
    // Notes the scene's nodes with the tracker (see RedrawTracker).
    void trackScene(Scene* scene, bool all);
    // clip: the box of frame pixels the node can show in (its clipping panels').
    void track(Node* node, const AffineTransform& parentWorld, const RedrawTracker::Box& clip, bool subtreeChanged);
    static RedrawTracker::Box intersect(const RedrawTracker::Box& a, const RedrawTracker::Box& b);
    // The frame-buffer pixels under a world-space box, with a pixel to spare for filtering.
    RedrawTracker::Box frameBox(const Rect& bounds) const;
    // Draws scene into the frame buffer, inside the tracker's marked tiles when clipped.
    void drawFrame(Scene* scene, bool clipped);
    void drawSelf(Node& node, const AffineTransform& world);
    // Settles the frame's clear before the first drawing into the frame buffer.
    void beforeFrameDrawing(bool coversFrame);
    // Whether pixels drawn under this transform hide every pixel of the target.
    bool coversTarget(const PixelView& pixels, const AffineTransform& toTargetPixels, uint8_t opacity);
    // World space to the current target's pixels.
    AffineTransform toTarget(const AffineTransform& world);
    Painter& painter() { return *m_painters.back(); }

    std::unique_ptr<Canvas> m_frameBuffer;
    std::vector<std::unique_ptr<Painter>> m_painters;
    bool m_clearPending = false;
    RedrawTracker m_tracker;
    // The frame buffer holds the tracker's last frame, drawn at m_changesDrawn.
    bool m_tracked = false;
    uint64_t m_changesDrawn = 0;
    const Scene* m_sceneDrawn = nullptr;
    // Drawing into the frame buffer inside the marked tiles only: a node whose box lies
    // outside them is passed over.
    bool m_clipped = false;
    std::vector<RedrawTracker::Box> m_clearBoxes;
};

} // namespace engine
