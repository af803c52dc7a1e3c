/*
 * Plays named frame ranges of a timeline and checks which event frames fire, how often and on
 * which tick. The fixture loads one layout, attaches its timeline to the root with runAction and
 * collects events and ended passes through callbacks; the tests then start a range and drive it
 * with ticks, a default tick being one frame at speed 1. Frames advance while a range is playing
 * and the node is in the running scene. Both ends belong to a range, so the event on frame 30
 * fires at the end of "In" and again at the start of "Run".
 */
#include "tests/engine/layout/layout_fixture.h"

#include <cmath>

using engine::ActionTimeline;
using engine::Node;

namespace {

// "In" is frames 0..30 and "Run" 30..60, with events on both.
const char* const kAnimated = R"({
  "node": {"name": "Root", "children": [{"name": "Box"}]},
  "timeline": {
    "duration": 60,
    "animations": [{"name": "In", "start": 0, "end": 30}, {"name": "Run", "start": 30, "end": 60}],
    "events": [{"frame": 30, "name": "InEnd"}, {"frame": 0, "name": "InStart"},
               {"frame": 10, "name": "Ten"}, {"frame": 11, "name": "Eleven"},
               {"frame": 45, "name": "RunMid"}]
  }
})";

class TimelineEventsTest : public LayoutTest {
protected:
    // The timeline is attached here but plays nothing until a test starts a range. A test that
    // sets its own frame event callback replaces this one, and m_eventNodes then stays empty.
    TimelineEventsTest()
    {
        write("anim.csb", kAnimated);
        m_root = show("anim.csb");
        m_timeline = engine::LayoutLoader::createTimeline("anim.csb");
        m_timeline->setFrameEventCallFunc([this](const std::string& name, Node* node) {
            m_events.push_back(name);
            m_eventNodes.push_back(node);
        });
        m_timeline->setLastFrameCallFunc([this] { ++m_passesEnded; });
        m_root->runAction(m_timeline);
    }

    Node* m_root = nullptr;
    ActionTimeline* m_timeline = nullptr;
    std::vector<std::string> m_events;
    std::vector<Node*> m_eventNodes;
    int m_passesEnded = 0;
};

struct TickCase {
    float dt;
    bool loop;
};

class TimelinePassTest : public TimelineEventsTest, public ::testing::WithParamInterface<TickCase> {};

// Three seconds are 180 frames: six passes of "In" and the start of a seventh when looped,
// one pass when not, whatever the length of the ticks, even ticks spanning several passes.
TEST_P(TimelinePassTest, EveryEventFrameFiresOncePerPass)
{
    const TickCase c = GetParam();
    m_timeline->gotoFrameAndPause(0);
    m_timeline->play("In", c.loop);
    // The count is rounded because the float lengths are not exact: 3.0 / 0.1f is not quite 30. At
    // 1.5 seconds a tick covers 90 frames, three whole passes of "In", and two ticks make up the
    // three seconds.
    ticks(static_cast<int>(std::lround(3.0 / c.dt)), c.dt);

    const std::vector<std::string> pass = {"InStart", "Ten", "Eleven", "InEnd"};
    std::vector<std::string> expected;
    for (int i = 0; i < (c.loop ? 6 : 1); ++i) {
        expected.insert(expected.end(), pass.begin(), pass.end());
    }
    // 180 frames end exactly with the sixth pass, and the loop begins the seventh on the same
    // tick, which fires the start frame and nothing after it.
    if (c.loop) {
        expected.push_back("InStart");
    }
    EXPECT_EQ(m_events, expected);
    EXPECT_EQ(m_passesEnded, c.loop ? 6 : 1);
    EXPECT_EQ(m_timeline->isPlaying(), c.loop);
    for (Node* node : m_eventNodes) {
        EXPECT_EQ(node, m_root);
    }
}

INSTANTIATE_TEST_SUITE_P(TickLengths, TimelinePassTest,
                         ::testing::Values(TickCase{1.0f / 60, true}, TickCase{0.1f, true}, TickCase{0.25f, true},
                                           TickCase{1.5f, true}, TickCase{1.0f / 60, false}, TickCase{0.1f, false},
                                           TickCase{1.5f, false}),
                         [](const ::testing::TestParamInfo<TickCase>& info) {
                             // The length is rounded to whole milliseconds, as a dot is not
                             // allowed in a test name: 1/60 second looped gives "Tick17msLooped".
                             return "Tick" + std::to_string(std::lround(info.param.dt * 1000)) + "ms" +
                                    (info.param.loop ? "Looped" : "Once");
                         });

