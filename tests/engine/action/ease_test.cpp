/*
 * Checks easing curves first as plain functions, by calling ease(t), then by their effect on a
 * moving node. The list from easeCases() feeds both curve tests, and each passes its own inner
 * action to the factory. Those tests run no frame and so empty the autorelease pool themselves;
 * the ones on ActionTest count ticks of 1/60 s.
 */
#include "action_fixture.h"

#include "engine/core/AutoreleasePool.h"

#include <functional>

using namespace engine;
using actiontest::ActionTest;

namespace {

// Curves alone, outside any frame: the test drains the pool the director would.
class Ease : public ::testing::Test {
protected:
    // Without this, the actions made in one test would stay in the pool while the next one runs.
    ~Ease() override { AutoreleasePool::getInstance().drain(); }
};

// make takes the inner action as an argument because the tests need different ones: any will do
// for reading the curve, but reverse() needs one that can be undone.
struct EaseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
    // (t, ease(t)) pairs inside the curve.
    std::vector<std::pair<float, float>> mids;
};

const std::vector<EaseCase>& easeCases()
{
    // EaseIn is t to the power of the rate, 0.5² = 0.25. EaseOut is its mirror image, 1 - (1 -
    // t)^rate, so rate 2 gives 0.75 at the middle and not the square root of 0.5. EaseInOut joins
    // two half-size curves: at 0.25 with rate 2 it gives 0.5 * 0.5² = 0.125. The back curves leave
    // the range from 0 to 1 on purpose.
    static const std::vector<EaseCase> cases = {
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, {{0.5f, 0.25f}, {0.1f, 0.01f}}},
        {"EaseIn 1.8", [](ActionInterval* a) { return EaseIn::create(a, 1.8f); }, {{0.5f, 0.2871746f}}},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, {{0.5f, 0.75f}, {0.9f, 0.99f}}},
        {"EaseOut 1.5", [](ActionInterval* a) { return EaseOut::create(a, 1.5f); }, {{0.5f, 0.6464466f}}},
        {"EaseInOut 2",
         [](ActionInterval* a) { return EaseInOut::create(a, 2); },
         {{0.25f, 0.125f}, {0.5f, 0.5f}, {0.75f, 0.875f}}},
        {"EaseInOut 1.5", [](ActionInterval* a) { return EaseInOut::create(a, 1.5f); }, {{0.5f, 0.5f}}},
        {"EaseBackIn",
         [](ActionInterval* a) { return EaseBackIn::create(a); },
         {{0.5f, -0.0876975f}, {0.9f, 0.5911719f}}},
        {"EaseBackOut",
         [](ActionInterval* a) { return EaseBackOut::create(a); },
         {{0.5f, 1.0876975f}, {0.1f, 0.4088281f}}},
    };
    return cases;
}

} // namespace

TEST_F(Ease, CurvesStartAtZeroEndAtOneAndPassTheirMidValues)
{
    for (const EaseCase& c : easeCases()) {
        RefGuard<ActionEase> ease(c.make(DelayTime::create(1)));
        // Both ends are compared exactly, since an eased action has to start and stop on its
        // values without a rounding error.
        EXPECT_EQ(ease.get()->ease(0), 0) << c.name;
        EXPECT_EQ(ease.get()->ease(1), 1) << c.name;
        for (const auto& [t, expected] : c.mids) {
            EXPECT_NEAR(ease.get()->ease(t), expected, 1e-6) << c.name << " at " << t;
        }
    }
}

TEST_F(Ease, ReverseRunsTheMirroredCurveAndCloneTheSameOne)
{
    for (const EaseCase& c : easeCases()) {
        // A relative move, as reverse() of an absolute one would give null.
        ActionEase* ease = c.make(MoveBy::create(1, {10, 0}));
        RefGuard<ActionEase> back(ease->reverse());
        RefGuard<ActionEase> copy(ease->clone());
        ASSERT_NE(back.get(), nullptr) << c.name;
        EXPECT_NE(copy.get()->getInnerAction(), ease->getInnerAction()) << c.name;
        EXPECT_EQ(back.get()->getDuration(), ease->getDuration()) << c.name;
        for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
            // Mirrored in both time and value. For EaseIn with rate 2 at t = 0.1 this is 1 - 0.9²
            // = 0.19, which is what EaseOut gives there.
            EXPECT_NEAR(back.get()->ease(t), 1 - ease->ease(1 - t), 1e-5) << c.name << " at " << t;
            EXPECT_EQ(copy.get()->ease(t), ease->ease(t)) << c.name << " at " << t;
        }
    }
}

TEST_F(Ease, NullInnerActionGivesNull)
{
    // An ease without an inner action is refused at creation, and reverse() gives null when the
    // inner action has no reverse, instead of wrapping nothing.
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseOut::create(MoveTo::create(1, {1, 1}), 2)->reverse(), nullptr);
}

TEST_F(ActionTest, EasedMovesFollowTheirCurveOnTheNode)
{
    node->runAction(EaseOut::create(MoveTo::create(0.8f, {100, 0}), 2));
    ticks(24);
    // 24 ticks are 0.4 s, half of the move, where this curve stands at 0.75.
    EXPECT_NEAR(node->getPosition().x, 75, 1e-3);
    ticks(24);
    EXPECT_EQ(node->getPosition().x, 100);
}

TEST_F(ActionTest, BackInToastSlidesUpAndItsReverseBringsItBack)
{
    node->setPosition(170, -52);
    auto* in = EaseBackIn::create(MoveBy::create(0.3f, {0, 110}));
    node->runAction(Sequence::create(in, DelayTime::create(0.6f), in->reverse()));
    // Half of the 0.3 s: the curve is at about -0.088, so 110 points of travel put the toast near
    // -61.6, below its start.
    ticks(9);
    EXPECT_LT(node->getPosition().y, -52); // backs off first
    ticks(9);
    EXPECT_FLOAT_EQ(node->getPosition().y, 58);
    ticks(36);
    EXPECT_FLOAT_EQ(node->getPosition().y, 58);
    // Halfway back the mirrored curve is at about 1.088, so the toast has already dropped past -52
    // and returns to it from below.
    ticks(9);
    EXPECT_LT(node->getPosition().y, -52 + 55); // the mirrored curve has passed its middle already
    ticks(9);
    EXPECT_FLOAT_EQ(node->getPosition().y, -52);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
