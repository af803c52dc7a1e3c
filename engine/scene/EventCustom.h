#pragma once

#include "engine/scene/Event.h"

#include <string>
#include <utility>

namespace engine {

// A named event with an optional pointer the sender owns; listeners match it by name.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string eventName, void* userData = nullptr)
        : Event(Type::CUSTOM), m_eventName(std::move(eventName)), m_userData(userData)
    {
    }

    const std::string& getEventName() const { return m_eventName; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* userData) { m_userData = userData; }

private:
    std::string m_eventName;
    void* m_userData;
};

} // namespace engine