TEST_F(TimelineEventsTest, EventsArriveOnTheTickThatReachesTheirFrame)
{
    m_timeline->play("In", false);
    ticks(1);
    EXPECT_EQ(m_events, std::vector<std::string>({"InStart"}));
    ticks(8); // frame 9
    EXPECT_EQ(m_events.size(), 1u);
    ticks(1); // frame 10
    EXPECT_EQ(m_events.back(), "Ten");
    ticks(19); // frame 29
    EXPECT_TRUE(m_timeline->isPlaying());
    EXPECT_EQ(m_timeline->getCurrentFrame(), 29);
    EXPECT_EQ(m_passesEnded, 0);
    ticks(1); // frame 30: the once-played range ends here
    EXPECT_FALSE(m_timeline->isPlaying());
    EXPECT_EQ(m_timeline->getCurrentFrame(), 30);
    EXPECT_EQ(m_events.back(), "InEnd");
    EXPECT_EQ(m_passesEnded, 1);
    ticks(30);
    // Still four events: a finished range stays on its last frame and fires nothing more.
    EXPECT_EQ(m_events.size(), 4u);
}

TEST_F(TimelineEventsTest, UnknownAnimationNameDoesNothing)
{
    m_timeline->play("Nope", true);
    ticks(40);
    EXPECT_FALSE(m_timeline->isPlaying());
    EXPECT_TRUE(m_events.empty());
    EXPECT_FALSE(m_timeline->isAnimationInfoExists("Nope"));
    // An unknown name is answered with an info whose name is empty, so a caller can tell it from a
    // real range.
    EXPECT_EQ(m_timeline->getAnimationInfo("Nope").name, "");

    // Nor does it disturb what is playing.
    m_timeline->play("Run", true);
    ticks(10);
    m_timeline->play("Nope", false);
    m_timeline->play("", false);
    ticks(10);
    EXPECT_TRUE(m_timeline->isPlaying());
    EXPECT_EQ(m_timeline->getStartFrame(), 30);
    EXPECT_EQ(m_timeline->getEndFrame(), 60);
    // Twice 10 ticks from frame 30 give 50, so the two refused calls neither stopped nor restarted
    // "Run". InEnd is in the list below because it sits on frame 30, where "Run" begins.
    EXPECT_EQ(m_timeline->getCurrentFrame(), 50);
    EXPECT_EQ(m_events, std::vector<std::string>({"InEnd", "RunMid"}));
}

TEST_F(TimelineEventsTest, AnimationInfoAndRanges)
{
    EXPECT_TRUE(m_timeline->isAnimationInfoExists("Run"));
    const engine::AnimationInfo run = m_timeline->getAnimationInfo("Run");
    EXPECT_EQ(run.name, "Run");
    EXPECT_EQ(run.startIndex, 30);
    EXPECT_EQ(run.endIndex, 60);
    EXPECT_EQ(m_timeline->getDuration(), 60);

    // Frames outside the timeline are brought into it.
    m_timeline->gotoFrameAndPlay(-5, 500, false);
    // -5 becomes 0 and 500 becomes 60, the duration.
    EXPECT_EQ(m_timeline->getStartFrame(), 0);
    EXPECT_EQ(m_timeline->getEndFrame(), 60);
    m_timeline->gotoFrameAndPause(99);
    EXPECT_EQ(m_timeline->getCurrentFrame(), 60);
    EXPECT_FALSE(m_timeline->isPlaying());

    // One frame looped is a pass per frame; each pass fires its start frame as it begins,
    // so three ended passes and the fourth begun have fired four times.
    m_timeline->gotoFrameAndPlay(10, 10, true);
    ticks(3);
    EXPECT_EQ(m_events, std::vector<std::string>({"Ten", "Ten", "Ten", "Ten"}));
    EXPECT_EQ(m_passesEnded, 3);
}

TEST_F(TimelineEventsTest, PlayFromAFrameRunsToTheLastFrameAndLoopsBackToIt)
{
    m_timeline->gotoFrameAndPlay(40, true);
    // Frames 40 to 60 take 20 ticks, which completes one pass. The loop then returns to the frame
    // given to the call, not to frame 0.
    ticks(20);
    EXPECT_EQ(m_events, std::vector<std::string>({"RunMid"}));
    EXPECT_EQ(m_passesEnded, 1);
    ticks(5); // back at 40, then 45
    EXPECT_EQ(m_events, std::vector<std::string>({"RunMid", "RunMid"}));

    // The one-argument form loops too.
    m_timeline->gotoFrameAndPlay(50);
    ticks(25);
    EXPECT_TRUE(m_timeline->isPlaying());
    // A pass from 50 to 60 takes 10 ticks, so 25 ticks are two passes and 5 frames more.
    EXPECT_EQ(m_timeline->getCurrentFrame(), 55);
}

