/*
 * Keeps a tree of retained children and derives each node's transform, displayed look and draw
 * order from it. Setters either mark a result stale, as with the transform and the sorted child
 * list, which getters rebuild on demand, or push it down the subtree at once, as with displayed
 * opacity and colour. Enter, exit and cleanup walk the children through a snapshot, so handlers
 * may change the tree meanwhile. Actions, timers and listeners are held outside the node, under
 * its pointer, so both cleanup and the destructor clear them.
 */
#include "engine/scene/Node.h"

#include "engine/platform/Log.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

float toRadians(float degrees)
{
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Treats 255 as one and rounds down: 128 with 255 stays 128, and 128 with 128 gives 16384 / 255 =
// 64.
uint8_t multiply(uint8_t a, uint8_t b)
{
    return static_cast<uint8_t>(static_cast<unsigned>(a) * b / 255);
}

// Children may be removed (and released) by the very handlers we call on their siblings.
template <class F>
void forEachChildSafely(Node* parent, const std::vector<Node*>& children, F&& f)
{
    // The copy keeps the loop valid when a handler changes the children vector, and retaining
    // every child before the first call keeps a removed one alive until the loops are done with
    // it. Children added by a handler are not in the copy and are not visited.
    std::vector<Node*> snapshot = children;
    for (Node* child : snapshot) {
        child->retain();
    }
    for (Node* child : snapshot) {
        // Skips a child that an earlier handler detached or moved to another parent.
        if (child->getParent() == parent) {
            f(child);
        }
    }
    for (Node* child : snapshot) {
        child->release();
    }
}

} // namespace

// The destructor still calls through both pointers, so the scheduler and the action manager have
// to outlive the node.
Node::Node()
    : m_scheduler(Director::getInstance().getScheduler()), m_actionManager(Director::getInstance().getActionManager())
{
}

Node::~Node()
{
    ++s_drawChanges;
    // A node removed with cleanup false can get here with all of these still registered, so they
    // are ended once more for this node.
    m_actionManager->removeAllActionsFromTarget(this);
    m_scheduler->unscheduleAllForTarget(this);
    EventDispatcher::getInstance().removeEventListenersForTarget(this);
    for (Node* child : m_children) {
        // A child retained elsewhere outlives this node and must not keep a pointer to it.
        child->m_parent = nullptr;
        child->release();
    }
}

