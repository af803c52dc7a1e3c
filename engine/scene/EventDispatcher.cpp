/*
 * Takes one event at a time, builds the ordered list of listeners that may hear it and calls them
 * until the list ends or the event is stopped. m_listeners holds a reference to each registered
 * listener, and m_nodeListeners indexes the scene-graph ones by node; adopt and unregister change
 * both together. Dispatching walks a retained snapshot and tests isActive again before each call,
 * because earlier callbacks may have changed the state. A one-by-one listener claims a touch when
 * it begins and hears its later events only while the claim lasts.
 */
#include "engine/scene/EventDispatcher.h"

#include "engine/platform/Log.h"
#include "engine/scene/EventCustom.h"
#include "engine/scene/EventKeyboard.h"
#include "engine/scene/EventListenerCustom.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "engine/scene/EventListenerTouchAllAtOnce.h"
#include "engine/scene/EventListenerTouchOneByOne.h"
#include "engine/scene/EventTouch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {

// Holds the references taken on a dispatch snapshot.
class RetainedListeners {
public:
    explicit RetainedListeners(std::vector<EventListener*> listeners) : m_listeners(std::move(listeners))
    {
        for (EventListener* listener : m_listeners) {
            listener->retain();
        }
    }
    ~RetainedListeners()
    {
        for (EventListener* listener : m_listeners) {
            listener->release();
        }
    }
    RetainedListeners(const RetainedListeners&) = delete;
    RetainedListeners& operator=(const RetainedListeners&) = delete;

    const std::vector<EventListener*>& get() const { return m_listeners; }

private:
    std::vector<EventListener*> m_listeners;
};

// A listener without a node needs only to be registered and enabled; one with a node also needs
// that node running. collect uses this to build the list, and the dispatch loops use it again
// before each call.
bool isActive(const EventListener* listener)
{
    if (!listener->isRegistered() || !listener->isEnabled()) {
        return false;
    }
    const Node* node = listener->getSceneGraphNode();
    return node == nullptr || node->isRunning();
}

// Calls fn with the listener's node kept alive and set as the event's current target.
template <class Fn>
void invoke(EventListener* listener, Event* event, Fn&& fn)
{
    // Read once up front: if the callback removes the listener, unregister sets its m_node to
    // null, while this local and its guard still hold the node.
    Node* node = listener->getSceneGraphNode();
    RefGuard<Node> keepNode(node);
    event->setCurrentTarget(node);
    fn();
    event->setCurrentTarget(nullptr);
}

// Depth-first draw order: children with z < 0, the node, then the other children.
void numberInDrawOrder(Node* node, std::unordered_map<Node*, std::size_t>& drawIndex,
                       const std::unordered_set<Node*>& wanted, std::size_t& next)
{
    // Relies on the children being sorted by z, since the first loop stops at the first z of 0 or
    // more. For a parent with children A (z -1) and B (z 0), the numbers are A 0, parent 1, B 2.
    const std::vector<Node*>& children = node->getSortedChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], drawIndex, wanted, next);
    }
    if (wanted.count(node) != 0) {
        drawIndex[node] = next;
    }
    ++next;
    for (; i < children.size(); ++i) {
        numberInDrawOrder(children[i], drawIndex, wanted, next);
    }
}

} // namespace

