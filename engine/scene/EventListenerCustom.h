/*
 * Pairs an event name with the callback to run for it. The constructor is private, so create is
 * the way to get one, and no setter changes either part afterwards.
 */
#pragma once

#include "engine/scene/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

// Hears the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return m_eventName; }
    const Callback& getCallback() const { return m_callback; }

private:
    EventListenerCustom(std::string eventName, Callback callback);

    std::string m_eventName;
    Callback m_callback;
};

} // namespace engine