Node* Node::create()
{
    Node* node = new Node();
    // A node that fails init is not in the autorelease pool yet, so it is deleted directly. On
    // success the caller has to retain the node or add it to a parent to keep it.
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool Node::init()
{
    return true;
}

uint64_t Node::nextOrderOfArrival()
{
    // One counter serves all nodes, so no two stamps are equal. The first is 1, which leaves the
    // field's initial 0 to nodes not yet inserted.
    static uint64_t counter = 0;
    return ++counter;
}

// --- hierarchy -----------------------------------------------------------------------------

void Node::addChild(Node* child)
{
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder)
{
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    // Set before insertion, so the child's onEnter can already rely on its tag.
    if (child) {
        child->m_tag = tag;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (child) {
        child->m_name = name;
    }
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder)
{
    if (!child) {
        return;
    }
    if (child->m_parent) {
        ENGINE_LOG("scene", "addChild: node '%s' already has a parent", child->m_name.c_str());
        return;
    }
    child->retain();
    m_children.push_back(child);
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = nextOrderOfArrival();
    m_sortDirty = true;
    // Drawn anew in its new place in the draw order.
    child->markDrawChanged();

    // Brought up to date before onEnter, so enter handlers see the look under the new parent. With
    // cascading off, 255 and white are the factors that leave the child's own values unchanged.
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::WHITE);

    if (m_running) {
        child->onEnter();
        // The child's onEnter may have removed it again, hence the parent test. If this node's own
        // transition is still under way, the child gets the call later, from
        // onEnterTransitionDidFinish.
        if (m_transitionFinished && child->m_parent == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::detachChild(Node* child, bool cleanup)
{
    RefGuard<Node> guard(child);
    // Exit handlers run while the child is still attached, so they may reach their parent.
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Looked up only after the handlers have run, since they may add or remove siblings and would
    // invalidate an earlier iterator.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) {
        return; // an exit handler already took it out
    }
    m_children.erase(it);
    // m_sortedChildren still lists the removed child; the flag makes getSortedChildren rebuild it
    // before handing it out.
    m_sortDirty = true;
    ++s_drawChanges;
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup)
{
    // Makes a second removal, or removing some other node's child, do nothing.
    if (!child || child->m_parent != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Every child exits before any of them is released (and maybe destroyed).
    forEachChildSafely(this, m_children, [&](Node* child) {
        if (child->m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
    });
    std::vector<Node*> children;
    // The members are emptied before any release, so code run by a child's destructor finds this
    // node already without children.
    children.swap(m_children);
    m_sortedChildren.clear();
    // An empty sorted list needs no rebuild, so the flag is cleared rather than set.
    m_sortDirty = false;
    ++s_drawChanges;
    // Every parent pointer is cleared before the first release, so nothing run by a release finds
    // a sibling still pointing here.
    for (Node* child : children) {
        child->m_parent = nullptr;
    }
    for (Node* child : children) {
        child->release();
    }
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent) {
        // Goes through the virtual removeChild, so a parent that overrides it handles this removal
        // too.
        m_parent->removeChild(this, cleanup);
    }
}

void Node::sortAllChildren()
{
    // Only the copy is sorted; m_children keeps insertion order. Children added with z 1, 0, 1
    // sort as second, first, third. Calling reorderChild on the first with z 1 then gives second,
    // third, first.
    m_sortedChildren = m_children;
    std::stable_sort(m_sortedChildren.begin(), m_sortedChildren.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) {
            return a->m_localZOrder < b->m_localZOrder;
        }
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_sortDirty = false;
}

const std::vector<Node*>& Node::getSortedChildren()
{
    // The returned reference is to the member itself, so a later rebuild or removal of all
    // children changes the list a caller is walking.
    if (m_sortDirty) {
        sortAllChildren();
    }
    return m_sortedChildren;
}

Node* Node::getChildByName(const std::string& name) const
{
    // Looks at direct children only, in insertion order, so the earliest added wins when names
    // repeat.
    for (Node* child : m_children) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const
{
    // Same search as by name. Untagged children hold INVALID_TAG, so asking for that value returns
    // the first of them.
    for (Node* child : m_children) {
        if (child->m_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int localZOrder)
{
    // Only a change of z re-orders; setting the same z keeps the node's place.
    if (localZOrder == m_localZOrder) {
        return;
    }
    // Without a parent there is no order to update; the stored z is used later by the addChild
    // overload that takes no z.
    if (m_parent) {
        m_parent->reorderChild(this, localZOrder);
    } else {
        m_localZOrder = localZOrder;
    }
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->m_parent != this) {
        return;
    }
    child->m_localZOrder = localZOrder;
    // A new stamp is given even for an unchanged z, so a direct call moves the child above its
    // equals, unlike setLocalZOrder.
    child->m_orderOfArrival = nextOrderOfArrival();
    m_sortDirty = true;
    child->markDrawChanged();
}

// --- geometry ------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    // Setting the same value leaves s_drawChanges still, so repeating it every frame does not
    // cause a redraw. The other geometry setters do the same.
    if (position == m_position) {
        return;
    }
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (anchor == m_anchorPoint) {
        return;
    }
    m_anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const
{
    // An anchor of (0.5, 0.5) on a 200 by 100 box gives (100, 50).
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setContentSize(const Size& size)
{
    if (size == m_contentSize) {
        return;
    }
    m_contentSize = size;
    // The size enters the transform through the anchor in points.
    markTransformDirty();
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    if (scaleX == m_scaleX && scaleY == m_scaleY) {
        return;
    }
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX)
{
    if (scaleX == m_scaleX) {
        return;
    }
    m_scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    if (scaleY == m_scaleY) {
        return;
    }
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    if (degrees == m_rotation) {
        return;
    }
    m_rotation = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees)
{
    if (degrees == m_skewX) {
        return;
    }
    m_skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees)
{
    if (degrees == m_skewY) {
        return;
    }
    m_skewY = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (ignore == m_ignoreAnchorPointForPosition) {
        return;
    }
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setOrbitAngles(float angleZ, float angleX)
{
    if (angleZ == m_orbitAngleZ && angleX == m_orbitAngleX) {
        return;
    }
    // The orbit angles are not part of the cached transform, so the draw version is raised instead
    // of marking the transform dirty.
    markDrawChanged();
    m_orbitAngleZ = angleZ;
    m_orbitAngleX = angleX;
}

AffineTransform Node::getOrbitTransform() const
{
    const Vec2 anchor = getAnchorPointInPoints();
    const float squeeze = std::cos(toRadians(m_orbitAngleZ));
    // The translation holds the anchor's x in place. With the anchor at x 50 and an angle of 60,
    // squeeze is 0.5 and the shift 25: x 50 stays at 50 and x 100 goes to 75.
    return {squeeze, 0, 0, 1, anchor.x - squeeze * anchor.x, 0};
}

const AffineTransform& Node::getNodeToParentTransform() const
{
    // The cache covers only the step to the parent, so moving an ancestor leaves it valid. It is
    // mutable so that this const getter can rebuild it.
    if (!m_transformDirty) {
        return m_transform;
    }
    // parent = translate(pivot) * rotate * scale * skew * translate(-anchor), where the
    // pivot is the position, or the anchor's place above a bottom-left position.
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 pivot = m_position;
    if (m_ignoreAnchorPointForPosition) {
        // Cancels the -anchor below when there is no rotation, scale or skew. Position (10, 20)
        // with an anchor at (50, 50) gives pivot (60, 70), offset (-50, -50) and translation (10,
        // 20).
        pivot += anchor;
    }
    const float r = toRadians(m_rotation);
    const float cr = std::cos(r);
    const float sr = std::sin(r);
    // Clockwise: x' = x cos + y sin, y' = -x sin + y cos.
    const AffineTransform rotateScale{cr * m_scaleX, -sr * m_scaleX, sr * m_scaleY, cr * m_scaleY, 0, 0};
    // A skew X of 45 sends (0, 10) to (10, 10): height turns into sideways shift.
    const AffineTransform skew{1, std::tan(toRadians(m_skewY)), std::tan(toRadians(m_skewX)), 1, 0, 0};
    AffineTransform t = rotateScale * skew;
    // t has no translation yet, so this is only the turned, scaled and skewed -anchor. Adding the
    // pivot makes the anchor land exactly on it.
    const Vec2 offset = t.apply(-anchor);
    t.tx = pivot.x + offset.x;
    t.ty = pivot.y + offset.y;
    m_transform = t;
    m_transformDirty = false;
    return m_transform;
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // Each ancestor is multiplied on the left, so a point passes through this node's transform
        // first and the root's last. The product is worked out anew on every call, and orbit
        // squeezes are not in it.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverse();
}

Rect Node::getBoundingBox() const
{
    // Children that stick out are not counted. A 100 by 100 box turned by 45 degrees gives a box
    // about 141 on each side.
    return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO, m_contentSize));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Subtracted after the mapping, in this node's own units, so a world point on the anchor gives
    // (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    // Added before the mapping, which makes this the reverse of convertToNodeSpaceAR.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const
{
    // The touch must not be null, and its location is taken as a world point.
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const
{
    return convertToNodeSpaceAR(touch->getLocation());
}

// --- look ----------------------------------------------------------------------------------

void Node::setVisible(bool visible)
{
    if (visible != m_visible) {
        // Children keep their own flag; hiding a node does not change what their isVisible
        // returns.
        m_visible = visible;
        markDrawChanged();
    }
}

void Node::setOpacity(uint8_t opacity)
{
    m_opacity = opacity;
    // The parent's cascade switch decides here; this node's own switch governs only what it passes
    // to its children. Opacity 128 under a parent displayed at 128 comes out as 64.
    updateDisplayedOpacity(m_parent && m_parent->m_cascadeOpacity ? m_parent->m_displayedOpacity : 255);
}

void Node::setColor(const Color3B& color)
{
    m_color = color;
    updateDisplayedColor(m_parent && m_parent->m_cascadeColor ? m_parent->m_displayedColor : Color3B::WHITE);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    m_cascadeOpacity = enabled;
    // The switch does not affect this node's own displayed value, so only the children are
    // refreshed.
    for (Node* child : m_children) {
        child->updateDisplayedOpacity(enabled ? m_displayedOpacity : 255);
    }
}

void Node::setCascadeColorEnabled(bool enabled)
{
    m_cascadeColor = enabled;
    for (Node* child : m_children) {
        child->updateDisplayedColor(enabled ? m_displayedColor : Color3B::WHITE);
    }
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    const uint8_t displayed = multiply(m_opacity, parentOpacity);
    // Only nodes whose displayed value really changes are marked for redraw, although the walk
    // below still visits the whole subtree.
    if (displayed != m_displayedOpacity) {
        m_displayedOpacity = displayed;
        markDrawChanged();
    }
    const uint8_t passed = m_cascadeOpacity ? m_displayedOpacity : 255;
    for (Node* child : m_children) {
        child->updateDisplayedOpacity(passed);
    }
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    const Color3B displayed{multiply(m_color.r, parentColor.r), multiply(m_color.g, parentColor.g),
                            multiply(m_color.b, parentColor.b)};
    if (!(displayed == m_displayedColor)) {
        m_displayedColor = displayed;
        markDrawChanged();
    }
    // White multiplies each channel by 255 / 255, so the children show their own colours.
    const Color3B passed = m_cascadeColor ? m_displayedColor : Color3B::WHITE;
    for (Node* child : m_children) {
        child->updateDisplayedColor(passed);
    }
}

// --- life ----------------------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the snapshot is taken, so a child added by a handler during the walk is entered
    // by insertChild, and by that alone.
    m_running = true;
    m_frameEntered = Director::getInstance().getTotalFrames();
    forEachChildSafely(this, m_children, [](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish()
{
    m_transitionFinished = true;
    forEachChildSafely(this, m_children, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart()
{
    // The running flag is still set during this walk; onExit clears it afterwards.
    forEachChildSafely(this, m_children, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit()
{
    // Cleared before the children exit, so a node that a handler adds here meanwhile is not
    // entered.
    m_running = false;
    m_transitionFinished = false;
    forEachChildSafely(this, m_children, [](Node* child) { child->onExit(); });
}

void Node::cleanup()
{
    // Runs whether or not the node is running. Removal with cleanup false skips it, so actions,
    // timers and listeners stay registered while the node is detached.
    stopAllActions();
    unscheduleAllCallbacks();
    EventDispatcher::getInstance().removeEventListenersForTarget(this);
    forEachChildSafely(this, m_children, [](Node* child) { child->cleanup(); });
}

// --- actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    m_actionManager->addAction(action, this);
    return action;
}

void Node::stopAction(Action* action)
{
    // This node is not passed along, so the action is identified by its pointer alone.
    m_actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    m_actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActions()
{
    m_actionManager->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const
{
    return m_actionManager->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const
{
    return m_actionManager->getNumberOfRunningActionsInTarget(this);
}

// --- timers --------------------------------------------------------------------------------

void Node::schedule(TimerCallback callback, const std::string& key, float interval, unsigned repeat, float delay)
{
    // The other keyed overloads end up here. The node and the key together name the timer, so
    // different nodes can use the same key.
    m_scheduler->schedule(std::move(callback), this, key, interval, repeat, delay);
}

void Node::schedule(TimerCallback callback, const std::string& key, float interval)
{
    schedule(std::move(callback), key, interval, REPEAT_FOREVER, 0);
}

void Node::schedule(TimerCallback callback, const std::string& key)
{
    schedule(std::move(callback), key, 0, REPEAT_FOREVER, 0);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key)
{
    // A repeat of 0 means a single firing.
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::scheduleUpdate()
{
    m_scheduler->scheduleUpdate(this);
}

void Node::unscheduleUpdate()
{
    m_scheduler->unscheduleUpdate(this);
}

void Node::unschedule(const std::string& key)
{
    m_scheduler->unschedule(this, key);
}

void Node::unscheduleAllCallbacks()
{
    m_scheduler->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const
{
    return m_scheduler->isScheduled(this, key);
}

// Does nothing, so scheduleUpdate can be called on a node that does not override it.
void Node::update(float) {}

Rect Node::getDrawnBounds(const AffineTransform&) const
{
    return Rect();
}

// Empty rather than pure virtual, so a plain Node can be created to group children.
void Node::draw(Renderer&, const AffineTransform&) {}

} // namespace engine
