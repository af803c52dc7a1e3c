/*
 * Runs each kind of node action on a live scene and reads the node's position, scale, rotation,
 * opacity, colour or orbit angles at half time and at the end. Ticks are 1/60 s, so the tick
 * counts follow from the durations: 30 ticks for half of a one-second action. Values compared with
 * EXPECT_EQ must be hit exactly; the others may carry the rounding of many small steps.
 */
#include "action_fixture.h"

#include <cmath>
#include <functional>

using namespace engine;
using actiontest::ActionTest;

TEST_F(ActionTest, MoveByIsAdditiveAndCombinesWithMoveTo)
{
    // The lift of a block: two moves by (0, 10) at once carry it 20 points.
    node->setPosition(100, 100);
    // Both run on the same node at once. Each adds its own share per frame; if each wrote start
    // plus progress, the second would overwrite the first and the node would end at 110.
    node->runAction(MoveBy::create(0.3f, {0, 10}));
    node->runAction(MoveBy::create(0.3f, {0, 10}));
    ticks(9);
    EXPECT_FLOAT_EQ(node->getPosition().y, 110);
    ticks(9);
    EXPECT_FLOAT_EQ(node->getPosition().y, 120);

    Node* other = addNode();
    // The target has y = 0, yet the node ends at y = 50: MoveTo also has to leave in place what
    // another action adds while it runs.
    other->runAction(MoveTo::create(1, {100, 0}));
    other->runAction(MoveBy::create(1, {0, 50}));
    ticks(30);
    EXPECT_FLOAT_EQ(other->getPosition().x, 50);
    EXPECT_FLOAT_EQ(other->getPosition().y, 25);
    ticks(30);
    EXPECT_FLOAT_EQ(other->getPosition().x, 100);
    EXPECT_FLOAT_EQ(other->getPosition().y, 50);
}

TEST_F(ActionTest, MoveByKeepsAMoveMadeMeanwhile)
{
    node->runAction(MoveBy::create(1, {100, 0}));
    ticks(30);
    // Shifts the node by hand halfway through. The rest of the move continues from the new place,
    // so the 40 points remain at the end.
    node->setPosition(node->getPosition() + Vec2(0, 40));
    ticks(30);
    EXPECT_FLOAT_EQ(node->getPosition().x, 100);
    EXPECT_FLOAT_EQ(node->getPosition().y, 40);
}

TEST_F(ActionTest, MoveToEndsExactlyOnItsTargetFromWhereverTheNodeStands)
{
    // Fractions that a float cannot hold exactly: adding up steps would miss the target by a
    // little, and the final comparison allows no difference.
    node->setPosition(0.1f, 333.3f);
    node->runAction(MoveTo::create(0.5f, {320.7f, 0.3f}));
    ticks(15);
    EXPECT_NEAR(node->getPosition().x, (0.1f + 320.7f) / 2, 1e-3);
    ticks(15);
    EXPECT_EQ(node->getPosition(), Vec2(320.7f, 0.3f));
}

TEST_F(ActionTest, ScaleActionsReachTheirFactors)
{
    node->setScale(0.97f);
    node->runAction(ScaleTo::create(0.2f, 1));
    ticks(12);
    EXPECT_EQ(node->getScaleX(), 1);
    EXPECT_EQ(node->getScaleY(), 1);

    Node* other = addNode();
    other->setScale(0.5f, 2);
    // ScaleBy multiplies the scale the node has: 0.5 * 2 = 1 across and 2 * 0.5 = 1 up. Its
    // reverse divides by the same factors.
    auto* by = ScaleBy::create(0.5f, 2, 0.5f);
    other->runAction(Sequence::create(by, by->reverse()));
    ticks(30);
    EXPECT_FLOAT_EQ(other->getScaleX(), 1);
    EXPECT_FLOAT_EQ(other->getScaleY(), 1);
    ticks(30);
    EXPECT_FLOAT_EQ(other->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(other->getScaleY(), 2);
}

TEST_F(ActionTest, RotateToTurnsTheShortWayAndRotateByAddsUp)
{
    struct Case {
        // half is the raw angle after 30 ticks, endModulo the final angle brought into one turn.
        // From 350 to 10 the short way is +20: 360 at half time and 370 at the end, which is 10.
        // From 10 to 350 it is -20, through 0 to -10.
        float from, to, half, endModulo;
    } cases[] = {
        {90, 0, 45, 0},
        {350, 10, 360, 10},
        {10, 350, 0, 350},
        {720, 90, 765, 90},
    };
    for (const Case& c : cases) {
        Node* target = addNode();
        target->setRotation(c.from);
        target->runAction(RotateTo::create(1, c.to));
        ticks(30);
        EXPECT_NEAR(target->getRotation(), c.half, 1e-3) << c.from << " -> " << c.to;
        ticks(30);
        // Adding two full turns first keeps the value positive, as fmod takes the sign of its
        // argument: -10 becomes 710, and that leaves 350.
        EXPECT_NEAR(std::fmod(target->getRotation() + 720, 360), c.endModulo, 1e-4) << c.from << " -> " << c.to;
    }

    // The loading spinner: 40 degrees every 0.1 s.
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 40)));
    // 0.3 s are three rounds of 40 degrees. Time left over when a round ends has to carry into the
    // next, or the spinner would fall behind.
    ticks(18);
    EXPECT_NEAR(node->getRotation(), 120, 1e-3);
}

