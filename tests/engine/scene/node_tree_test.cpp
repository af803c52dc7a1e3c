/*
 * Checks the rules a Node keeps for its children: sort order, lookup by tag and name, single
 * parenthood, reference counts, and the passing down of opacity and colour. The tests build small
 * trees by hand and read the result back straight after a change, without ticking a frame.
 * Children are kept in two orders, by arrival and by z with arrival breaking ties, and the first
 * test compares both as strings of one-letter names. Displayed values are derived from a node's
 * own values and its parent's, so the cascade test changes a node higher up and looks further
 * down.
 */
#include "engine/scene/Node.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color3B;
using engine::Node;

namespace {

Node* named(const std::string& name)
{
    Node* node = Node::create();
    node->setName(name);
    return node;
}

// Joins the names in list order, so an expected order can be written as one short string. This
// reads clearly only while the names are single letters.
std::string order(const std::vector<Node*>& nodes)
{
    std::string text;
    for (Node* node : nodes) {
        text += node->getName();
    }
    return text;
}

class NodeTree : public test::AppHarnessTest {};

} // namespace

TEST_F(NodeTree, ChildrenSortByZThenArrivalAndReorderingCountsAsArrival)
{
    Node* parent = Node::create();
    Node* a = named("a");
    Node* b = named("b");
    Node* c = named("c");
    Node* d = named("d");
    parent->addChild(a, 0);
    parent->addChild(b, -1);
    parent->addChild(c, 0);
    parent->addChild(d, 1);
    // b comes first with z -1, a and c tie at 0 and stay in arrival order, and d is last with z 1.
    EXPECT_EQ(order(parent->getSortedChildren()), "bacd");

    a->setLocalZOrder(0); // same z: keeps its place
    EXPECT_EQ(order(parent->getSortedChildren()), "bacd");
    a->setLocalZOrder(1); // joins d's z, arrives after it
    EXPECT_EQ(order(parent->getSortedChildren()), "bcda");
    // d already has z 1, yet reorderChild still counts as a new arrival and puts it behind a.
    // Setting an unchanged z with setLocalZOrder, as above, moves nothing.
    parent->reorderChild(d, 1);
    EXPECT_EQ(order(parent->getSortedChildren()), "bcad");

    parent->removeChild(c);
    EXPECT_EQ(order(parent->getSortedChildren()), "bad");
    EXPECT_EQ(order(parent->getChildren()), "abd"); // arrival order untouched by z
}

TEST_F(NodeTree, AddChildSetsTagNameAndParentAndFindsChildren)
{
    Node* parent = Node::create();
    Node* tagged = Node::create();
    Node* named = Node::create();
    parent->addChild(tagged, 3, 42);
    parent->addChild(named, -2, std::string("panel"));

    EXPECT_EQ(parent->getChildByTag(42), tagged);
    EXPECT_EQ(tagged->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByName("panel"), named);
    EXPECT_EQ(named->getLocalZOrder(), -2);
    EXPECT_EQ(named->getParent(), parent);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);

    // A node has one parent: a second add is refused and leaves the tree as it was.
    Node* other = Node::create();
    other->addChild(named);
    EXPECT_EQ(named->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);

    named->removeFromParent();
    EXPECT_EQ(named->getParent(), nullptr);
    EXPECT_EQ(parent->getChildByName("panel"), nullptr);
    parent->removeAllChildren();
    EXPECT_EQ(tagged->getParent(), nullptr);
    EXPECT_TRUE(parent->getChildren().empty());
    EXPECT_TRUE(parent->getSortedChildren().empty());
}

TEST_F(NodeTree, ChildrenAreRetainedByTheirParent)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    // Later counts are compared with this starting value, so the test does not depend on how many
    // references create() leaves.
    const auto before = child->getReferenceCount();
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), before + 1);
    // This reference keeps the child alive through removeChild. The count goes from before + 1 to
    // before + 2 here, and falls back to before + 1 when the parent lets go.
    child->retain();
    parent->removeChild(child);
    EXPECT_EQ(child->getReferenceCount(), before + 1);
    child->release();
}

TEST_F(NodeTree, OpacityAndColourCascadeThroughTheTree)
{
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);

    root->setOpacity(128);
    middle->setOpacity(128);
    EXPECT_EQ(root->getDisplayedOpacity(), 128);
    EXPECT_EQ(middle->getDisplayedOpacity(), 64); // 128 * 128 / 255
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    // Only the displayed value follows the ancestors; the leaf's own opacity stays as it was set.
    EXPECT_EQ(leaf->getOpacity(), 255);

    root->setColor(Color3B(255, 128, 0));
    leaf->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(middle->getDisplayedColor(), Color3B(255, 128, 0));
    // Channels multiply like opacity: 128 * 255 / 255 = 128, 255 * 128 / 255 = 128, and 255 * 0 /
    // 255 = 0.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 128, 0));

    // A node added under a faded parent takes the parent's displayed values at once.
    Node* late = Node::create();
    middle->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 128, 0));

    // Without cascading a node passes nothing down.
    middle->setCascadeOpacityEnabled(false);
    middle->setCascadeColorEnabled(false);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 255, 255));
    // The flag governs what middle hands to its children, not what it takes from root, so middle
    // itself still shows 64.
    EXPECT_EQ(middle->getDisplayedOpacity(), 64);
    middle->setCascadeOpacityEnabled(true);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);

    // Removing restores a node's own values once it is re-parented elsewhere.
    leaf->retain();
    leaf->removeFromParent();
    Node* plain = Node::create();
    plain->addChild(leaf);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    leaf->release();
}
