/*
 * Walks a node tree and draws it through a stack of painters, the bottom one for the frame buffer
 * and the top one for the current target. A frame takes two walks: track notes the nodes' boxes
 * with the tracker, then visit draws, passing over nodes that meet no marked tile when the redraw
 * is clipped. The tracking must come first, since the drawing asks about the notes of the same
 * frame. The primitives turn node space into target pixels and first settle the frame's pending
 * clear, which is put off so that an opaque picture over the whole frame can replace it.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Canvas.h"
#include "engine/render/ChildClipping.h"
#include "engine/render/Painter.h"
#include "engine/render/SubtreeDrawing.h"
#include "engine/render/TransformedCopy.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// Wraps borrowed pixels for one composite.
struct Borrowed {
    // pixman reads the caller's memory in place and copies nothing, so the bits must outlive this
    // object. The stride is in bytes, as pixman takes it.
    Borrowed(pixman_format_code_t format, int w, int h, const void* bits, int stride)
        : image(
              pixman_image_create_bits(format, w, h, const_cast<uint32_t*>(static_cast<const uint32_t*>(bits)), stride))
    {
    }
    ~Borrowed()
    {
        if (image) {
            pixman_image_unref(image);
        }
    }
    // A copy would drop the same pixman reference a second time.
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    pixman_image_t* image;
};

// Maps the pixel box (0,0)-(w,h), rows top first, onto quad in node space.
AffineTransform pixelsToQuad(int w, int h, const Rect& quad, bool flipX, bool flipY)
{
    const float sx = quad.size.width / static_cast<float>(w);
    const float sy = quad.size.height / static_cast<float>(h);
    // Pixel rows go down while node space goes up, hence the negative d. A 10 x 20 picture over a
    // quad of the same size at the origin gives {1, 0, 0, -1, 0, 20}: pixel (0,0) lands on (0,20),
    // the top-left corner. With flipX, a is -1 and tx is 10, so the same pixel lands on the right
    // edge.
    AffineTransform t{sx, 0, 0, -sy, quad.getMinX(), quad.getMaxY()};
    if (flipX) {
        t.a = -sx;
        t.tx = quad.getMaxX();
    }
    if (flipY) {
        t.d = sy;
        t.ty = quad.getMinY();
    }
    return t;
}

// Both walks ask for these roles at each visible node. An object's type does not change during its
// life, so the casts are made once and their answers kept in the node.
const Node::WalkRoles& rolesOf(Node& node)
{
    Node::WalkRoles& roles = node.walkRoles();
    if (!roles.known) {
        roles.colourLayer = dynamic_cast<LayerColor*>(&node) != nullptr;
        roles.transition = dynamic_cast<TransitionFade*>(&node);
        roles.custom = dynamic_cast<SubtreeDrawing*>(&node);
        roles.panel = dynamic_cast<ChildClipping*>(&node);
        roles.known = true;
    }
    return roles;
}

} // namespace

Renderer& Renderer::getInstance()
{
    static Renderer renderer;
    return renderer;
}

Renderer::Renderer()
    : m_frameBuffer(std::make_unique<Canvas>(Canvas::FRAME_WIDTH, Canvas::FRAME_HEIGHT)),
      m_tracker(Canvas::FRAME_WIDTH, Canvas::FRAME_HEIGHT)
{
    m_frameBuffer->clear(Color4B::BLACK);
    // This first painter is the frame buffer's. It stays at the bottom of the stack, so painter()
    // has one to return, and a stack of size 1 means that drawing goes to the frame.
    m_painters.push_back(std::make_unique<Painter>(*m_frameBuffer));
}

Renderer::~Renderer() = default;

void Renderer::install()
{
    Director::getInstance().setFrameDrawer([this](Scene* scene) { drawChanges(scene); });
}

void Renderer::drawScene(Scene* scene)
{
    // Everything is marked, yet the nodes are still noted, so that the next drawChanges has a
    // frame to compare with.
    trackScene(scene, true);
    drawFrame(scene, false);
}

void Renderer::drawChanges(Scene* scene)
{
    // With the same scene and an unmoved change count there is nothing to find, and even the
    // tracking walk is saved.
    if (m_tracked && scene == m_sceneDrawn && Node::getDrawChanges() == m_changesDrawn) {
        return;
    }
    // Before the first tracked frame there are no notes to compare with, so all tiles are marked.
    trackScene(scene, !m_tracked);
    if (!m_tracker.anyMarked()) {
        return;
    }
    drawFrame(scene, !m_tracker.allMarked());
}

void Renderer::drawSceneOn(Canvas& canvas, Scene* scene)
{
    // The pushed painter makes the stack deeper than one, so neither the pending clear nor the
    // marked tiles apply here; the canvas is cleared directly and drawn whole.
    pushTarget(canvas);
    canvas.clear(Color4B::BLACK);
    // Sampled as the frame's own drawing was: kept copies where it had them, direct elsewhere.
    TransformedCopy::setLearning(false);
    if (scene) {
        visit(scene, AffineTransform::IDENTITY);
    }
    TransformedCopy::setLearning(true);
    popTarget();
}

void Renderer::trackScene(Scene* scene, bool all)
{
    m_tracker.begin(all);
    // With a null scene nothing is noted, so end marks the old boxes of all the last frame's nodes
    // and they are redrawn as black.
    if (scene) {
        const RedrawTracker::Box frame{0, 0, m_frameBuffer->getWidth(), m_frameBuffer->getHeight()};
        track(scene, AffineTransform::IDENTITY, frame, false);
    }
    m_tracker.end();
    m_tracked = true;
    m_sceneDrawn = scene;
    m_changesDrawn = Node::getDrawChanges();
}

// Follows the same visibility, transforms and transition scenes as visit, because the boxes noted
// here must lie where the drawing will put its pixels. Nothing is drawn; the result is the
// tracker's marks.
void Renderer::track(Node* node, const AffineTransform& parentWorld, const RedrawTracker::Box& clip,
                     bool subtreeChanged)
{
    if (!node || !node->isVisible()) {
        return;
    }
    const AffineTransform world = parentWorld * worldTransformOf(*node);
    const Node::WalkRoles& roles = rolesOf(*node);
    if (roles.transition) {
        track(roles.transition->getShownScene(), AffineTransform::IDENTITY, clip, subtreeChanged);
    }
    // Inside a clipping panel a node shows only inside the panel's box: what changes beneath a
    // panel that moves or turns changes inside the panel's old and new boxes, which the panel
    // marks itself.
    RedrawTracker::Box inside = clip;
    SubtreeDrawing* custom = roles.custom;
    ChildClipping* panel = roles.panel;
    if (panel && panel->isClippingEnabled()) {
        inside = intersect(clip, frameBox(world.applyToRect(Rect(Vec2::ZERO, node->getContentSize()))));
    }
    const RedrawTracker::Box box = intersect(inside, frameBox(node->getDrawnBounds(world)));
    const bool changed = m_tracker.note(*node, node->getDrawnPlacement(world), box);
    // A changed node has its tiles marked by note. One that did not change, but lies under a
    // changed stencil node, may look different all the same, so its present box is marked here.
    if (subtreeChanged && !changed) {
        m_tracker.mark(box);
    }
    // A stencil node that changes (its threshold, inversion or stencil) changes how all beneath
    // it shows.
    const bool passDown = subtreeChanged || (custom && !panel && changed);
    if (custom) {
        // The stencil node is reached through the custom node, not through the loop over children.
        // Null is allowed, as track returns on it at once.
        track(custom->getStencilNode(), world, inside, passDown);
    }
    for (Node* child : node->getChildren()) {
        track(child, world, inside, passDown);
    }
}

RedrawTracker::Box Renderer::intersect(const RedrawTracker::Box& a, const RedrawTracker::Box& b)
{
    // Boxes that do not meet give crossed edges: x from 0 to 10 against 20 to 30 gives x0 = 20 and
    // x1 = 10. All such results become the one zero box, so a node out of view in two frames has
    // equal boxes in both.
    const RedrawTracker::Box both{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                                  std::min(a.y1, b.y1)};
    return both.empty() ? RedrawTracker::Box{} : both;
}

RedrawTracker::Box Renderer::frameBox(const Rect& bounds) const
{
    // Written as a negated test so that a NaN size also counts as empty.
    if (!(bounds.size.width > 0 && bounds.size.height > 0)) {
        return {};
    }
    const float height = static_cast<float>(m_frameBuffer->getHeight());
    // Converting a float beyond the range of int is undefined, so far-off bounds are clamped
    // first; the limits leave room for the spare pixel.
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -65536.0f, 65536.0f)); };
    // Rounds outwards, turns y over and adds a pixel on each side. In a frame 1136 high, x from
    // 10.3 to 20.2 and y from 100.5 to 110 give columns 9 to 22 and rows 1025 to 1037, ends
    // excluded.
    return {whole(std::floor(bounds.getMinX())) - 1, whole(std::floor(height - bounds.getMaxY())) - 1,
            whole(std::ceil(bounds.getMaxX())) + 1, whole(std::ceil(height - bounds.getMinY())) + 1};
}

void Renderer::drawFrame(Scene* scene, bool clipped)
{
    // A fresh painter: nothing left over from an unbalanced frame.
    m_painters.resize(1);
    m_painters[0] = std::make_unique<Painter>(*m_frameBuffer);
    TransformedCopy::beginFrame();
    m_clipped = clipped;
    m_clearBoxes.clear();
    if (clipped) {
        // The same boxes limit the painter and are blackened later, so whatever is cleared is also
        // drawn again.
        m_clearBoxes = m_tracker.markedBoxes();
        std::vector<PixelBox> boxes;
        boxes.reserve(m_clearBoxes.size());
        for (const RedrawTracker::Box& b : m_clearBoxes) {
            boxes.push_back({b.x0, b.y0, b.x1, b.y1});
        }
        m_painters[0]->limitTo(boxes);
    }
    m_clearPending = true;
    if (scene) {
        visit(scene, AffineTransform::IDENTITY);
    }
    // When nothing in the scene has drawn, the clear is still pending; it is settled here, or the
    // last frame's pixels would stay.
    beforeFrameDrawing(false);
    m_clipped = false;
}

void Renderer::beforeFrameDrawing(bool coversFrame)
{
    // Only the first drawing into the frame buffer itself settles the clear.
    if (!m_clearPending || m_painters.size() != 1) {
        return;
    }
    m_clearPending = false;
    // The coming picture overwrites every pixel of the frame, so blackening them first would be
    // wasted.
    if (coversFrame) {
        return;
    }
    if (!m_clipped) {
        m_frameBuffer->clear(Color4B::BLACK);
        return;
    }
    // Outside these boxes the frame buffer still holds the last frame's pixels, which this redraw
    // relies on.
    for (const RedrawTracker::Box& b : m_clearBoxes) {
        m_frameBuffer->fill(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, Color4B::BLACK);
    }
}

bool Renderer::coversTarget(const PixelView& pixels, const AffineTransform& toTargetPixels, uint8_t opacity)
{
    // A scaled or turned picture is refused even if it is large enough. The tint does not matter,
    // since it changes colour and not alpha.
    if (!pixels.opaque || opacity != 255 || !Painter::isWholePixelShift(toTargetPixels)) {
        return false;
    }
    const Canvas& target = getTarget();
    const float x = std::round(toTargetPixels.tx), y = std::round(toTargetPixels.ty);
    // All four edges are checked: on a target 640 wide, a picture 640 wide at x = 0 reaches 640
    // and passes, while at x = 1 it leaves column 0 bare.
    return x <= 0 && y <= 0 && x + static_cast<float>(pixels.width) >= static_cast<float>(target.getWidth()) &&
           y + static_cast<float>(pixels.height) >= static_cast<float>(target.getHeight());
}

void Renderer::pushTarget(Canvas& canvas)
{
    // The painter draws into the caller's canvas, which must live until the matching popTarget.
    m_painters.push_back(std::make_unique<Painter>(canvas));
}

void Renderer::popTarget()
{
    if (m_painters.size() > 1) {
        m_painters.pop_back();
    }
}

Canvas& Renderer::getTarget()
{
    return painter().getCanvas();
}

AffineTransform Renderer::worldTransformOf(const Node& node)
{
    AffineTransform world = node.getNodeToParentTransform();
    const float angle = node.getOrbitAngleZ();
    // With the anchor at x = 50 and an angle of 60 degrees the squeeze is 0.5 and the shift 25, so
    // x = 100 goes to 75 and the anchor stays at 50. The squeeze is multiplied on the right, so it
    // acts before the node's own transform.
    if (angle != 0) {
        const float squeeze = std::cos(angle * PI / 180);
        const float ax = node.getAnchorPointInPoints().x;
        // x' = ax + (x - ax) × squeeze, about the anchor in the node's own space.
        world = world * AffineTransform{squeeze, 0, 0, 1, ax - ax * squeeze, 0};
    }
    return world;
}

void Renderer::visit(Node* node, const AffineTransform& parentWorld)
{
    if (!node || !node->isVisible()) {
        return;
    }
    const AffineTransform world = parentWorld * worldTransformOf(*node);
    const Node::WalkRoles& roles = rolesOf(*node);
    if (roles.transition) {
        // The shown scene lies under the fade's colour layer.
        visit(roles.transition->getShownScene(), AffineTransform::IDENTITY);
    }
    // visitSubtree takes the place of the plain walk for the node and all beneath it, so going on
    // to drawSubtree would draw them twice.
    if (roles.custom) {
        roles.custom->visitSubtree(*this, *node, world);
        return;
    }
    drawSubtree(*node, world);
}

void Renderer::drawSubtree(Node& node, const AffineTransform& world)
{
    // The two loops share i and rely on ascending z: with z of -1, 0 and 2, the first child is
    // drawn before the node and the others after it. The list is held by reference throughout, so
    // a node's drawing must not add or remove its siblings.
    const std::vector<Node*>& children = node.getSortedChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        visit(children[i], world);
    }
    drawSelf(node, world);
    for (; i < children.size(); ++i) {
        visit(children[i], world);
    }
}

void Renderer::drawSelf(Node& node, const AffineTransform& world)
{
    // Only the node's own drawing is skipped; its children are still visited, as they may lie
    // outside its box. Offscreen targets are drawn whole, because the marks are about frame
    // pixels.
    if (m_clipped && m_painters.size() == 1 && !m_tracker.touchesMarked(node)) {
        return;
    }
    if (rolesOf(node).colourLayer) {
        fillRect(world, Rect(Vec2::ZERO, node.getContentSize()),
                 Color4B(node.getDisplayedColor(), node.getDisplayedOpacity()));
        return;
    }
    node.draw(*this, world);
}

AffineTransform Renderer::toTarget(const AffineTransform& world)
{
    // Uses the height of the current target, so the result holds only until the next push or pop.
    // On a target 1136 high, y = 100 becomes 1036 from the top.
    const AffineTransform flip{1, 0, 0, -1, 0, static_cast<float>(getTarget().getHeight())};
    return flip * world;
}

AffineTransform Renderer::pixelsToTarget(int width, int height, const AffineTransform& world, const Rect& quad,
                                         bool flipX, bool flipY)
{
    // Read from right to left: pixel space to the quad in node space, then to the world, then to
    // the target's rows.
    return toTarget(world) * pixelsToQuad(width, height, quad, flipX, flipY);
}

void Renderer::drawPixels(const PixelView& pixels, const AffineTransform& world, const Rect& quad, const Color3B& tint,
                          uint8_t opacity, bool flipX, bool flipY)
{
    if (pixels.empty() || opacity == 0 || quad.size.width == 0 || quad.size.height == 0) {
        return;
    }
    drawPixelsOnTarget(pixels, pixelsToTarget(pixels.width, pixels.height, world, quad, flipX, flipY), tint, opacity);
}

void Renderer::drawPixelsOnTarget(const PixelView& pixels, const AffineTransform& toTargetPixels, const Color3B& tint,
                                  uint8_t opacity)
{
    if (pixels.empty() || opacity == 0) {
        return;
    }
    // The question is asked with the very transform and opacity of the drawing that follows, since
    // that drawing has to stand in for the clear.
    beforeFrameDrawing(coversTarget(pixels, toTargetPixels, opacity));
    painter().drawPixels(pixels, toTargetPixels, tint, opacity);
}

void Renderer::drawPixelsAt(const PixelView& pixels, int x, int y, const Color3B& tint, uint8_t opacity)
{
    // x and y already count target pixels from the top-left corner, so there is no flip and no
    // world transform.
    drawPixelsOnTarget(pixels, AffineTransform{1, 0, 0, 1, static_cast<float>(x), static_cast<float>(y)}, tint,
                       opacity);
}

void Renderer::drawCoverage(const CoverageView& coverage, const AffineTransform& world, const Rect& quad,
                            const Color4B& color)
{
    if (coverage.empty() || color.a == 0 || quad.size.width == 0 || quad.size.height == 0) {
        return;
    }
    // The mask only borrows the coverage bits and is released on return, after the painter has
    // used it.
    Borrowed mask(PIXMAN_a8, coverage.width, coverage.height, coverage.bits, coverage.stride);
    beforeFrameDrawing(false);
    painter().drawCoverage(mask.image, coverage.width, coverage.height,
                           toTarget(world) * pixelsToQuad(coverage.width, coverage.height, quad, false, false), color);
}

void Renderer::fillRect(const AffineTransform& world, const Rect& rect, const Color4B& color)
{
    // Goes through the polygon so that a turned or skewed rectangle keeps its shape; the corners
    // are given in order round the edge.
    fillPolygon(world,
                {{rect.getMinX(), rect.getMinY()},
                 {rect.getMaxX(), rect.getMinY()},
                 {rect.getMaxX(), rect.getMaxY()},
                 {rect.getMinX(), rect.getMaxY()}},
                color);
}

void Renderer::fillPolygon(const AffineTransform& world, const std::vector<Vec2>& points, const Color4B& color)
{
    const AffineTransform t = toTarget(world);
    std::vector<Vec2> onTarget;
    onTarget.reserve(points.size());
    for (const Vec2& p : points) {
        onTarget.push_back(t.apply(p));
    }
    beforeFrameDrawing(false);
    painter().fillPolygon(onTarget.data(), static_cast<int>(onTarget.size()), color);
}

void Renderer::pushClipRect(const AffineTransform& world, const Rect& rect)
{
    const AffineTransform t = toTarget(world);
    // The four corners are carried over one by one instead of as an upright box, so a turned panel
    // clips along its turned edges.
    const Vec2 corners[4] = {t.apply({rect.getMinX(), rect.getMinY()}), t.apply({rect.getMaxX(), rect.getMinY()}),
                             t.apply({rect.getMaxX(), rect.getMaxY()}), t.apply({rect.getMinX(), rect.getMaxY()})};
    // The clear must be settled before the clip goes on. Otherwise an opaque picture drawn inside
    // the clip could count as covering the frame and leave old pixels around it.
    beforeFrameDrawing(false);
    painter().pushClip(corners);
}

void Renderer::popClip()
{
    // Acts on the current target's painter, so a clip has to be popped while the target it was
    // pushed on is on top.
    painter().popClip();
}

void Renderer::beginStencil()
{
    // Settled before the stencil starts, for the same reason as with a clip; the two later stencil
    // calls therefore need no check of their own.
    beforeFrameDrawing(false);
    painter().beginStencil();
}

void Renderer::beginStencilContent(float alphaThreshold, bool inverted)
{
    painter().beginStencilContent(alphaThreshold, inverted);
}

void Renderer::endStencil()
{
    painter().endStencil();
}

} // namespace engine