TEST_F(ActionTest, FadesAndTintsReachTheirEndpoints)
{
    struct Case {
        const char* name;
        uint8_t start;
        // Made when run: the frame's pool would drain an action left waiting.
        std::function<FiniteTimeAction*()> make;
        // Halves are rounded up to a whole opacity: from 255 to 100 the middle is 177.5 and reads
        // 178. A fade from 155 to 255 passes 205, so FadeIn starts from the opacity it finds and
        // not from 0.
        uint8_t half;
        uint8_t end;
    } cases[] = {
        {"FadeTo", 255, [] { return FadeTo::create(1, 100); }, 178, 100},
        {"FadeIn", 0, [] { return FadeIn::create(1); }, 128, 255},
        {"FadeIn from partial", 155, [] { return FadeIn::create(1); }, 205, 255},
        {"FadeOut", 255, [] { return FadeOut::create(1); }, 128, 0},
        {"FadeOut reversed", 0, [] { return FadeOut::create(1)->reverse(); }, 128, 255},
    };
    for (const Case& c : cases) {
        Node* target = addNode();
        target->setOpacity(c.start);
        target->runAction(c.make());
        ticks(30);
        EXPECT_EQ(target->getOpacity(), c.half) << c.name;
        ticks(30);
        EXPECT_EQ(target->getOpacity(), c.end) << c.name;
    }

    // The button press colour and its return to white.
    node->runAction(Sequence::create(TintTo::create(0.2f, 127, 198, 191), TintTo::create(0.2f, Color3B::WHITE)));
    ticks(12);
    EXPECT_EQ(node->getColor(), Color3B(127, 198, 191));
    // Halfway to white, each channel is the mean with 255: 127 gives 191, 198 gives 226.5 and so
    // 227, 191 gives 223.
    ticks(6);
    EXPECT_EQ(node->getColor(), Color3B(191, 227, 223));
    ticks(6);
    EXPECT_EQ(node->getColor(), Color3B::WHITE);
}

TEST_F(ActionTest, AnOvershootingEaseHoldsOpacityInsideTheByteRange)
{
    node->setOpacity(0);
    node->runAction(EaseBackIn::create(FadeTo::create(1, 255)));
    Node* other = addNode();
    other->setOpacity(255);
    other->runAction(EaseBackOut::create(FadeTo::create(1, 200)));
    ticks(15);
    EXPECT_EQ(node->getOpacity(), 0); // dips below 0: held at 0, not wrapped round
    ticks(15);
    // At half time the curve stands at about 1.088: 255 - 55 * 1.088 is about 195.
    EXPECT_EQ(other->getOpacity(), 195); // past 200 on the way
    ticks(30);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(other->getOpacity(), 200);
}

TEST_F(ActionTest, InstantActionsPlaceShowAndHide)
{
    // Starts at -1 so that a callback that did not run can be told from one that saw the node
    // hidden (0) or visible (1).
    int visibleAtCall = -1;
    node->runAction(Sequence::create(Place::create({12, 34}), Hide::create(),
                                     CallFunc::create([&] { visibleAtCall = node->isVisible(); }),
                                     DelayTime::create(0.1f), Hide::create()->reverse()));
    // Place, Hide and the callback take no time, so one tick runs them in order, and the callback
    // sees the node already hidden.
    tick();
    EXPECT_EQ(node->getPosition(), Vec2(12, 34));
    EXPECT_EQ(visibleAtCall, 0);
    EXPECT_FALSE(node->isVisible());
    // The delay of 0.1 s is over within these six ticks, and the reverse of Hide shows the node
    // again.
    ticks(6);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, OrbitCameraSetsTheCardFlipAngles)
{
    // One full turn: a quarter of a second to edge-on... then the rest, as the picture card does.
    node->runAction(Sequence::create(OrbitCamera::create(0.2f, 0.1f, 0, 0, 180, 0, 0),
                                     OrbitCamera::create(0.6f, 0.1f, 0, 180, 180, 0, 0)));
    // 0.1 s is half of the first orbit, half of 180 degrees. The second orbit starts at the 180
    // where the first ends and takes 0.6 s, so 18 ticks bring it to 270.
    ticks(6);
    EXPECT_NEAR(node->getOrbitAngleZ(), 90, 1e-3);
    EXPECT_EQ(node->getOrbitAngleX(), 0);
    ticks(6);
    EXPECT_FLOAT_EQ(node->getOrbitAngleZ(), 180);
    ticks(18);
    EXPECT_NEAR(node->getOrbitAngleZ(), 270, 1e-3);
    ticks(18);
    EXPECT_FLOAT_EQ(node->getOrbitAngleZ(), 360);

    Node* other = addNode();
    // The reverse starts from the end values with the changes negated: radius 1 + 0.5 = 1.5, Z
    // angle 30 + 60 = 90 going back by 60, X angle 10 - 20 = -10 going up by 20.
    OrbitCamera* tilt = OrbitCamera::create(1, 1, 0.5f, 30, 60, 10, -20)->reverse();
    EXPECT_FLOAT_EQ(tilt->getRadius(), 1.5f);
    EXPECT_FLOAT_EQ(tilt->getDeltaRadius(), -0.5f);
    other->runAction(tilt);
    // One tick is a sixtieth of the second: 60 / 60 = 1 degree in Z and 20 / 60, a third of a
    // degree, in X.
    tick();
    EXPECT_NEAR(other->getOrbitAngleZ(), 90 - 1, 1e-3);
    EXPECT_NEAR(other->getOrbitAngleX(), -10 + 1.0f / 3, 1e-3);
    ticks(59);
    EXPECT_FLOAT_EQ(other->getOrbitAngleZ(), 30);
    EXPECT_FLOAT_EQ(other->getOrbitAngleX(), 10);
}
