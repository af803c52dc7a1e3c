#include "action_fixture.h"

#include <string>
#include <vector>

using namespace engine;
using actiontest::ActionTest;
using actiontest::WatchedNode;

namespace {

// Counts ticks from the runAction; records the tick at which each callback fires.
class SequenceTiming : public ActionTest {
protected:
    // Reads m_tick when the action fires, not when mark is called. The int behind at must outlive
    // the action; tests start it at -1, which no tick number equals.
    CallFunc* mark(int* at)
    {
        return CallFunc::create([this, at] { *at = m_tick; });
    }
    void runTicks(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Counted before the tick runs, so a callback in the first tick stores 1, not 0.
            ++m_tick;
            tick();
        }
    }
    int m_tick = 0;
};

} // namespace

TEST_F(SequenceTiming, HalfAndHalfSecondEndsOnTheSixtiethTick)
{
    int half = -1;
    int end = -1;
    // A callback fires on the same tick that ends the delay before it, and the second delay loses
    // no tick in between: 30, then 30 + 30.
    node->runAction(Sequence::create(DelayTime::create(0.5f), mark(&half), DelayTime::create(0.5f), mark(&end)));
    runTicks(29);
    EXPECT_EQ(half, -1);
    runTicks(1);
    EXPECT_EQ(half, 30);
    runTicks(29);
    EXPECT_EQ(end, -1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runTicks(1);
    EXPECT_EQ(end, 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTiming, EndsOnTheFirstTickThatReachesTheSummedDuration)
{
    // Durations the game uses, whose float sums sit a hair around a tick boundary.
    struct Case {
        std::vector<float> parts;
        int tick;
    } cases[] = {
        {{0.3f, 0.35f}, 39},      {{0.28f}, 17},
        {{0.41666666f}, 25},      {{1 / 60.0f}, 1},
        {{0.1f, 0.1f, 0.1f}, 18}, {{0.6666667f, 1.0f}, 100},
        {{0.0f, 0.2f, 0.0f}, 12},
    };
    for (const Case& c : cases) {
        std::vector<FiniteTimeAction*> parts;
        for (float part : c.parts) {
            parts.push_back(DelayTime::create(part));
        }
        int end = -1;
        parts.push_back(mark(&end));
        m_tick = 0;
        node->runAction(Sequence::create(parts));
        runTicks(c.tick - 1);
        EXPECT_EQ(end, -1) << c.tick;
        runTicks(1);
        EXPECT_EQ(end, c.tick);
    }
}

TEST_F(SequenceTiming, TicksWhoseFloatSumFallsAHairShortStillEndIt)
{
    // 3 x 0.1f is a little less than 0.3f.
    int first = -1;
    int end = -1;
    node->runAction(Sequence::create(DelayTime::create(0.1f), mark(&first), DelayTime::create(0.2f), mark(&end)));
    // tickBy does not go through runTicks, so the loop itself keeps m_tick for mark. If the
    // sequence waited for the full float sum, end would need a fourth step and still be -1 here.
    for (m_tick = 1; m_tick <= 3; ++m_tick) {
        tickBy(0.1f);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(end, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LeftoverTimeOfAStepGoesToTheNextAction)
{
    node->runAction(Sequence::create(MoveBy::create(0.5f, {100, 0}), MoveBy::create(0.5f, {0, 100})));
    // 0.3 of 0.5 s puts x at 60. The next 0.3 s spends 0.2 s on finishing x and passes 0.1 s on to
    // the second move, a fifth of its way, so y is 20.
    tickBy(0.3f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 60);
    tickBy(0.3f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 100);
    EXPECT_FLOAT_EQ(node->getPosition().y, 20);
    // Far more than the 0.4 s still to go: the move stops at its end value and does not overshoot.
    tickBy(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ZeroDelayCompletesOnTheNextTickAlsoInsideASequence)
{
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++calls; })));
    EXPECT_EQ(calls, 0);
    tick();
    EXPECT_EQ(calls, 1);

    // Run from inside a frame: still the tick after, never the same frame.
    int nested = 0;
    node->runAction(CallFunc::create(
        [&] { node->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++nested; }))); }));
    tick();
    EXPECT_EQ(nested, 0);
    tick();
    EXPECT_EQ(nested, 1);
}

TEST_F(ActionTest, ActionThatRemovesItsOwnTargetAtTheEndOfASequence)
{
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*(Node*)> last;
    } cases[] = {
        {"CallFunc",
         [](Node* target) { return CallFunc::create([target] { target->removeFromParentAndCleanup(true); }); }},
        {"RemoveSelf", [](Node*) { return RemoveSelf::create(); }},
    };
    for (const Case& c : cases) {
        bool destroyed = false;
        Node* target = WatchedNode::create(&destroyed);
        scene->addChild(target);
        target->runAction(MoveBy::create(1, {100, 0}));
        target->runAction(Sequence::create(DelayTime::create(0.1f), c.last(target)));
        ticks(5);
        EXPECT_FALSE(destroyed) << c.name;
        ticks(1);
        EXPECT_TRUE(destroyed) << c.name;
        EXPECT_EQ(scene->getChildrenCount(), 1u) << c.name;
    }
}

