/*
 * Keeps the list of touches a one-by-one listener has claimed, matched by address. An entry holds
 * one reference, taken by claim and given back by dropClaim, dropAllClaims or the destructor.
 */
#include "engine/scene/EventListenerTouchOneByOne.h"

#include "engine/scene/Touch.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne()
{
    dropAllClaims();
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const
{
    return std::find(m_claimedTouches.begin(), m_claimedTouches.end(), touch) != m_claimedTouches.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch)
{
    // A second claim of the same touch must not retain again, as dropClaim releases once.
    if (!hasClaimed(touch)) {
        touch->retain();
        m_claimedTouches.push_back(touch);
    }
}

void EventListenerTouchOneByOne::dropClaim(Touch* touch)
{
    auto it = std::find(m_claimedTouches.begin(), m_claimedTouches.end(), touch);
    if (it != m_claimedTouches.end()) {
        m_claimedTouches.erase(it);
        touch->release();
    }
}

void EventListenerTouchOneByOne::dropAllClaims()
{
    std::vector<Touch*> claimed;
    // Emptied before the releases, so nothing they set off can meet a half-dropped list.
    claimed.swap(m_claimedTouches);
    for (Touch* touch : claimed) {
        touch->release();
    }
}

} // namespace engine
