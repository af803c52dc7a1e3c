#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scheduler.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class ChildClipping;
class Renderer;
class SubtreeDrawing;
class Touch;
class TransitionFade;

// A scene-graph node: children (retained), placement, look, life cycle, actions and timers.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- hierarchy ---------------------------------------------------------------------
    // A child added to a running parent enters at once. A node that already has a parent is
    // refused (logged), as is null.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup ends the child's actions, timers and listeners (and its subtree's).
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return m_parent; }
    // In the order they were added.
    const std::vector<Node*>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    // Sorted by local z, then by arrival (re-ordering counts as a new arrival): the last
    // child added or re-ordered draws on top at equal z.
    void sortAllChildren();
    const std::vector<Node*>& getSortedChildren();

    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    int getLocalZOrder() const { return m_localZOrder; }
    // A new z re-orders the node as a new arrival; the same z leaves it where it is.
    virtual void setLocalZOrder(int localZOrder);
    virtual void reorderChild(Node* child, int localZOrder);
    // Arrival stamp used to break z ties.
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    // --- geometry ----------------------------------------------------------------------
    const Vec2& getPosition() const { return m_position; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }

    // Normalised (0..1 of the content size); the point that sits at the position.
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchor);
    // The anchor in points.
    Vec2 getAnchorPointInPoints() const;
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& size);

    // getScale is meaningful when both factors are equal; it returns scale X.
    float getScale() const { return m_scaleX; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // Degrees, clockwise positive.
    float getRotation() const { return m_rotation; }
    virtual void setRotation(float degrees);
    // Degrees: skew X leans vertical lines, skew Y leans horizontal lines.
    float getSkewX() const { return m_skewX; }
    float getSkewY() const { return m_skewY; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    // When set, the position places the bottom-left corner whatever the anchor
    // (rotation and scale still pivot on the anchor).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    // Orbit camera of a 3-D card flip, in degrees. The renderer applies it as a horizontal
    // squeeze by cos(angleZ) about the anchor, so 90 shows the card edge-on and 180 mirrored;
    // angleX is kept for completeness and does not change the drawing.
    void setOrbitAngles(float angleZ, float angleX);
    float getOrbitAngleZ() const { return m_orbitAngleZ; }
    float getOrbitAngleX() const { return m_orbitAngleX; }
    // The squeeze as a local-space transform: the renderer draws the node and its subtree
    // with getNodeToWorldTransform() * getOrbitTransform().
    AffineTransform getOrbitTransform() const;

    // Local space (origin at the bottom-left of the content box) to parent space.
    virtual const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    // The content box mapped into parent space, axis-aligned.
    virtual Rect getBoundingBox() const;

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point rather than the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

    // --- look --------------------------------------------------------------------------
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible);

    // Displayed = own × parent's displayed / 255 while cascading is on (the default).
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    const Color3B& getColor() const { return m_color; }
    virtual void setColor(const Color3B& color);
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    // Recompute this node's displayed value from the parent's and pass it down.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- life --------------------------------------------------------------------------
    // Enter and exit run top-down: a node's handler, then its children's. Overrides must
    // call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Ends actions, timers and touch listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- actions -----------------------------------------------------------------------
    // The action takes its first step on the next tick, and only while this node runs.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers ------------------------------------------------------------------------
    using TimerCallback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = Scheduler::REPEAT_FOREVER;

    // Fires after delay (or after interval when delay is 0), then every interval, repeat+1
    // times in all; interval 0 means every frame. Scheduling a key again replaces it.
    void schedule(TimerCallback callback, const std::string& key, float interval, unsigned repeat, float delay);
    void schedule(TimerCallback callback, const std::string& key, float interval);
    void schedule(TimerCallback callback, const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    virtual void update(float dt);

    // --- drawing -----------------------------------------------------------------------
    // Called by the renderer for each visible node in draw order; draws nothing by default.
    virtual void draw(Renderer& renderer, const AffineTransform& worldTransform);
    // The box (world space) that draw may touch under worldTransform; empty for a node that
    // draws nothing. A kind that overrides draw overrides this to cover all it draws.
    virtual Rect getDrawnBounds(const AffineTransform& worldTransform) const;
    // What of the world transform the drawing depends on: two transforms with the same
    // placement draw the same pixels (a kind that snaps to whole pixels gives the snapped
    // position). The world transform itself by default.
    virtual AffineTransform getDrawnPlacement(const AffineTransform& worldTransform) const { return worldTransform; }

    // Redraw tracking: what a node draws changed in a way its placement does not show (its own
    // look or content). Every setter that changes the drawing calls it; the renderer then
    // redraws the node where it was and where it is.
    void markDrawChanged()
    {
        ++m_drawVersion;
        ++s_drawChanges;
    }
    // Changes with every markDrawChanged; a kind whose drawing follows state its setters do
    // not mark (another node, a widget's state) mixes that in with drawVersionWith.
    virtual uint64_t getDrawVersion() const { return m_drawVersion; }
    // Changes whenever any node's drawing or the tree's shape changes: a frame in which it
    // holds still needs no drawing.
    static uint64_t getDrawChanges() { return s_drawChanges; }
    // The renderer's note of where this node stands in its record of the last frame drawn.
    struct DrawnMark {
        uint64_t pass = 0;
        uint32_t index = 0;
    };
    DrawnMark& drawnMark() { return m_drawnMark; }
    // What the renderer's walk makes of this node's kind, worked out at its first walk (a
    // cast on every visit of every frame is a search of the class's bases).
    struct WalkRoles {
        bool known = false;
        bool colourLayer = false;
        TransitionFade* transition = nullptr;
        SubtreeDrawing* custom = nullptr;
        ChildClipping* panel = nullptr;
    };
    WalkRoles& walkRoles() { return m_walkRoles; }

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }

protected:
    friend class ActionManager;

    // This node's drawing version mixed with the bytes of some state (FNV-1a).
    template <class... State>
    uint64_t drawVersionWith(const State&... state) const
    {
        uint64_t h = 1469598103934665603ull ^ m_drawVersion;
        auto mix = [&h](const auto& value) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
            for (std::size_t i = 0; i < sizeof value; ++i) {
                h = (h ^ bytes[i]) * 1099511628211ull;
            }
        };
        (mix(state), ...);
        return h;
    }
    // The axis-aligned world box of a rectangle of this node's space.
    static Rect worldBox(const AffineTransform& world, const Rect& local) { return world.applyToRect(local); }
    friend class Scheduler;

    Node();

    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    void markTransformDirty()
    {
        m_transformDirty = true;
        ++s_drawChanges;
    }

private:
    static uint64_t nextOrderOfArrival();

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    std::vector<Node*> m_sortedChildren;
    bool m_sortDirty = false;
    int m_localZOrder = 0;
    uint64_t m_orderOfArrival = 0;
    std::string m_name;
    int m_tag = INVALID_TAG;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    float m_skewX = 0;
    float m_skewY = 0;
    bool m_ignoreAnchorPointForPosition = false;
    float m_orbitAngleZ = 0;
    float m_orbitAngleX = 0;
    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;

    bool m_visible = true;
    uint8_t m_opacity = 255;
    uint8_t m_displayedOpacity = 255;
    Color3B m_color = Color3B::WHITE;
    Color3B m_displayedColor = Color3B::WHITE;
    bool m_cascadeOpacity = true;
    bool m_cascadeColor = true;

    bool m_running = false;
    bool m_transitionFinished = false;
    // Frame in which the node last entered: its actions and timers count time from the next.
    uint64_t m_frameEntered = 0;

    Scheduler* m_scheduler;
    ActionManager* m_actionManager;

    uint64_t m_drawVersion = 0;
    DrawnMark m_drawnMark;
    WalkRoles m_walkRoles;
    static inline uint64_t s_drawChanges = 0;
};

} // namespace engine
