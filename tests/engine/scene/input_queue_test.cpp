#include "tests/engine/scene/input_fixture.h"

#include "engine/scene/InputQueue.h"
#include "engine/scene/TransitionFade.h"

#include <cstdio>

namespace input_test {
namespace {

using Strings = std::vector<std::string>;
using test::TouchDriver;

// %g prints whole floats without decimals, so 10.0f becomes "10" and the expected strings stay
// short. Output beyond the buffer would be cut off, not overrun.
std::string format(const char* phase, const Touch* touch)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s %d at %g,%g from %g,%g start %g,%g", phase, touch->getID(),
                  touch->getLocation().x, touch->getLocation().y, touch->getPreviousLocation().x,
                  touch->getPreviousLocation().y, touch->getStartLocation().x, touch->getStartLocation().y);
    return text;
}

class InputQueueTest : public InputTest {
protected:
    // Claims every touch and logs where it is.
    EventListenerTouchOneByOne* locator(const std::string& name)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch* touch, Event*) {
            log.push_back(name + " " + format("began", touch));
            return true;
        };
        listener->onTouchMoved = [this, name](Touch* touch, Event*) {
            log.push_back(name + " " + format("moved", touch));
        };
        listener->onTouchEnded = [this, name](Touch* touch, Event*) {
            log.push_back(name + " " + format("ended", touch));
        };
        listener->onTouchCancelled = [this, name](Touch* touch, Event*) {
            log.push_back(name + " " + format("cancelled", touch));
        };
        return listener;
    }
    InputQueue& queue() { return InputQueue::getInstance(); }
};

TEST_F(InputQueueTest, InjectedTouchesWaitForTheNextFrameAndArriveInOrder)
{
    dispatcher().addEventListenerWithSceneGraphPriority(locator("l"), scene);
    queue().touchBegan(0, Vec2(10, 10));
    queue().touchMoved(0, Vec2(20, 15));
    EXPECT_EQ(queue().getPendingCount(), 2u);
    EXPECT_TRUE(log.empty());

    TouchDriver::tick();
    EXPECT_EQ(log, (Strings{"l began 0 at 10,10 from 10,10 start 10,10", "l moved 0 at 20,15 from 10,10 start 10,10"}));
    ASSERT_NE(queue().getActiveTouch(0), nullptr);

    log.clear();
    queue().touchMoved(5, Vec2(1, 1)); // never began
    queue().touchBegan(0, Vec2(2, 2)); // already down
    queue().touchEnded(0, Vec2(25, 30));
    queue().touchEnded(0, Vec2(26, 31)); // already up
    TouchDriver::tick();
    EXPECT_EQ(log, (Strings{"l ended 0 at 25,30 from 20,15 start 10,10"}));
    EXPECT_EQ(queue().getActiveTouch(0), nullptr);
    EXPECT_EQ(queue().getPendingCount(), 0u);
}

// The fingers of a pinch move in one event, which an all-at-once listener hears as one.
TEST_F(InputQueueTest, SeveralTouchesMoveInOneEvent)
{
    auto* pinch = engine::EventListenerTouchAllAtOnce::create();
    pinch->onTouchesMoved = [this](const std::vector<Touch*>& touches, Event*) {
        std::string line = "moved";
        for (const Touch* touch : touches)
            line += " | " + format("", touch);
        log.push_back(line);
    };
    dispatcher().addEventListenerWithSceneGraphPriority(pinch, scene);
    queue().touchBegan(1, Vec2(100, 100));
    queue().touchBegan(2, Vec2(200, 100));
    queue().touchesMoved({{1, Vec2(90, 100)}, {7, Vec2(0, 0)}, {2, Vec2(210, 100)}});
    TouchDriver::tick();
    EXPECT_EQ(log,
              (Strings{"moved |  1 at 90,100 from 100,100 start 100,100 |  2 at 210,100 from 200,100 start 200,100"}));
}

TEST_F(InputQueueTest, FadeDropsInputAndCancelsHeldTouchesOnce)
{
    dispatcher().addEventListenerWithSceneGraphPriority(locator("out"), scene);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode, Event*) { log.push_back("key"); };
    // A fixed priority ties this listener to no scene, so it still works after the outgoing scene
    // is gone.
    dispatcher().addEventListenerWithFixedPriority(keys, 1);

    // Finger 0 has to be down before the fade starts, or there would be nothing to cancel.
    queue().touchBegan(0, Vec2(5, 5));
    TouchDriver::tick();
    log.clear();

    Scene* incoming = Scene::create();
    dispatcher().addEventListenerWithSceneGraphPriority(locator("in"), incoming);
    Director::getInstance().replaceScene(TransitionFade::create(1.0f, incoming, Color3B::WHITE));
    // Both are queued before the frame that starts the fade, yet neither is delivered: the cancel
    // reports 5,5, not 6,6, and finger 1 never becomes active.
    queue().touchMoved(0, Vec2(6, 6));
    queue().touchBegan(1, Vec2(7, 7));
    TouchDriver::tick();
    ASSERT_FALSE(Director::getInstance().isInputEnabled());
    EXPECT_EQ(log, (Strings{"out cancelled 0 at 5,5 from 5,5 start 5,5"}));
    EXPECT_EQ(queue().getActiveTouch(0), nullptr);
    EXPECT_EQ(queue().getActiveTouch(1), nullptr);

    log.clear();
    // Finger 0 was already cancelled, so lifting it must not produce a second closing call.
    queue().touchEnded(0, Vec2(6, 6));
    TouchDriver::tap(Vec2(8, 8));
    TouchDriver::pressBack();
    EXPECT_TRUE(log.empty());

    // The one-second fade has to finish within these frames; the asserts stop the test here if
    // input is still off or the scene has not changed.
    TouchDriver::tick(60);
    ASSERT_TRUE(Director::getInstance().isInputEnabled());
    ASSERT_EQ(Director::getInstance().getRunningScene(), incoming);
    TouchDriver::tap(Vec2(9, 9));
    TouchDriver::pressBack();
    // Only fresh input appears, heard by the new scene's listener; nothing dropped during the fade
    // is replayed.
    EXPECT_EQ(log, (Strings{"in began 0 at 9,9 from 9,9 start 9,9", "in ended 0 at 9,9 from 9,9 start 9,9", "key"}));
}

TEST_F(InputQueueTest, TouchDriverTapsTheWorldCentreOfANodeAndDragsInSteps)
{
    Node* parent = addNode(scene, 0, "parent");
    parent->setPosition(10, 20);
    parent->setScale(2);
    Node* button = addNode(parent, 0, "button");
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(100, 200);
    button->setContentSize(Size(50, 80));
    dispatcher().addEventListenerWithSceneGraphPriority(locator("b"), button);

    // Centre (25, 40) -> parent (125, 240) -> world 2x plus (10, 20).
    TouchDriver::tapNode(button);
    EXPECT_EQ(log, (Strings{"b began 0 at 260,500 from 260,500 start 260,500",
                            "b ended 0 at 260,500 from 260,500 start 260,500"}));

    log.clear();
    TouchDriver::drag(Vec2(0, 0), Vec2(30, -60), 3, 2);
    EXPECT_EQ(log, (Strings{"b began 2 at 0,0 from 0,0 start 0,0", "b moved 2 at 10,-20 from 0,0 start 0,0",
                            "b moved 2 at 20,-40 from 10,-20 start 0,0", "b moved 2 at 30,-60 from 20,-40 start 0,0",
                            "b ended 2 at 30,-60 from 30,-60 start 0,0"}));
}

} // namespace
} // namespace input_test