EventDispatcher& EventDispatcher::getInstance()
{
    // Never destroyed: node destructors that run at exit still reach it.
    static EventDispatcher* instance = new EventDispatcher();
    return *instance;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (listener == nullptr || node == nullptr) {
        logLine("EventDispatcher", "scene-graph listener or node is null; ignored");
        return;
    }
    adopt(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (listener == nullptr) {
        logLine("EventDispatcher", "fixed-priority listener is null; ignored");
        return;
    }
    if (fixedPriority == 0) {
        logLine("EventDispatcher", "fixed priority 0 is reserved for scene-graph listeners; ignored");
        return;
    }
    adopt(listener, nullptr, fixedPriority);
}

// Both add methods end here. A scene-graph listener always gets priority 0 and a fixed one a null
// node, so m_node alone tells the two kinds apart in collect.
void EventDispatcher::adopt(EventListener* listener, Node* node, int fixedPriority)
{
    if (listener->isRegistered()) {
        logLine("EventDispatcher", "listener is already registered; ignored");
        return;
    }
    listener->retain();
    listener->m_registered = true;
    listener->m_node = node;
    listener->m_fixedPriority = fixedPriority;
    listener->m_order = m_nextOrder++;
    m_listeners.push_back(listener);
    if (node)
        m_nodeListeners[node].push_back(listener);
}

// Undoes adopt. The listener must be registered, since the result of find is erased without a
// check; callers test isRegistered or pick from the registered lists.
void EventDispatcher::unregister(EventListener* listener)
{
    m_listeners.erase(std::find(m_listeners.begin(), m_listeners.end(), listener));
    if (Node* node = listener->m_node) {
        auto it = m_nodeListeners.find(node);
        if (it != m_nodeListeners.end()) {
            std::erase(it->second, listener);
            if (it->second.empty()) {
                m_nodeListeners.erase(it);
            }
        }
    }
    listener->m_registered = false;
    listener->m_node = nullptr;
    listener->m_fixedPriority = 0;
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        // If the listener is registered again later, it starts without claims from its earlier
        // registration.
        static_cast<EventListenerTouchOneByOne*>(listener)->dropAllClaims();
    }
    // Comes last, because this may be the final reference and the listener is then destroyed.
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (listener != nullptr && listener->isRegistered()) {
        unregister(listener);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node)
{
    auto it = m_nodeListeners.find(node);
    if (it == m_nodeListeners.end()) {
        return;
    }
    // A copy, because unregister erases from the stored vector and removes the map entry with its
    // last listener, which would invalidate the loop.
    const std::vector<EventListener*> listeners = it->second;
    for (EventListener* listener : listeners) {
        unregister(listener);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    // Gathered first, since unregister erases from m_listeners, which the loop below is walking.
    std::vector<EventListener*> matching;
    for (EventListener* listener : m_listeners) {
        if (listener->getType() == EventListener::Type::CUSTOM &&
            static_cast<EventListenerCustom*>(listener)->getEventName() == eventName) {
            matching.push_back(listener);
        }
    }
    for (EventListener* listener : matching) {
        unregister(listener);
    }
}

// Filters by type, activity and, for custom events, name, then splits the listeners into three
// groups, sorts each and joins them. The returned pointers carry no reference; callers wrap them
// in RetainedListeners before any callback runs. With fixed priorities 3, -1 and -5 and one node
// listener, the order is -5, -1, the node's, 3.
std::vector<EventListener*> EventDispatcher::collect(EventListener::Type type, const std::string* customName)
{
    std::vector<EventListener*> negative;
    std::vector<EventListener*> sceneGraph;
    std::vector<EventListener*> positive;
    for (EventListener* listener : m_listeners) {
        if (listener->getType() != type || !isActive(listener)) {
            continue;
        }
        if (customName != nullptr && static_cast<EventListenerCustom*>(listener)->getEventName() != *customName) {
            continue;
        }
        // The node is tested first: scene-graph listeners have fixed priority 0 and would
        // otherwise fall into the positive group.
        if (listener->m_node != nullptr) {
            sceneGraph.push_back(listener);
        } else if (listener->m_fixedPriority < 0) {
            negative.push_back(listener);
        } else {
            positive.push_back(listener);
        }
    }

    const auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->m_fixedPriority < b->m_fixedPriority;
    };
    // m_listeners is in registration order, so a stable sort keeps ties in that order.
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);

    if (!sceneGraph.empty()) {
        std::unordered_set<Node*> wanted;
        std::vector<Node*> roots;
        for (EventListener* listener : sceneGraph) {
            Node* node = listener->m_node;
            wanted.insert(node);
            while (node->getParent() != nullptr) {
                node = node->getParent();
            }
            // Listeners may sit in separate trees. Each root is walked once, in the order first
            // met here, and the numbering runs on across roots, so a later tree is asked before an
            // earlier one.
            if (std::find(roots.begin(), roots.end(), node) == roots.end()) {
                roots.push_back(node);
            }
        }
        std::unordered_map<Node*, std::size_t> drawIndex;
        std::size_t next = 0;
        for (Node* root : roots) {
            numberInDrawOrder(root, drawIndex, wanted, next);
        }
        std::stable_sort(sceneGraph.begin(), sceneGraph.end(), [&](const EventListener* a, const EventListener* b) {
            // A higher number means drawn later, hence on top, so it goes first. With A 0, parent
            // 1 and B 2 the order is B, parent, A.
            return drawIndex.at(a->m_node) > drawIndex.at(b->m_node);
        });
    }

    std::vector<EventListener*> ordered = std::move(negative);
    ordered.insert(ordered.end(), sceneGraph.begin(), sceneGraph.end());
    ordered.insert(ordered.end(), positive.begin(), positive.end());
    return ordered;
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (event == nullptr) {
        return;
    }
    if (!m_enabled) {
        if (event->getType() == Event::Type::TOUCH) {
            releaseClaims(static_cast<EventTouch*>(event));
        }
        return;
    }

    switch (event->getType()) {
    case Event::Type::TOUCH:
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        break;
    case Event::Type::KEYBOARD: {
        auto* keyEvent = static_cast<EventKeyboard*>(event);
        RetainedListeners listeners(collect(EventListener::Type::KEYBOARD, nullptr));
        for (EventListener* base : listeners.get()) {
            if (!isActive(base)) {
                continue;
            }
            auto* listener = static_cast<EventListenerKeyboard*>(base);
            // A copy: the callback may replace its own handler.
            const auto callback = keyEvent->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
            if (callback) {
                invoke(listener, event, [&] { callback(keyEvent->getKeyCode(), event); });
            }
            if (event->isStopped()) {
                break;
            }
        }
        break;
    }
    case Event::Type::CUSTOM: {
        auto* customEvent = static_cast<EventCustom*>(event);
        RetainedListeners listeners(collect(EventListener::Type::CUSTOM, &customEvent->getEventName()));
        for (EventListener* base : listeners.get()) {
            if (!isActive(base)) {
                continue;
            }
            auto* listener = static_cast<EventListenerCustom*>(base);
            if (listener->getCallback()) {
                invoke(listener, event, [&] { listener->getCallback()(customEvent); });
            }
            if (event->isStopped()) {
                break;
            }
        }
        break;
    }
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    // The event lives in this stack frame, so a listener must not keep its pointer after the call.
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

// Runs in two phases. One-by-one listeners get each touch in turn, and a swallowing one takes it
// out of unswallowed; all-at-once listeners then get what is left in a single call. If touches 1
// and 2 begin and a swallowing listener claims 1, the second phase receives only 2.
void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
    using Code = EventTouch::EventCode;
    const Code code = event->getEventCode();
    std::vector<Touch*> unswallowed = event->getTouches();
    // The event's touches stay alive even if a callback drops the last other reference.
    for (Touch* touch : event->getTouches()) {
        touch->retain();
    }

    {
        RetainedListeners oneByOne(collect(EventListener::Type::TOUCH_ONE_BY_ONE, nullptr));
        for (Touch* touch : event->getTouches()) {
            bool swallowed = false;
            for (EventListener* base : oneByOne.get()) {
                // Checked per touch: the touches of an event share one snapshot, and a callback
                // for an earlier touch may have removed or disabled this listener.
                if (!isActive(base)) {
                    continue;
                }
                auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
                bool heard = false;
                if (code == Code::BEGAN) {
                    if (listener->onTouchBegan) {
                        bool claimed = false;
                        const auto began = listener->onTouchBegan;
                        invoke(listener, event, [&] { claimed = began(touch, event); });
                        // A listener removed inside its own began cannot keep the claim.
                        if (claimed && listener->isRegistered()) {
                            // unregister has already dropped the claims by then, and releaseClaims
                            // walks only registered listeners, so a claim added after removal
                            // would stay.
                            listener->claim(touch);
                        }
                        heard = claimed;
                    }
                } else if (listener->hasClaimed(touch)) {
                    // A claimer counts as having heard the touch even without a callback for this
                    // event code, so a swallowing one still hides the touch from later listeners.
                    heard = true;
                    const auto callback = code == Code::MOVED   ? listener->onTouchMoved
                                          : code == Code::ENDED ? listener->onTouchEnded
                                                                : listener->onTouchCancelled;
                    if (code != Code::MOVED) {
                        // Dropped before the callback, so the claim is already gone if the
                        // callback removes the listener or dispatches further events.
                        listener->dropClaim(touch);
                    }
                    if (callback) {
                        invoke(listener, event, [&] { callback(touch, event); });
                    }
                }
                if (event->isStopped()) {
                    break;
                }
                if (heard && listener->isSwallowTouches()) {
                    swallowed = true;
                    break;
                }
            }
            if (swallowed) {
                std::erase(unswallowed, touch);
            }
            if (event->isStopped()) {
                break;
            }
        }
    }

    if (!event->isStopped() && !unswallowed.empty()) {
        // Collected after the one-by-one callbacks, so listeners they removed, disabled or added
        // are already reflected.
        RetainedListeners allAtOnce(collect(EventListener::Type::TOUCH_ALL_AT_ONCE, nullptr));
        for (EventListener* base : allAtOnce.get()) {
            if (!isActive(base)) {
                continue;
            }
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
            const auto callback = code == Code::BEGAN   ? listener->onTouchesBegan
                                  : code == Code::MOVED ? listener->onTouchesMoved
                                  : code == Code::ENDED ? listener->onTouchesEnded
                                                        : listener->onTouchesCancelled;
            if (callback) {
                invoke(listener, event, [&] { callback(unswallowed, event); });
            }
            if (event->isStopped()) {
                break;
            }
        }
    }

    // Must come before the releases below, as it still goes through the event's touches.
    releaseClaims(event);
    for (Touch* touch : event->getTouches()) {
        touch->release();
    }
}

void EventDispatcher::releaseClaims(EventTouch* event)
{
    const EventTouch::EventCode code = event->getEventCode();
    // BEGAN and MOVED leave claims in place, as the touch is still going on.
    if (code != EventTouch::EventCode::ENDED && code != EventTouch::EventCode::CANCELLED) {
        return;
    }
    // Paused, disabled or stopped-before claimers were not called, but their claim ends too.
    for (EventListener* listener : m_listeners) {
        if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
            for (Touch* touch : event->getTouches()) {
                static_cast<EventListenerTouchOneByOne*>(listener)->dropClaim(touch);
            }
        }
    }
}

} // namespace engine
