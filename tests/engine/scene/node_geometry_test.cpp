#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

constexpr float kTolerance = 1e-3f;

void expectNear(const Vec2& actual, const Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void expectNear(const Rect& actual, const Rect& expected)
{
    expectNear(actual.origin, expected.origin);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

struct Placement {
    const char* name;
    float rotation;
    float scaleX;
    float scaleY;
    bool ignoreAnchor;
    float skewX;
    Rect box;        // bounding box in the parent
    Vec2 bottomLeft; // where local (0, 0) lands in the parent
};

} // namespace

// A 100x50 node anchored at its middle, positioned at (200, 300).
class NodePlacement : public test::AppHarnessTest, public ::testing::WithParamInterface<Placement> {};
class NodeSpaces : public test::AppHarnessTest {};

TEST_P(NodePlacement, BoundingBoxAndCornerInParentSpace)
{
    const Placement& p = GetParam();
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setPosition(200, 300);
    node->setRotation(p.rotation);
    node->setScaleX(p.scaleX);
    node->setScaleY(p.scaleY);
    node->setIgnoreAnchorPointForPosition(p.ignoreAnchor);
    node->setSkewX(p.skewX);

    expectNear(node->getBoundingBox(), p.box);
    expectNear(node->getNodeToParentTransform().apply(Vec2::ZERO), p.bottomLeft);
    // The inverse maps back.
    expectNear(node->getParentToNodeTransform().apply(p.bottomLeft), Vec2::ZERO);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodePlacement,
    ::testing::Values(Placement{"plain", 0, 1, 1, false, 0, {150, 275, 100, 50}, {150, 275}},
                      // Clockwise: the bottom-left corner swings up to the top-left.
                      Placement{"rotated90", 90, 1, 1, false, 0, {175, 250, 50, 100}, {175, 350}},
                      Placement{"rotatedMinus90", -90, 1, 1, false, 0, {175, 250, 50, 100}, {225, 250}},
                      Placement{"scaled", 0, 2, 0.5f, false, 0, {100, 287.5f, 200, 25}, {100, 287.5f}},
                      Placement{"flipped", 0, -1, 1, false, 0, {150, 275, 100, 50}, {250, 275}},
                      Placement{"rotatedAndScaled", 90, 2, 1, false, 0, {175, 200, 50, 200}, {175, 400}},
                      // The position places the bottom-left corner; rotation still pivots on the anchor.
                      Placement{"ignoreAnchor", 0, 1, 1, true, 0, {200, 300, 100, 50}, {200, 300}},
                      Placement{"ignoreAnchorRotated", 180, 1, 1, true, 0, {200, 300, 100, 50}, {300, 350}},
                      // Skew X leans vertical edges about the anchor: the top edge ends 50 right of the bottom.
                      Placement{"skewed", 0, 1, 1, false, 45, {125, 275, 150, 50}, {125, 275}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeSpaces, ConversionsThroughAScaledRotatedParent)
{
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 200));
    parent->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    parent->setPosition(320, 568);
    parent->setScale(2);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0));
    child->setPosition(150, 100); // 50 right of the parent's centre
    parent->addChild(child);

    // Parent centre (100, 100) sits at (320, 568); 50 right becomes 100 down after the
    // clockwise quarter turn and the doubling.
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), {320, 468});
    expectNear(child->convertToWorldSpace(Vec2::ZERO), {320, 478});
    expectNear(child->convertToNodeSpace({320, 478}), Vec2::ZERO);
    expectNear(child->convertToNodeSpaceAR({320, 468}), Vec2::ZERO);
    // The child's local +y (up) points to world +x after the turn.
    expectNear(child->convertToWorldSpaceAR({0, 10}), {340, 468});

    const Vec2 world{123, 456};
    expectNear(child->convertToWorldSpace(child->convertToNodeSpace(world)), world);
    expectNear(child->getWorldToNodeTransform().apply(child->getNodeToWorldTransform().apply({3, 4})), {3, 4});

    // Moving the parent moves the child's world transform too.
    parent->setPosition(330, 568);
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), {330, 468});

    engine::Touch touch(1, Vec2(350, 468)); // 20 right is 10 up in the child
    expectNear(child->convertTouchToNodeSpaceAR(&touch), {0, 10});
    expectNear(child->convertTouchToNodeSpace(&touch), {5, 10});
}

TEST_F(NodeSpaces, OrbitSqueezesHorizontallyAboutTheAnchor)
{
    Node* card = Node::create();
    card->setContentSize(Size(100, 40));
    card->setAnchorPoint(Vec2(0.25f, 0.5f));
    card->setOrbitAngles(60, 0);
    EXPECT_FLOAT_EQ(card->getOrbitAngleZ(), 60);
    EXPECT_FLOAT_EQ(card->getOrbitAngleX(), 0);

    const engine::AffineTransform squeeze = card->getOrbitTransform();
    expectNear(squeeze.apply({25, 7}), {25, 7});       // the anchor's column stays
    expectNear(squeeze.apply({100, 40}), {62.5f, 40}); // 75 right of it becomes 37.5
    // Edge-on at 90 degrees; the orbit does not change the placement transforms.
    card->setOrbitAngles(90, 0);
    expectNear(card->getOrbitTransform().apply({0, 0}), {25, 0});
    expectNear(card->getBoundingBox().origin, {-25, -20});
}
