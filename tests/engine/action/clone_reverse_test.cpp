#include "action_fixture.h"

#include <functional>
#include <string>

using namespace engine;
using actiontest::ActionTest;

TEST_F(ActionTest, AbsoluteActionsHaveNoReverseNorDoContainersHoldingThem)
{
    struct Case {
        const char* name;
        std::function<Action*()> make;
    } cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(1, {1, 1});
         }},
        {"ScaleTo", [] { return ScaleTo::create(1, 2); }},
        {"RotateTo", [] { return RotateTo::create(1, 90); }},
        {"FadeTo", [] { return FadeTo::create(1, 10); }},
        {"TintTo", [] { return TintTo::create(1, Color3B::BLACK); }},
        {"Place",
         [] {
             return Place::create({1, 1});
         }},
        {"Sequence",
         [] {
             return Sequence::create(MoveBy::create(1, {1, 0}), MoveTo::create(1, {1, 1}));
         }},
        {"Spawn",
         [] {
             return Spawn::create(MoveBy::create(1, {1, 0}), ScaleTo::create(1, 2));
         }},
        {"Repeat", [] { return Repeat::create(FadeTo::create(1, 10), 2); }},
        {"RepeatForever", [] { return RepeatForever::create(RotateTo::create(1, 90)); }},
        {"Ease",
         [] {
             return EaseInOut::create(MoveTo::create(1, {1, 1}), 2);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.make()->reverse(), nullptr) << c.name;
    }
}

TEST_F(ActionTest, SequenceReverseRunsItsActionsBackwardsInTime)
{
    std::string log;
    // Lasts one second: a, half a second to the right, b, half a second up. The callbacks take no
    // time.
    auto* forward = Sequence::create(CallFunc::create([&] { log += "a"; }), MoveBy::create(0.5f, {100, 0}),
                                     CallFunc::create([&] { log += "b"; }), MoveBy::create(0.5f, {0, 50}));
    // The reverse is built before anything runs, as a second set of actions in the opposite order:
    // down, b, left, a.
    node->runAction(Sequence::create(forward, forward->reverse()));
    ticks(60);
    EXPECT_EQ(log, "ab");
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    ticks(30);
    // Half a second into the reverse the upward move is undone and b has run again, while the move
    // to the right still stands.
    EXPECT_FLOAT_EQ(node->getPosition().y, 0);
    EXPECT_FLOAT_EQ(node->getPosition().x, 100);
    EXPECT_EQ(log, "abb");
    ticks(30);
    // The last callback comes once the node is back at x = 0, just as the first one ran before it
    // had moved.
    EXPECT_EQ(log, "abba");
    EXPECT_FLOAT_EQ(node->getPosition().x, 0);
}

TEST_F(ActionTest, SpawnReverseEndsItsShorterActionsTogetherWithTheLongest)
{
    // Going forward the short move ends at 0.5 s and then rests. Mirrored in time, the rest comes
    // first, so its way back fills the second half of the reverse.
    auto* forward = Spawn::create(MoveBy::create(1, {100, 0}), MoveBy::create(0.5f, {0, 50}));
    node->runAction(Sequence::create(forward, forward->reverse()));
    ticks(60);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    ticks(15);
    EXPECT_FLOAT_EQ(node->getPosition().x, 75);
    EXPECT_FLOAT_EQ(node->getPosition().y, 50); // waits for the second half
    ticks(30);
    // 45 ticks into the reverse are 0.75 s: the short move started back at 0.5 s and is half done,
    // 50 - 25 = 25.
    EXPECT_NEAR(node->getPosition().y, 25, 1e-3);
    ticks(15);
    EXPECT_NEAR(node->getPosition().x, 0, 1e-4);
    EXPECT_NEAR(node->getPosition().y, 0, 1e-4);
    // The finished sequence has been taken off the node.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatAndForeverReverseTheirInnerAction)
{
    // Three rounds of -10 take 0.3 s, so the node rests at -30 well before the 30 ticks are over.
    // The endless turn has done one round of -90 by then.
    node->runAction(Repeat::create(MoveBy::create(0.1f, {10, 0}), 3)->reverse());
    Node* other = addNode();
    other->runAction(RepeatForever::create(RotateBy::create(0.5f, 90))->reverse());
    ticks(30);
    EXPECT_FLOAT_EQ(node->getPosition().x, -30);
    EXPECT_NEAR(other->getRotation(), -90, 1e-3);
}

TEST_F(ActionTest, ClonesRunIndependentlyOfTheOriginalAndOfEachOther)
{
    // Counts the calls of both sequences, as the copied callback refers to the same variable.
    int calls = 0;
    auto* original = Sequence::create(MoveBy::create(0.5f, {100, 0}), CallFunc::create([&] { ++calls; }));
    // Keeps the original alive after it has finished, so that it can be run again at the end.
    original->retain();
    node->runAction(original);
    ticks(15);

    // A clone of a running action starts from the beginning on its own node.
    Node* other = addNode();
    auto* copy = original->clone();
    EXPECT_NE(copy, original);
    ASSERT_EQ(copy->getActions().size(), 2u);
    // The members must be copies too: sharing them would mix the progress of the two runs.
    EXPECT_NE(copy->getActions()[0], original->getActions()[0]);
    EXPECT_NE(copy->getActions()[1], original->getActions()[1]);
    EXPECT_EQ(copy->getDuration(), original->getDuration());
    other->runAction(copy);
    ticks(15);
    // After 30 ticks the original is done and has made its call; the clone, started 15 ticks
    // later, is halfway and has made none.
    EXPECT_FLOAT_EQ(node->getPosition().x, 100);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(other->getPosition().x, 50);
    ticks(15);
    EXPECT_FLOAT_EQ(other->getPosition().x, 100);
    EXPECT_EQ(calls, 2);

    // The finished original runs again from its start when run anew.
    node->runAction(original);
    // The move is relative and now starts at x = 100, so it ends at 200.
    ticks(30);
    EXPECT_FLOAT_EQ(node->getPosition().x, 200);
    EXPECT_EQ(calls, 3);
    original->release();
}

TEST_F(ActionTest, ContainersRetainTheirActionsAndCreateReturnsAutoreleased)
{
    auto* move = MoveBy::create(1, {1, 0});
    EXPECT_EQ(move->getReferenceCount(), 1u);
    // The one reference so far is the pool's. This second one belongs to the test and lets the
    // move outlive the frame.
    move->retain();
    {
        auto* sequence = Sequence::create(move, DelayTime::create(1));
        auto* spawn = Spawn::create(move);
        auto* repeat = Repeat::create(move, 2);
        auto* eased = EaseIn::create(move, 2);
        // Two references from before plus one for each of the four containers.
        EXPECT_EQ(move->getReferenceCount(), 6u);
        for (Action* container : std::initializer_list<Action*>{sequence, spawn, repeat, eased}) {
            EXPECT_EQ(container->getReferenceCount(), 1u);
        }
    }
    tick(); // the frame's pool lets go of the containers, which let go of the move
    // Four containers and the pool have let go: 6 - 4 - 1 leaves the test's own reference.
    EXPECT_EQ(move->getReferenceCount(), 1u);
    move->release();
}
