/*
 * Builds autoreleased listeners of type CUSTOM, each tying one event name to one callback; a
 * caller that wants to keep one for longer must retain it.
 */
#include "engine/scene/EventListenerCustom.h"

#include <utility>

namespace engine {

EventListenerCustom::EventListenerCustom(std::string eventName, Callback callback)
    : EventListener(Type::CUSTOM), m_eventName(std::move(eventName)), m_callback(std::move(callback))
{
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback)
{
    auto* listener = new EventListenerCustom(eventName, std::move(callback));
    listener->autorelease();
    return listener;
}

} // namespace engine
