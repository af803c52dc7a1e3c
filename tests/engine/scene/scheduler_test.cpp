/*
 * Checks when node timers and per-frame updates fire by ticking the app in fixed steps, 60 frames
 * to a second, so that seconds turn into exact frame counts. The fixture starts an empty scene; a
 * test attaches a node, schedules callbacks that write to its local variables, advances time and
 * compares what was recorded. Time counts for a node while it is in the running scene, and leaving
 * with cleanup discards its timers.
 */
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "scene_probes.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Node;
using engine::Scene;

namespace {

class SchedulerTest : public test::AppHarnessTest {
protected:
    SchedulerTest()
    {
        scene = Scene::create();
        runScene(scene);
    }

    // Ticks `frames` frames, numbered from 1 after the call, recording each frame in which
    // the node's callback fired.
    std::vector<int> firingFrames(Node* node, int frames,
                                  const std::function<void(Node*, engine::Node::TimerCallback)>& arm)
    {
        // The callback writes to these two locals by reference, so no frame may be ticked after
        // the return while the timer is still scheduled. The frame number is 0 during arming, so a
        // callback fired from inside schedule would show up as a 0.
        std::vector<int> fired;
        int frame = 0;
        arm(node, [&](float) { fired.push_back(frame); });
        for (frame = 1; frame <= frames; ++frame) {
            tick();
        }
        return fired;
    }

    Scene* scene;
};

struct TimerCase {
    const char* name;
    float interval;
    // Firings after the first: 2 gives three in all.
    unsigned repeat;
    // Takes the place of the first interval: delay 1.0 with interval 0.5 fires on frames 60 and
    // 90.
    float delay;
    std::vector<int> frames; // at 60 frames a second
};

class SchedulerTiming : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

} // namespace

TEST_P(SchedulerTiming, FiresOnTheFrameItIsDueAndNotBefore)
{
    const TimerCase& c = GetParam();
    Node* node = Node::create();
    scene->addChild(node);
    const auto fired = firingFrames(node, 130, [&](Node* n, Node::TimerCallback cb) {
        n->schedule(std::move(cb), "t", c.interval, c.repeat, c.delay);
    });
    EXPECT_EQ(fired, c.frames);
    // The finite cases fire for the last time by frame 90, so after 130 frames their key must be
    // gone.
    EXPECT_EQ(node->isScheduled("t"), c.repeat == Node::REPEAT_FOREVER);
}

