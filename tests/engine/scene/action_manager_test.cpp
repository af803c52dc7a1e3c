/*
 * Pins down when actions start, step and end in relation to frames, to nodes entering and leaving
 * the scene, and to callbacks that change the list of actions while it is being stepped. Tests
 * attach counting actions to nodes, drive time with tick() and advance(), and then read the
 * counters. The fixture holds its own reference to each action it makes, so the counters outlive
 * the manager's interest, and a reference count of 1 shows that nobody else still holds the
 * action.
 */
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "scene_probes.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Node;
using engine::Scene;
using probe::CountingAction;

namespace {

// The scene is put on in the constructor, so each test body can add nodes to it straight away.
class ActionManagerTest : public test::AppHarnessTest {
protected:
    ActionManagerTest()
    {
        scene = Scene::create();
        runScene(scene);
    }

    // Retained by the test so counters stay readable after the manager lets go.
    CountingAction* counting(float duration, std::function<void(Node*)> onDone = {})
    {
        CountingAction* action = CountingAction::create(duration, std::move(onDone));
        // This is the one reference that tests expect to be left when they check for a count of 1.
        action->retain();
        held.push_back(action);
        return action;
    }

    // Gives back the reference taken in counting(), one release for each entry.
    ~ActionManagerTest() override
    {
        for (CountingAction* action : held) {
            action->release();
        }
    }

    Scene* scene;
    std::vector<CountingAction*> held;
};

} // namespace

