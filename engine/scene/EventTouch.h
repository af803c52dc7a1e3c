/*
 * Carries one touch phase and the touches it concerns to the listeners. The touches are plain
 * pointers without a retain, so the sender must keep them alive until dispatch returns.
 */
#pragma once

#include "engine/scene/Event.h"

#include <utility>
#include <vector>

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), m_code(code), m_touches(std::move(touches))
    {
    }

    EventCode getEventCode() const { return m_code; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }

private:
    EventCode m_code;
    std::vector<Touch*> m_touches;
};

} // namespace engine
