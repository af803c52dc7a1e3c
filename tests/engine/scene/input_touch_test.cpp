#include "tests/engine/scene/input_fixture.h"

namespace input_test {
namespace {

using Strings = std::vector<std::string>;
using Code = EventTouch::EventCode;

// One row of the claim table: how the two node listeners behave, and the full log expected after
// began, moved and ended.
struct ClaimCase {
    const char* label;
    bool topClaims;
    bool topSwallows;
    bool lowerClaims;
    bool lowerSwallows;
    Strings expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label for a failing
// case instead of the struct's raw contents.
void PrintTo(const ClaimCase& c, std::ostream* os)
{
    *os << c.label;
}

class InputClaimTest : public InputTest, public ::testing::WithParamInterface<ClaimCase> {};

// A top and a lower node listener, and an all-at-once listener last; one touch begins,
// moves and ends.
TEST_P(InputClaimTest, OnlyClaimersHearTheRestAndSwallowingHidesClaimedTouches)
{
    const ClaimCase& c = GetParam();
    Node* lower = addNode(scene, 0, "lower");
    Node* top = addNode(scene, 1, "top");
    // Registered before top, yet expected after it: the higher z order decides, not the order of
    // these calls.
    dispatcher().addEventListenerWithSceneGraphPriority(touchRecorder("lower", c.lowerClaims, c.lowerSwallows), lower);
    dispatcher().addEventListenerWithSceneGraphPriority(touchRecorder("top", c.topClaims, c.topSwallows), top);
    // A positive fixed priority comes after the node listeners, so this one shows what they left
    // over.
    dispatcher().addEventListenerWithFixedPriority(allAtOnceRecorder("all"), 1);

    TestTouch t;
    send(Code::BEGAN, {t.touch});
    send(Code::MOVED, {t.touch});
    send(Code::ENDED, {t.touch});
    EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputClaimTest,
    ::testing::Values(
        ClaimCase{"TopClaimsAndSwallows", true, true, true, false, {"top began", "top moved", "top ended"}},
        ClaimCase{"BothClaimWithoutSwallowing",
                  true,
                  false,
                  true,
                  false,
                  {"top began", "lower began", "all touches began 1", "top moved", "lower moved", "all touches moved 1",
                   "top ended", "lower ended", "all touches ended 1"}},
        ClaimCase{"UnclaimedTouchPassesASwallower",
                  false,
                  true,
                  true,
                  false,
                  {"top began", "lower began", "all touches began 1", "lower moved", "all touches moved 1",
                   "lower ended", "all touches ended 1"}},
        ClaimCase{"NobodyClaims",
                  false,
                  false,
                  false,
                  false,
                  {"top began", "lower began", "all touches began 1", "all touches moved 1", "all touches ended 1"}},
        ClaimCase{"LowerSwallowHidesFromAllAtOnce",
                  false,
                  false,
                  true,
                  true,
                  {"top began", "lower began", "lower moved", "lower ended"}}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return info.param.label; });

TEST_F(InputTest, ClaimEndsWithTheTouchAndCancelGoesOnlyToTheClaimer)
{
    Node* node = addNode(scene, 0, "n");
    dispatcher().addEventListenerWithSceneGraphPriority(touchRecorder("claimer", true), node);
    // This listener hears the began call but declines, so neither the cancel nor the end may reach
    // it.
    dispatcher().addEventListenerWithFixedPriority(touchRecorder("other", false), 1);

    TestTouch first;
    send(Code::BEGAN, {first.touch});
    send(Code::CANCELLED, {first.touch});
    // The claim is gone: a stray move of the finished touch reaches nobody.
    send(Code::MOVED, {first.touch});
    EXPECT_EQ(log, (Strings{"claimer began", "other began", "claimer cancelled"}));

    log.clear();
    TestTouch second;
    send(Code::BEGAN, {second.touch});
    send(Code::ENDED, {second.touch});
    // The first end already released the claim, so this repeat adds no line.
    send(Code::ENDED, {second.touch});
    EXPECT_EQ(log, (Strings{"claimer began", "other began", "claimer ended"}));
}

TEST_F(InputTest, SwallowingIsPerTouchWithinOneEvent)
{
    Node* node = addNode(scene, 0, "n");
    auto* picky = EventListenerTouchOneByOne::create();
    picky->setSwallowTouches(true);
    // Claims finger 1 only, so one event carries both a swallowed and an unswallowed touch.
    picky->onTouchBegan = [](Touch* touch, Event*) { return touch->getID() == 1; };
    std::vector<int> movedIds;
    picky->onTouchMoved = [&](Touch* touch, Event*) { movedIds.push_back(touch->getID()); };
    dispatcher().addEventListenerWithSceneGraphPriority(picky, node);

    std::vector<int> allIds;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        for (Touch* touch : touches) {
            allIds.push_back(touch->getID());
        }
    };
    // The copied handler still refers to the same vector, so began and moved both append to
    // allIds.
    all->onTouchesMoved = all->onTouchesBegan;
    dispatcher().addEventListenerWithFixedPriority(all, 1);