TEST_F(ActionManagerTest, ZeroDurationActionCompletesOnTheNextTickNotAtOnce)
{
    Node* node = Node::create();
    scene->addChild(node);
    bool done = false;
    // The callback compares its argument with the node, so done also shows that the right target
    // was passed.
    CountingAction* action = counting(0, [&](Node* target) { done = target == node; });
    EXPECT_EQ(node->runAction(action), action);
    // runAction() only registers the action; start and step both wait for the next frame, even
    // with a duration of 0.
    EXPECT_EQ(action->starts, 0);
    EXPECT_FALSE(done);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    tick();
    EXPECT_TRUE(done);
    EXPECT_EQ(action->starts, 1);
    EXPECT_EQ(action->steps, 1);
    EXPECT_EQ(action->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(action->getReferenceCount(), 1u); // released by the manager
    // The original target can still be read after the action has ended and been released by the
    // manager.
    EXPECT_EQ(action->getOriginalTarget(), node);
}

TEST_F(ActionManagerTest, ActionStartedDuringAFrameStepsFromTheNext)
{
    Node* node = Node::create();
    scene->addChild(node);
    CountingAction* action = counting(1);
    // The input pump runs before the actions of its frame.
    bool armed = true;
    engine::Director::getInstance().setInputPump([&] {
        // The pump runs in every frame, so the flag limits it to adding the action once.
        if (armed) {
            node->runAction(action);
            armed = false;
        }
    });
    tick();
    // The action was already registered when this frame stepped its actions, and is still left out
    // of it.
    EXPECT_EQ(action->steps, 0);
    tick();
    EXPECT_EQ(action->starts, 1);
    EXPECT_EQ(action->steps, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(action->elapsed), test::AppHarness::TICK);
    // The pump captures locals by reference and must be gone before they are.
    engine::Director::getInstance().setInputPump(nullptr);
}

TEST_F(ActionManagerTest, ActionsWaitForTheirNodeToEnterWithoutConsumingTime)
{
    Node* node = Node::create();
    // The node spends part of the test without a parent, so the test has to keep it alive itself.
    node->retain();
    CountingAction* action = counting(0.5f);
    node->runAction(action);
    // A whole second passes, twice the action's duration, and none of it may count while the node
    // is outside the scene.
    advance(1.0);
    EXPECT_EQ(action->starts, 0);
    EXPECT_EQ(action->steps, 0);

    scene->addChild(node);
    // Ten frames at 60 per second, hence ten steps.
    advance(10.0 / 60);
    EXPECT_EQ(action->steps, 10);
    node->removeFromParentAndCleanup(false); // paused, not ended
    advance(1.0);
    EXPECT_EQ(action->steps, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene->addChild(node);
    // 10 earlier steps and 19 more make 29, or about 0.483 s, just short of 0.5. The next tick is
    // the 30th and reaches it.
    advance(19.0 / 60);
    EXPECT_FALSE(action->isDone());
    tick();
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(action->starts, 1);
    node->release();
}

TEST_F(ActionManagerTest, CleanupEndsTheNodesActionsAndDestructionToo)
{
    Node* node = Node::create();
    node->retain();
    scene->addChild(node);
    CountingAction* first = counting(1);
    CountingAction* second = counting(1);
    node->runAction(first);
    node->runAction(second);
    tick();
    // Unlike the removal with cleanup set to false, this one ends the node's actions and drops the
    // manager's references.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(second->getReferenceCount(), 1u);

    // A node destroyed with actions pending takes them along.
    CountingAction* third = counting(1);
    // The node has left the scene, so this action is registered but waits, and ends without a
    // single step.
    node->runAction(third);
    node->release();
    tick(); // the pool lets go of the node: destroyed
    EXPECT_EQ(third->getReferenceCount(), 1u);
    EXPECT_EQ(third->steps, 0);
}

TEST_F(ActionManagerTest, TagsFindAndStopSingleActions)
{
    Node* node = Node::create();
    scene->addChild(node);
    CountingAction* tagged = counting(1);
    tagged->setTag(7);
    CountingAction* other = counting(1);
    node->runAction(tagged);
    node->runAction(other);
    EXPECT_EQ(node->getActionByTag(7), tagged);
    EXPECT_EQ(node->getActionByTag(8), nullptr);

    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(other);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    tick();
    // Both were stopped before a frame ran, so neither may have stepped.
    EXPECT_EQ(tagged->steps + other->steps, 0);

    node->runAction(counting(1));
    node->runAction(counting(1));
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, CallbackMayRemoveItsOwnTargetOrStopActions)
{
    // The target's only owner is its parent: removing it inside the callback frees it once
    // the step is over.
    Node* doomed = Node::create();
    scene->addChild(doomed);
    Node* bystander = Node::create();
    scene->addChild(bystander);
    // Queued behind the removing callback on the same node, so it shows whether stepping goes on
    // with the actions of a node that was just cleaned up.
    CountingAction* later = counting(1);
    doomed->runAction(counting(0, [](Node* target) { target->removeFromParent(); }));
    doomed->runAction(later);
    CountingAction* unaffected = counting(1);
    bystander->runAction(unaffected);
    tick();
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(later->steps, 0); // ended with its node's cleanup, before its turn
    // The removal shrinks the list while it is being walked, and the other node's action must
    // still get its step.
    EXPECT_EQ(unaffected->steps, 1);

    // Stopping everything on the target, the running action included.
    CountingAction* sibling = counting(1);
    // The bystander's actions now stand in the order unaffected, stopper, sibling. The first steps
    // before everything is cleared, the last loses its turn.
    bystander->runAction(counting(0, [](Node* target) { target->stopAllActions(); }));
    bystander->runAction(sibling);
    tick();
    EXPECT_EQ(bystander->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sibling->steps, 0);
    EXPECT_EQ(unaffected->steps, 2); // it came before the stopper in the same frame
}

TEST_F(ActionManagerTest, ANodeEnteringDuringAFrameCountsTimeFromTheNext)
{
    // A delay set up before the scene runs ends exactly its length after the scene entered.
    auto* next = Scene::create();
    Node* node = Node::create();
    next->addChild(node);
    CountingAction* action = counting(0.5f);
    node->runAction(action);
    bool timerFired = false;
    // The timer has the same length as the action, so both clocks are held to the same frame.
    node->scheduleOnce([&](float) { timerFired = true; }, 0.5f, "t");
    // The scene is only queued here, so neither the action nor the timer has counted any time yet.
    engine::Director::getInstance().replaceScene(next);

    tick(); // the swap: the node enters in this frame
    ASSERT_TRUE(node->isRunning());
    EXPECT_EQ(action->steps, 0);
    // After the entering frame, 29 frames make about 0.483 s. The 30th reaches 0.5 s and ends
    // both.
    advance(29.0 / 60);
    EXPECT_FALSE(action->isDone());
    EXPECT_FALSE(timerFired);
    tick();
    EXPECT_TRUE(action->isDone());
    EXPECT_TRUE(timerFired);
    EXPECT_EQ(action->steps, 30);
}

TEST_F(ActionManagerTest, ActionsOfManyNodesStepInTheOrderAddedAndEachNodeSeesItsOwn)
{
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    std::vector<std::string> order;
    const auto note = [&](const std::string& name, int tag = -1) {
        // The name is copied because the action runs in a later tick, when the parameter no longer
        // exists. The log is captured by reference so that all actions share it.
        CountingAction* action = counting(0, [&order, name](Node*) { order.push_back(name); });
        action->setTag(tag);
        return action;
    };
    a->runAction(note("a1"));
    b->runAction(note("b1"));
    a->runAction(note("a2", 5));
    b->runAction(note("b2", 5));
    a->runAction(note("a3", 5));
    // Of a's two actions with tag 5 only a2 goes, leaving a1 and a3. The search stays within the
    // node, so b2 with the same tag is untouched.
    a->stopActionByTag(5); // the first of a's with that tag
    EXPECT_EQ(a->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(b->getActionByTag(5)->getTag(), 5);
    tick();
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b1", "b2", "a3"}));

    // A step that ends another node's actions, later in the list, and adds one of its own.
    order.clear();
    // When this runs, b3 and a5 stand behind it. It removes b3 and appends a6, so the walk must
    // skip the one, still reach a5, and leave a6 for the following frame.
    a->runAction(counting(0, [&](Node*) {
        order.push_back("a4");
        b->stopAllActions();
        a->runAction(note("a6"));
    }));
    b->runAction(note("b3"));
    a->runAction(note("a5"));
    tick();
    EXPECT_EQ(order, (std::vector<std::string>{"a4", "a5"}));
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    tick();
    EXPECT_EQ(order, (std::vector<std::string>{"a4", "a5", "a6"}));
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
}
