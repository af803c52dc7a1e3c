/*
 * Carries separate callbacks for a key going down and coming up; both start empty, to be assigned
 * on the listener that create returns.
 */
#pragma once

#include "engine/scene/EventKeyboard.h"
#include "engine/scene/EventListener.h"

#include <functional>

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    using Callback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    Callback onKeyPressed;
    Callback onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

} // namespace engine
