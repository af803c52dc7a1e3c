/*
 * Plays touches and the back key into the engine's input queue and runs director frames to process
 * them. A touch gesture calls tick() after each event it queues, so its stages fall in separate
 * frames. tapNode() finds its point with worldCentre() and hands it to tap().
 */
#include "tests/support/TouchDriver.h"

#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {

using engine::InputQueue;
using engine::Vec2;

void TouchDriver::tick(int frames)
{
    for (int i = 0; i < frames; ++i) {
        // A clock that is not manual is left alone; the director still gets the fixed step.
        if (engine::Clock::getInstance().isManual()) {
            engine::Clock::getInstance().advance(FRAME_SECONDS);
        }
        engine::Director::getInstance().mainLoop(FRAME_SECONDS);
    }
}

void TouchDriver::tap(const Vec2& location, int touchId)
{
    InputQueue::getInstance().touchBegan(touchId, location);
    tick();
    InputQueue::getInstance().touchEnded(touchId, location);
    tick();
}

void TouchDriver::drag(const Vec2& from, const Vec2& to, int steps, int touchId)
{
    // With steps at 0 or below the loop would send no move at all. For steps = 4, t runs 0.25,
    // 0.5, 0.75, 1, and the drag takes six frames.
    steps = std::max(steps, 1);
    InputQueue::getInstance().touchBegan(touchId, from);
    tick();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        InputQueue::getInstance().touchMoved(touchId, from + (to - from) * t);
        tick();
    }
    InputQueue::getInstance().touchEnded(touchId, to);
    tick();
}

void TouchDriver::pressBack()
{
    InputQueue::getInstance().keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    InputQueue::getInstance().keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    tick();
}

Vec2 TouchDriver::worldCentre(const engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

void TouchDriver::tapNode(const engine::Node* node, int touchId)
{
    if (node == nullptr) {
        ADD_FAILURE() << "tapNode: no node to tap";
        // ADD_FAILURE does not leave the function, so this return keeps worldCentre() from
        // dereferencing null.
        return;
    }
    tap(worldCentre(node), touchId);
}

} // namespace test