TEST_F(TimelineEventsTest, PauseResumeAndTimeSpeed)
{
    m_timeline->play("In", false);
    ticks(5);
    m_timeline->pause();
    ticks(30);
    EXPECT_EQ(m_timeline->getCurrentFrame(), 5);
    EXPECT_EQ(m_events, std::vector<std::string>({"InStart"}));
    m_timeline->resume();
    // Two frames now go by per tick: from 5 to 7 and 9, and then to 11, so frame 10 is passed
    // without ever being the current frame.
    m_timeline->setTimeSpeed(2);
    ticks(2); // frame 9
    EXPECT_EQ(m_events.size(), 1u);
    ticks(1); // 11: both frames passed in one tick fire
    EXPECT_EQ(m_events, std::vector<std::string>({"InStart", "Ten", "Eleven"}));
    ticks(9); // 29
    EXPECT_TRUE(m_timeline->isPlaying());
    // The step from 29 would reach 31, but the range ends at 30 and playing stops there.
    ticks(1);
    EXPECT_FALSE(m_timeline->isPlaying());
    EXPECT_EQ(m_timeline->getTimeSpeed(), 2);
}

TEST_F(TimelineEventsTest, ACallbackMayPlayAnotherAnimation)
{
    // As a screen chains "Run" onto the end of "In".
    bool chained = false;
    m_timeline->setFrameEventCallFunc([&](const std::string& name, Node*) {
        m_events.push_back(name);
        if (name == "InEnd" && !chained) {
            // "Run" begins on the frame of InEnd, so that event arrives a second time. Without
            // this flag it would call play again and keep restarting "Run" at its first frame.
            chained = true;
            m_timeline->play("Run", true);
        }
    });
    m_timeline->play("In", false);
    ticks(30);
    EXPECT_EQ(m_events.back(), "InEnd");
    EXPECT_TRUE(m_timeline->isPlaying());
    EXPECT_EQ(m_passesEnded, 0); // the chained play replaced the end of "In"
    ticks(15);
    // Frame 30 starts "Run" too, so it fires again for Run's first pass.
    EXPECT_EQ(m_events, std::vector<std::string>({"InStart", "Ten", "Eleven", "InEnd", "InEnd", "RunMid"}));
    EXPECT_EQ(m_timeline->getStartFrame(), 30);
}

TEST_F(TimelineEventsTest, ACallbackMayRemoveTheNodeItRunsOn)
{
    // The test holds its own reference because the removal below ends the action, and the timeline
    // is still read afterwards.
    m_timeline->retain();
    m_timeline->setFrameEventCallFunc([this](const std::string& name, Node* node) {
        m_events.push_back(name);
        if (name == "Ten") {
            node->removeFromParent();
        }
    });
    m_timeline->play("In", false);
    ticks(1);
    tick(1.0f); // passes 10, 11 and 30 in one tick: the removal stops it after "Ten"
    ticks(60);
    EXPECT_EQ(m_events, std::vector<std::string>({"InStart", "Ten"}));
    EXPECT_EQ(m_timeline->getReferenceCount(), 1u);
    m_timeline->release();
}

TEST_F(TimelineEventsTest, TimelineEndsWithItsNodesCleanup)
{
    m_timeline->retain();
    m_timeline->play("In", true);
    ticks(5);
    // One reference is the test's, the other belongs to the running action; the cleanup below
    // gives up the second.
    EXPECT_EQ(m_timeline->getReferenceCount(), 2u);

    // Keeps the root alive while it has no parent, so that it can be added to the scene again.
    m_root->retain();
    m_root->removeFromParentAndCleanup(true);
    EXPECT_EQ(m_timeline->getReferenceCount(), 1u);
    const std::size_t fired = m_events.size();
    m_scene->addChild(m_root); // back in the scene, but the timeline went with the cleanup
    ticks(60);
    EXPECT_EQ(m_events.size(), fired);
    EXPECT_EQ(m_root->getNumberOfRunningActions(), 0u);
    m_root->release();
    m_timeline->release();
}

TEST_F(TimelineEventsTest, ClearedCallbacksAreNotCalled)
{
    m_timeline->clearFrameEventCallFunc();
    m_timeline->clearLastFrameCallFunc();
    m_timeline->play("In", false);
    ticks(40);
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(m_passesEnded, 0);
    // Clearing the callbacks does not stop the playing: the range still runs to its last frame.
    EXPECT_EQ(m_timeline->getCurrentFrame(), 30);
}

TEST_F(TimelineEventsTest, ATimelineWaitsUntilItsNodeRuns)
{
    Node* offstage = engine::LayoutLoader::createNode("anim.csb");
    // No parent holds this node during the first 20 ticks, so the test keeps a reference of its
    // own until the end.
    offstage->retain();
    ActionTimeline* timeline = engine::LayoutLoader::createTimeline("anim.csb");
    std::vector<std::string> events;
    timeline->setFrameEventCallFunc([&](const std::string& name, Node*) { events.push_back(name); });
    offstage->runAction(timeline);
    timeline->play("In", false);
    ticks(20);
    EXPECT_TRUE(events.empty());
    m_scene->addChild(offstage);
    // The 20 ticks spent outside the scene do not count towards the range. These 11 go from the
    // start to frame 11, where the third event sits.
    ticks(11); // started on the first tick after it entered
    EXPECT_EQ(events, std::vector<std::string>({"InStart", "Ten", "Eleven"}));
    offstage->release();
}

} // namespace
