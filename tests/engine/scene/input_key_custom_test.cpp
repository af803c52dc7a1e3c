#include "tests/engine/scene/input_fixture.h"

#include "engine/scene/EventCustom.h"
#include "engine/scene/EventKeyboard.h"
#include "engine/scene/EventListenerCustom.h"
#include "engine/scene/InputQueue.h"

namespace input_test {
namespace {

using Strings = std::vector<std::string>;
using KeyCode = EventKeyboard::KeyCode;

// Adds a recorder for keys to the shared fixture. Tests that need no keys use the plain fixture.
class InputKeyTest : public InputTest {
protected:
    // Logs "<name> pressed|released <BACK|other>"; stops the release of BACK when `handlesBack`.
    EventListenerKeyboard* keyRecorder(const std::string& name, bool handlesBack)
    {
        auto* listener = EventListenerKeyboard::create();
        const auto keyName = [](KeyCode key) { return key == KeyCode::KEY_BACK ? "BACK" : "other"; };
        listener->onKeyPressed = [this, name, keyName](KeyCode key, Event*) {
            log.push_back(name + " pressed " + keyName(key));
        };
        listener->onKeyReleased = [this, name, keyName, handlesBack](KeyCode key, Event* event) {
            log.push_back(name + " released " + keyName(key));
            // Only the release is stopped. The press still reaches every listener, which is why
            // the screen below logs a press without a release.
            if (handlesBack && key == KeyCode::KEY_BACK) {
                event->stopPropagation();
            }
        };
        return listener;
    }
};

TEST_F(InputKeyTest, TopScreenHandlingBackStopsItFromReachingTheScreensBelow)
{
    Node* map = addNode(scene, 0, "map");
    Node* popup = addNode(scene, 10000, "popup");
    // The lower screen registers first, so the order in the log comes from z and not from
    // registration.
    dispatcher().addEventListenerWithSceneGraphPriority(keyRecorder("map", false), map);
    dispatcher().addEventListenerWithSceneGraphPriority(keyRecorder("popup", true), popup);

    test::TouchDriver::pressBack();
    EXPECT_EQ(log, (Strings{"popup pressed BACK", "map pressed BACK", "popup released BACK"}));

    log.clear();
    // A key the popup does not handle: its release passes on to the map. It is queued here and
    // delivered by the tick.
    InputQueue::getInstance().keyReleased(KeyCode::KEY_NONE);
    test::TouchDriver::tick();
    EXPECT_EQ(log, (Strings{"popup released other", "map released other"}));
}

TEST_F(InputTest, CustomEventsReachListenersOfTheirNameWithTheData)
{
    Node* node = addNode(scene, 0, "n");
    std::vector<std::pair<std::string, void*>> heard;
    const auto record = [&heard](const std::string& who) {
        return [&heard, who](EventCustom* event) {
            heard.emplace_back(who + " " + event->getEventName(), event->getUserData());
        };
    };
    dispatcher().addEventListenerWithFixedPriority(EventListenerCustom::create("score", record("fixed")), 1);
    dispatcher().addEventListenerWithSceneGraphPriority(EventListenerCustom::create("score", record("node")), node);
    dispatcher().addEventListenerWithFixedPriority(EventListenerCustom::create("other", record("other")), -1);

    int payload = 42;
    dispatcher().dispatchCustomEvent("score", &payload);
    dispatcher().dispatchCustomEvent("nobody");
    using Heard = std::vector<std::pair<std::string, void*>>;
    EXPECT_EQ(heard, (Heard{{"node score", &payload}, {"fixed score", &payload}}));

    heard.clear();
    dispatcher().removeCustomEventListeners("score");
    dispatcher().dispatchCustomEvent("score");
    dispatcher().dispatchCustomEvent("other");
    EXPECT_EQ(heard, (Heard{{"other other", nullptr}}));
}

TEST_F(InputTest, CustomEventStopsPropagating)
{
    int second = 0;
    dispatcher().addEventListenerWithFixedPriority(
        EventListenerCustom::create("e", [](EventCustom* event) { event->stopPropagation(); }), 1);
    dispatcher().addEventListenerWithFixedPriority(EventListenerCustom::create("e", [&](EventCustom*) { ++second; }),
                                                   2);
    EventCustom event("e");
    dispatcher().dispatchEvent(&event);
    EXPECT_TRUE(event.isStopped());
    EXPECT_EQ(second, 0);
}

TEST_F(InputTest, DisabledListenersAndADisabledDispatcherDeliverNothing)
{
    Node* node = addNode(scene, 0, "n");
    // It claims the touch, so it would log the moves below if nothing held them back.
    auto* claimer = touchRecorder("claimer", true);
    dispatcher().addEventListenerWithSceneGraphPriority(claimer, node);
    auto* muted = touchRecorder("muted", true);
    muted->setEnabled(false);
    dispatcher().addEventListenerWithFixedPriority(muted, 1);

    TestTouch t;
    send(EventTouch::EventCode::BEGAN, {t.touch});
    dispatcher().setEnabled(false);
    send(EventTouch::EventCode::MOVED, {t.touch});
    // Ends unseen, and still releases the claim.
    send(EventTouch::EventCode::ENDED, {t.touch});
    dispatcher().setEnabled(true);
    // The dispatcher is enabled again and the claimer still registered, so the silence here comes
    // from the claim having ended.
    send(EventTouch::EventCode::MOVED, {t.touch});
    EXPECT_EQ(log, (Strings{"claimer began"}));
    EXPECT_FALSE(claimer->hasClaimed(t.touch));

    log.clear();
    // Swaps the roles: a listener registered while disabled hears events once it is enabled,
    // without registering again.
    muted->setEnabled(true);
    claimer->setEnabled(false);
    // A separate touch, so that nothing left over from the first can affect the result.
    TestTouch next;
    send(EventTouch::EventCode::BEGAN, {next.touch});
    EXPECT_EQ(log, (Strings{"muted began"}));
}

} // namespace
} // namespace input_test