TEST_F(ActionTest, NothingFollowsOnTheTickAnActionRemovesItsTarget)
{
    int calls = 0;
    auto count = [&] { return CallFunc::create([&] { ++calls; }); };
    struct Case {
        const char* name;
        std::function<Action*()> make;
        float dt;
        int calls;
    } cases[] = {
        {"Sequence", [&] { return Sequence::create(RemoveSelf::create(), count()); }, 1 / 60.0f, 0},
        {"Repeat", [&] { return Repeat::create(Sequence::create(count(), RemoveSelf::create()), 3); }, 1 / 60.0f, 1},
        {"RepeatForever",
         [&] {
             return RepeatForever::create(Sequence::create(DelayTime::create(0.1f), count(), RemoveSelf::create()));
         },
         0.35f, 1},
    };
    for (const Case& c : cases) {
        calls = 0;
        addNode()->runAction(c.make());
        tickBy(c.dt);
        EXPECT_EQ(calls, c.calls) << c.name;
        EXPECT_EQ(scene->getChildrenCount(), 1u) << c.name;
        advance(0.5);
        EXPECT_EQ(calls, c.calls) << c.name;
    }
}

TEST_F(ActionTest, PendingStepsEndWithTheirNode)
{
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(1), CallFunc::create([&] { ++calls; })));
    advance(0.5);
    node->removeFromParentAndCleanup(true);
    advance(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes)
{
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    // Passes end on ticks 6, 12 and 18, so 17 ticks complete two.
    ticks(17);
    EXPECT_EQ(calls, 2);
    ticks(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    ticks(10);
    EXPECT_EQ(calls, 3);

    // Instant passes all happen on the one tick; relative moves add up over the passes.
    int instant = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++instant; }), 4));
    node->runAction(Repeat::create(MoveBy::create(0.1f, {10, 0}), 3));
    tick();
    EXPECT_EQ(instant, 4);
    ticks(20);
    EXPECT_FLOAT_EQ(node->getPosition().x, 30);

    int never = 0;
    // A count of 0 is accepted: the action ends on its first tick without running the inner one.
    node->runAction(Repeat::create(CallFunc::create([&] { ++never; }), 0));
    tick();
    EXPECT_EQ(never, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverHandsLeftoverTimeToTheNextPass)
{
    int calls = 0;
    auto* forever =
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
    node->runAction(forever);
    advance(1.0);
    EXPECT_EQ(calls, 10);
    tickBy(0.25f); // 1.25 s: two more passes in one tick
    EXPECT_EQ(calls, 12);
    tickBy(0.05f); // 1.3 s
    EXPECT_EQ(calls, 13);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(forever->isDone());
    node->stopAction(forever);
    advance(1.0);
    EXPECT_EQ(calls, 13);
}

TEST_F(ActionTest, RepeatForeverOfAnInstantPassRunsOnceATick)
{
    int calls = 0;
    // An instant pass uses up no time, so repeating until the tick's time is spent would never
    // finish. One pass a tick is the limit here, while Repeat, with its fixed count, runs all its
    // instant passes at once.
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    ticks(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, BobUpAndBackForeverReturnsToItsStartEveryCycle)
{
    node->setPosition(50, 200);
    auto* up = MoveBy::create(0.5f, {0, 15});
    node->runAction(RepeatForever::create(Sequence::create(up, up->reverse())));
    ticks(30);
    EXPECT_NEAR(node->getPosition().y, 215, 1e-3);
    ticks(30);
    EXPECT_NEAR(node->getPosition().y, 200, 1e-3);
    ticks(600);
    // Ten more cycles of 60 ticks. The tolerance is wider because rounding errors of the relative
    // moves can add up.
    EXPECT_NEAR(node->getPosition().y, 200, 1e-2);
    EXPECT_EQ(node->getPosition().x, 50);
}

TEST_F(ActionTest, SpawnRunsTogetherAndEndsWithItsLongestAction)
{
    int calls = 0;
    node->runAction(
        Spawn::create(MoveBy::create(1, {100, 0}), FadeTo::create(0.5f, 0), CallFunc::create([&] { ++calls; })));
    tick();
    EXPECT_EQ(calls, 1);
    ticks(29);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getPosition().x, 50);
    ticks(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    tick();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition().x, 100);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, NullEntriesOfASequenceOrSpawnAreSkipped)
{
    int calls = 0;
    auto* sequence = Sequence::create(CallFunc::create([&] { ++calls; }), nullptr);
    auto* spawn = Spawn::create({nullptr, DelayTime::create(0.5f)});
    // Nulls are dropped when the action is built, so the sizes are right before anything runs. In
    // the spawn the null comes first, and the delay behind it must still be kept.
    EXPECT_EQ(sequence->getActions().size(), 1u);
    EXPECT_EQ(spawn->getActions().size(), 1u);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(sequence);
    tick();
    EXPECT_EQ(calls, 1);
}
