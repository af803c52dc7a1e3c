#pragma once

#include "engine/scene/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Event;
class Touch;

// Asked about every new touch: onTouchBegan returning true claims it, and only a claimer
// hears of its moves, end and cancel. A swallowing claimer hides the touch from the
// listeners after it; an unclaimed touch always goes on.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    ~EventListenerTouchOneByOne() override;

    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    bool hasClaimed(const Touch* touch) const;

private:
    friend class EventDispatcher;

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    // Claimed touches are retained so that a stale claim can never match a new touch that
    // happens to reuse the address.
    void claim(Touch* touch);
    void dropClaim(Touch* touch);
    void dropAllClaims();

    bool m_swallowTouches = false;
    std::vector<Touch*> m_claimedTouches;
};

} // namespace engine