// Frames are seconds times 60: 0.3 s is 18 frames. Rounding in the summed float steps must not
// push a firing one frame later.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTiming,
    ::testing::Values(TimerCase{"everyHalfSecond", 0.5f, Node::REPEAT_FOREVER, 0, {30, 60, 90, 120}},
                      TimerCase{"threeTimes", 0.5f, 2, 0, {30, 60, 90}},
                      TimerCase{"delayThenInterval", 0.5f, 1, 1.0f, {60, 90}},
                      TimerCase{"onceAfterDelay", 0, 0, 1.0f, {60}},
                      TimerCase{"oddInterval", 0.3f, 3, 0, {18, 36, 54, 72}},
                      TimerCase{"everyFrameTwice", 0, 1, 0, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, ShorthandsScheduleEveryFrameOnceAndAtAnInterval)
{
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<float> everyFrame;
    int once = 0;
    int interval = 0;
    node->schedule([&](float dt) { everyFrame.push_back(dt); }, "frame");
    node->scheduleOnce([&](float) { ++once; }, 0.25f, "once");
    node->schedule([&](float) { ++interval; }, "interval", 0.1f);

    // In these 30 frames the one-shot is due at frame 15, and the 0.1 s timer every 6 frames: 30 /
    // 6 = 5 firings.
    advance(0.5);
    EXPECT_EQ(everyFrame.size(), 30u);
    EXPECT_FLOAT_EQ(everyFrame.front(), test::AppHarness::TICK);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_EQ(interval, 5);

    node->unschedule("frame");
    tick();
    EXPECT_EQ(everyFrame.size(), 30u);
    EXPECT_TRUE(node->isScheduled("interval"));
}

TEST_F(SchedulerTest, CallbackGetsTheTimeSinceItLastFired)
{
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<float> dts;
    // Due at 0.25 s and again at 0.75 s; the argument is that whole span, not the frame step.
    node->schedule([&](float dt) { dts.push_back(dt); }, "t", 0.5f, 1, 0.25f);
    advance(1.0);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_NEAR(dts[0], 0.25f, 1e-4);
    EXPECT_NEAR(dts[1], 0.5f, 1e-4);
}

TEST_F(SchedulerTest, TimerScheduledDuringAFrameFirstCountsOnTheNext)
{
    probe::Journal journal;
    auto* node = probe::LifeNode::create("n", &journal);
    scene->addChild(node);
    int frame = 0;
    std::vector<int> fired;
    // Scheduled from the per-frame update, which runs before the timers of the same frame.
    node->onUpdate = [&](float) {
        // Repeat 1 with no interval fires in two consecutive frames. If the new timer counted in
        // frame 1, the result would be 1 and 2.
        if (frame == 1) {
            node->schedule([&](float) { fired.push_back(frame); }, "t", 0, 1, 0);
        }
    };
    node->scheduleUpdate();
    for (frame = 1; frame <= 4; ++frame) {
        tick();
    }
    EXPECT_EQ(fired, (std::vector<int>{2, 3}));
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameWhileRunningWithTheFrameTime)
{
    probe::Journal journal;
    auto* node = probe::LifeNode::create("n", &journal);
    // Ticking drains the autorelease pool, so the node needs this reference while it has no
    // parent.
    node->retain();
    std::vector<float> dts;
    node->onUpdate = [&](float dt) { dts.push_back(dt); };
    node->scheduleUpdate();
    advance(0.5);
    EXPECT_TRUE(dts.empty()); // not running yet

    scene->addChild(node);
    advance(0.5);
    EXPECT_EQ(dts.size(), 30u);
    EXPECT_FLOAT_EQ(dts.back(), test::AppHarness::TICK);
    node->unscheduleUpdate();
    tick();
    EXPECT_EQ(dts.size(), 30u);
    node->release();
}

TEST_F(SchedulerTest, TimerWaitsWhileItsNodeIsOutOfTheSceneAndKeepsItsProgress)
{
    Node* node = Node::create();
    node->retain();
    int fired = 0;
    node->schedule([&](float) { ++fired; }, "t", 0.5f, Node::REPEAT_FOREVER, 0);
    advance(2.0);
    EXPECT_EQ(fired, 0);

    scene->addChild(node);
    // 20 of the 30 frames that 0.5 s needs. The 2 s outside the scene add nothing, so 9 more make
    // 29, still one short.
    advance(20.0 / 60);
    node->removeFromParentAndCleanup(false); // leaves without losing its timers
    advance(2.0);
    EXPECT_EQ(fired, 0);

    scene->addChild(node);
    advance(9.0 / 60);
    EXPECT_EQ(fired, 0);
    tick(); // 20 + 10 frames of running time
    EXPECT_EQ(fired, 1);
    node->release();
}

TEST_F(SchedulerTest, CleanupRemovesEveryTimerAndTheUpdate)
{
    probe::Journal journal;
    auto* node = probe::LifeNode::create("n", &journal);
    node->retain();
    scene->addChild(node);
    int fired = 0;
    int updates = 0;
    node->schedule([&](float) { ++fired; }, "t", 0.1f);
    node->onUpdate = [&](float) { ++updates; };
    node->scheduleUpdate();
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("t"));

    // Going back into the scene tells removed timers from paused ones, which would fire again
    // during this second.
    scene->addChild(node);
    advance(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(updates, 0);
    node->release();
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleRescheduleAndDeleteNodes)
{
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    std::vector<std::string> log;
    // a's timer takes b out of the tree (b is freed): b's timer, due the same frame, is
    // skipped.
    a->schedule(
        [&](float) {
            log.push_back("a");
            // Repeat 0 lets this run once, so the freed b is not used again.
            b->removeFromParent();
        },
        "drop", 0, 0, 0.5f);
    b->schedule([&](float) { log.push_back("b"); }, "b", 0.5f);
    // A timer that replaces itself from inside its own call.
    Node* c = Node::create();
    scene->addChild(c);
    int rounds = 0;
    // The lambda captures its own std::function by reference, so that variable has to outlive the
    // last round.
    std::function<void(float)> again = [&](float) {
        log.push_back("c");
        if (++rounds < 3) {
            c->scheduleOnce(again, 0.5f, "again");
        }
    };
    c->scheduleOnce(again, 0.5f, "again");
    // And one that unschedules itself.
    c->schedule(
        [&](float) {
            log.push_back("self");
            c->unschedule("self");
        },
        "self", 0.25f);

    // Over 120 frames: self at 15, a at 30, c at 30, 60 and 90. The third round does not schedule
    // another.
    advance(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "a", "c", "c", "c"}));
    EXPECT_FALSE(c->isScheduled("again"));
}
