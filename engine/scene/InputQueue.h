#pragma once

#include "engine/core/Math.h"
#include "engine/scene/EventKeyboard.h"

#include <map>
#include <utility>
#include <vector>

namespace engine {

class Touch;

// Where runners and tests put touches and keys (design coordinates). Nothing is delivered at
// once: the Director's input pump hands everything queued to the EventDispatcher at the start
// of the next frame, each item as its own event, in the order queued. The first injection
// installs the pump into the Director.
//
// While the Director's input is disabled (a fade transition), queued input is dropped, and
// every touch still down is cancelled to its claimers once: later moves and ends of that
// touch id are dropped, as are those of any id that is not down.
class InputQueue {
public:
    static InputQueue& getInstance();

    InputQueue(const InputQueue&) = delete;
    InputQueue& operator=(const InputQueue&) = delete;

    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    // Moves of several touches in one event, as a screen reports the fingers of a pinch;
    // ids that are not down are left out of it.
    void touchesMoved(const std::vector<std::pair<int, Vec2>>& moves);
    void keyPressed(EventKeyboard::KeyCode keyCode);
    void keyReleased(EventKeyboard::KeyCode keyCode);

    // The pump: delivers (or, with input disabled, drops) everything queued so far. Input
    // queued by a listener during this call waits for the next one.
    void process(bool inputEnabled);

    std::size_t getPendingCount() const { return m_pending.size(); }
    // The touch of this id while it is down, else null.
    Touch* getActiveTouch(int id) const;

private:
    enum class Kind {
        TOUCH_BEGAN,
        TOUCH_MOVED,
        TOUCH_ENDED,
        TOUCH_CANCELLED,
        TOUCHES_MOVED,
        KEY_PRESSED,
        KEY_RELEASED
    };
    struct Item {
        Item(Kind kind, int id = 0, const Vec2& location = Vec2::ZERO,
             EventKeyboard::KeyCode keyCode = EventKeyboard::KeyCode::KEY_NONE)
            : kind(kind), id(id), location(location), keyCode(keyCode)
        {
        }
        Kind kind;
        int id;
        Vec2 location;
        EventKeyboard::KeyCode keyCode;
        std::vector<std::pair<int, Vec2>> moves; // TOUCHES_MOVED
    };

    InputQueue() = default;
    void push(const Item& item);
    void deliver(const Item& item);
    void cancelActiveTouches();

    bool m_pumpInstalled = false;
    std::vector<Item> m_pending;
    // Retained, by id.
    std::map<int, Touch*> m_active;
};

} // namespace engine
