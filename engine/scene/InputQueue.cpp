/*
 * Buffers injected touches and keys, then turns them into dispatcher events one batch per pump.
 * The public injectors pack their arguments into an Item for push; process takes the whole batch
 * and either delivers it item by item or discards it. m_active carries state from one batch to the
 * next: a began puts a Touch there, moves look it up, and an end, a cancel or disabled input takes
 * it out again.
 */
#include "engine/scene/InputQueue.h"

#include "engine/platform/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventTouch.h"
#include "engine/scene/Touch.h"

namespace engine {

InputQueue& InputQueue::getInstance()
{
    // Never destroyed, like the dispatcher it feeds.
    static InputQueue* instance = new InputQueue();
    return *instance;
}

void InputQueue::push(const Item& item)
{
    // The lambda asks isInputEnabled when the pump runs, not when the item is queued, so input
    // pushed while enabled is still dropped if input is off by then.
    if (!m_pumpInstalled) {
        m_pumpInstalled = true;
        Director::getInstance().setInputPump([this] { process(Director::getInstance().isInputEnabled()); });
    }
    m_pending.push_back(item);
}

void InputQueue::touchBegan(int id, const Vec2& location)
{
    push({Kind::TOUCH_BEGAN, id, location});
}

void InputQueue::touchMoved(int id, const Vec2& location)
{
    push({Kind::TOUCH_MOVED, id, location});
}

void InputQueue::touchEnded(int id, const Vec2& location)
{
    push({Kind::TOUCH_ENDED, id, location});
}

void InputQueue::touchCancelled(int id, const Vec2& location)
{
    push({Kind::TOUCH_CANCELLED, id, location});
}

void InputQueue::touchesMoved(const std::vector<std::pair<int, Vec2>>& moves)
{
    Item item{Kind::TOUCHES_MOVED};
    item.moves = moves;
    push(item);
}

void InputQueue::keyPressed(EventKeyboard::KeyCode keyCode)
{
    // Id 0 and the zero location only fill the places before keyCode; deliver does not read them
    // for keys.
    push({Kind::KEY_PRESSED, 0, Vec2::ZERO, keyCode});
}

void InputQueue::keyReleased(EventKeyboard::KeyCode keyCode)
{
    push({Kind::KEY_RELEASED, 0, Vec2::ZERO, keyCode});
}

Touch* InputQueue::getActiveTouch(int id) const
{
    auto it = m_active.find(id);
    return it == m_active.end() ? nullptr : it->second;
}

void InputQueue::process(bool inputEnabled)
{
    std::vector<Item> items;
    // Emptying m_pending before any listener runs lets a listener push without growing the vector
    // being iterated here.
    items.swap(m_pending);
    if (!inputEnabled) {
        cancelActiveTouches();
        return;
    }
    for (const Item& item : items) {
        deliver(item);
    }
}

void InputQueue::cancelActiveTouches()
{
    std::map<int, Touch*> active;
    // Emptied before dispatching, so getActiveTouch already returns null for these ids inside the
    // listeners. The map is ordered, so cancels go out by ascending id.
    active.swap(m_active);
    for (auto& [id, touch] : active) {
        EventTouch event(EventTouch::EventCode::CANCELLED, {touch});
        EventDispatcher::getInstance().dispatchEvent(&event);
        touch->release();
    }
}

void InputQueue::deliver(const Item& item)
{
    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    switch (item.kind) {
    case Kind::KEY_PRESSED:
    case Kind::KEY_RELEASED: {
        EventKeyboard event(item.keyCode, item.kind == Kind::KEY_PRESSED);
        dispatcher.dispatchEvent(&event);
        return;
    }
    case Kind::TOUCHES_MOVED: {
        std::vector<Touch*> touches;
        for (const auto& [id, location] : item.moves) {
            auto it = m_active.find(id);
            // With ids 1 and 2 down, moves for 1, 2 and 5 give one event with two touches.
            if (it != m_active.end()) {
                it->second->moveTo(location);
                touches.push_back(it->second);
            }
        }
        if (!touches.empty()) {
            EventTouch event(EventTouch::EventCode::MOVED, touches);
            dispatcher.dispatchEvent(&event);
        }
        return;
    }
    case Kind::TOUCH_BEGAN: {
        // A second began would overwrite the map entry and lose the pointer to the first Touch, so
        // the first press stays in force.
        if (m_active.count(item.id) != 0) {
            ENGINE_LOG_INFO("InputQueue", "touch %d began while already down; dropped", item.id);
            return;
        }
        auto* touch = new Touch(item.id, item.location);
        // Stored before dispatch, so a began listener can already find the touch by id. The map
        // keeps the reference that came with new.
        m_active[item.id] = touch;
        EventTouch event(EventTouch::EventCode::BEGAN, {touch});
        dispatcher.dispatchEvent(&event);
        return;
    }
    case Kind::TOUCH_MOVED:
    case Kind::TOUCH_ENDED:
    case Kind::TOUCH_CANCELLED: {
        auto it = m_active.find(item.id);
        if (it == m_active.end()) {
            return;
        }
        Touch* touch = it->second;
        touch->moveTo(item.location);
        EventTouch::EventCode code = EventTouch::EventCode::MOVED;
        if (item.kind != Kind::TOUCH_MOVED) {
            code = item.kind == Kind::TOUCH_ENDED ? EventTouch::EventCode::ENDED : EventTouch::EventCode::CANCELLED;
            // The id counts as up while listeners handle the end or cancel; the local pointer
            // keeps the touch reachable for the release below.
            m_active.erase(it);
        }
        EventTouch event(code, {touch});
        dispatcher.dispatchEvent(&event);
        if (code != EventTouch::EventCode::MOVED) {
            touch->release();
        }
        return;
    }
    }
}

} // namespace engine
