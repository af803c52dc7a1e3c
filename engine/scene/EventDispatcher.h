#pragma once

#include "engine/scene/EventListener.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Event;
class EventTouch;
class Node;

// Delivers touch, keyboard and custom events to registered listeners. One per process
// (getInstance); it is never destroyed, so nodes may unregister from their destructors at exit.
//
// Order of listeners for an event:
//   1. fixed priorities below 0, lowest number first;
//   2. scene-graph listeners whose node is running, in reverse draw order: the node drawn on
//      top is asked first. Drawing is depth-first: children with z < 0, then the node, then
//      children with z >= 0, each in z-then-arrival order, so children with z < 0 are asked
//      after their parent;
//   3. fixed priorities above 0, lowest number first.
// Ties (same priority, or same node) go in registration order.
//
// Scene-graph listeners are paused while their node is not running: the node's running flag
// is read at dispatch time, so entering and leaving the scene need no call here. Node::cleanup
// and ~Node call removeEventListenersForTarget.
//
// Each dispatch works over a retained snapshot of the listeners, and each call retains the
// listener's node: a callback may remove its listener, other listeners or its node. A removed
// listener is skipped for the rest of the event; a listener added during a dispatch is heard
// from the next event on.
class EventDispatcher {
public:
    static EventDispatcher& getInstance();

    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Both retain the listener. A null listener or node, a listener already registered, and
    // fixed priority 0 (reserved for scene-graph listeners) are logged and ignored.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);

    void removeEventListener(EventListener* listener);
    // The scene-graph listeners of this node (not of its children).
    void removeEventListenersForTarget(Node* node);
    void removeCustomEventListeners(const std::string& eventName);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // While disabled, no event is delivered. A touch that ends meanwhile still frees its
    // claims, so a stale claim never outlives its touch.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Number of registered listeners (all kinds).
    std::size_t getListenerCount() const { return m_listeners.size(); }

private:
    EventDispatcher() = default;

    // Registers a listener for node (scene-graph priority) or, with no node, fixedPriority;
    // one already registered is refused.
    void adopt(EventListener* listener, Node* node, int fixedPriority);
    void unregister(EventListener* listener);
    // Retained listeners of one type in dispatch order (paused ones left out).
    std::vector<EventListener*> collect(EventListener::Type type, const std::string* customName);
    void dispatchTouchEvent(EventTouch* event);
    void releaseClaims(EventTouch* event);

    bool m_enabled = true;
    uint64_t m_nextOrder = 0;
    // Registration order.
    std::vector<EventListener*> m_listeners;
    std::unordered_map<Node*, std::vector<EventListener*>> m_nodeListeners;
};

} // namespace engine