    TestTouch one(1), two(2);
    send(Code::BEGAN, {one.touch, two.touch});
    send(Code::MOVED, {one.touch, two.touch});
    // One 2 comes from began and one from moved. Finger 1 was taken out of both events, but the
    // events themselves still arrived.
    EXPECT_EQ(allIds, (std::vector<int>{2, 2}));
    EXPECT_EQ(movedIds, (std::vector<int>{1}));
    // No end was sent, so the claim is still held at this point.
    EXPECT_TRUE(picky->hasClaimed(one.touch));
    EXPECT_FALSE(picky->hasClaimed(two.touch));
}

TEST_F(InputTest, StopPropagationEndsTheTouchEventForEveryoneAfter)
{
    Node* lower = addNode(scene, 0, "lower");
    Node* top = addNode(scene, 1, "top");
    auto* stopper = touchRecorder("top", true);
    // Replaces only the recorder's moved handler; its began handler stays and still claims the
    // touch. It has to log by itself, since the recorder's own moved line is gone.
    stopper->onTouchMoved = [this](Touch*, Event* event) {
        log.push_back("top moved");
        event->stopPropagation();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(stopper, top);
    dispatcher().addEventListenerWithSceneGraphPriority(touchRecorder("lower", true), lower);
    dispatcher().addEventListenerWithFixedPriority(allAtOnceRecorder("all"), 1);

    TestTouch t;
    send(Code::BEGAN, {t.touch});
    send(Code::MOVED, {t.touch});
    // lower had claimed the touch and would normally hear the move, so its silence comes from the
    // stop and not from a missing claim.
    EXPECT_EQ(log, (Strings{"top began", "lower began", "all touches began 1", "top moved"}));
}

TEST_F(InputTest, CurrentTargetIsTheListenersNode)
{
    Node* node = addNode(scene, 0, "n");
    std::vector<Node*> targets;
    auto* onNode = EventListenerTouchOneByOne::create();
    onNode->onTouchBegan = [&](Touch*, Event* event) {
        targets.push_back(event->getCurrentTarget());
        return false;
    };
    auto* fixed = EventListenerTouchOneByOne::create();
    // Both listeners share one handler body, so the targets differ only by how each listener was
    // registered.
    fixed->onTouchBegan = onNode->onTouchBegan;
    dispatcher().addEventListenerWithSceneGraphPriority(onNode, node);
    dispatcher().addEventListenerWithFixedPriority(fixed, -1);

    TestTouch t;
    send(Code::BEGAN, {t.touch});
    // Priority -1 runs first and has no node, hence the null before the node.
    EXPECT_EQ(targets, (std::vector<Node*>{nullptr, node}));
}

TEST(TouchTest, KeepsStartPreviousAndDelta)
{
    auto* touch = new Touch(7, Vec2(10, 20));
    touch->moveTo(Vec2(15, 18));
    // A second move is needed to tell the start from the previous position; after one move both
    // would be (10, 20). The delta is measured from the previous position: 30 - 15 = 15 and 28 -
    // 18 = 10.
    touch->moveTo(Vec2(30, 28));
    EXPECT_EQ(touch->getID(), 7);
    EXPECT_EQ(touch->getStartLocation(), Vec2(10, 20));
    EXPECT_EQ(touch->getPreviousLocation(), Vec2(15, 18));
    EXPECT_EQ(touch->getLocation(), Vec2(30, 28));
    EXPECT_EQ(touch->getDelta(), Vec2(15, 10));
    touch->release();
}

} // namespace
} // namespace input_test
