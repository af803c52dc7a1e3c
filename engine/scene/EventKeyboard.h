#pragma once

#include "engine/scene/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    // KEY_BACK is the device's back key (Escape on the desktop); KEY_NONE stands for any key
    // the engine does not name.
    enum class KeyCode { KEY_NONE, KEY_BACK };

    EventKeyboard(KeyCode keyCode, bool pressed) : Event(Type::KEYBOARD), m_keyCode(keyCode), m_pressed(pressed) {}

    KeyCode getKeyCode() const { return m_keyCode; }
    // True for a key press, false for its release.
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_keyCode;
    bool m_pressed;
};

} // namespace engine
