#pragma once

#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {

class Node;

// Base of the listeners. The dispatcher retains a listener from its registration to its
// removal; a listener belongs to one dispatcher registration at a time.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, CUSTOM };

    Type getType() const { return m_type; }
    // A disabled listener stays registered but is not called.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    bool isRegistered() const { return m_registered; }
    // The node of a scene-graph registration, else null.
    Node* getSceneGraphNode() const { return m_node; }
    // 0 for scene-graph registrations.
    int getFixedPriority() const { return m_fixedPriority; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_registered = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    // Registration stamp: ties are broken by it.
    uint64_t m_order = 0;
};

} // namespace engine
