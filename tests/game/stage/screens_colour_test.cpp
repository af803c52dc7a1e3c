/*
 * Opens the colour panel from the stage's button and closes it once by its back button and once by
 * the back key, expecting the same course both times. The panel refuses further closes while it
 * leaves, then detaches after one second and hands touch back to the stage.
 */
#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "game/stage/ColorUI.h"
#include "tests/game/stage/screens_world.h"

namespace {

class ColourPanelTest : public stagetest::ScreensWorld {
protected:
    // Opens the panel through the stage's colour button.
    ColorUI* open(Stage1* stage)
    {
        tapNamed(stage, "ColorBT");
        advance(0.35);
        // Null if the stage has no child of that name and type, so callers assert on the result
        // before using it.
        return dynamic_cast<ColorUI*>(stage->getChildByName("ColorUI"));
    }
};

TEST_F(ColourPanelTest, ButtonOrBackKeyClosesOnceAndGivesTheStageBackAfterOneSecond)
{
    writeHud();
    int* keysAfter = listenAfterScreens();
    auto observer = retainShared(engine::Node::create());
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        Stage1* stage = play(5);
        advance(1.5); // past the display's own entrance, which plays "In" too
        std::vector<std::string> events;
        engine::NotificationCenter::getInstance().addObserver(
            observer.get(),
            [&events](engine::Ref* name) { events.push_back(static_cast<engine::StringObject*>(name)->getString()); },
            NOTIFACATION_TIMELINE_ACTION);
        ColorUI* panel = open(stage);
        ASSERT_NE(panel, nullptr);
        // Keeps the panel alive after the stage lets go of it, because its parent is still read
        // once it has been removed.
        auto held = retainShared(panel);
        EXPECT_EQ(panel->getLocalZOrder(), 10000);
        EXPECT_TRUE(panel->isCanTouch()) << "usable at once";
        advance(0.2);
        EXPECT_EQ(std::count(events.begin(), events.end(), "ColorInEvent"), 1) << "\"In\" re-posts its events";
        // The callback writes to events, which lives only for this pass, so the observer has to be
        // removed before the pass ends. The same observer is registered again in the next one.
        engine::NotificationCenter::getInstance().removeAllObservers(observer.get());
        *keysAfter = 0;
        soundsPlayed();

        if (byKey)
            test::TouchDriver::pressBack();
        else
            tapNamed(panel, "BackBT");
        EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 1);
        EXPECT_EQ(*keysAfter, 0) << "the panel keeps the back key";
        EXPECT_FALSE(panel->isCanTouch());
        EXPECT_EQ(panel->getTimeline()->getStartFrame(), 30) << "\"Out\" plays";
        // A second close during the exit is refused.
        test::TouchDriver::pressBack();
        tapNamed(panel, "BackBT");
        EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_CLICK"), 0);
        EXPECT_EQ(*keysAfter, 1) << "a refused key goes on to others";

        advance(1.0 - 4 * test::TouchDriver::FRAME_SECONDS);
        // The two checks of the parent bracket the one-second mark: the wait before this one is
        // cut by four frames, partly used up by the refused close, and two more frames carry the
        // clock past it.
        EXPECT_EQ(panel->getParent(), stage) << "not yet";
        EXPECT_FALSE(stage->isCanTouch());
        advance(2 * test::TouchDriver::FRAME_SECONDS);
        EXPECT_EQ(panel->getParent(), nullptr) << "1 s after the press";
        EXPECT_TRUE(stage->isCanTouch()) << "touchable at once";
        EXPECT_LT(stage->getCsbNode()->getOpacity(), 255) << "while the picture still fades in";
        EXPECT_TRUE(lastPlayed(stage, "In"));
        advance(0.2);
        EXPECT_EQ(stage->getCsbNode()->getOpacity(), 255);
    }
}

} // namespace
