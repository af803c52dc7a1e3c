#include "tests/engine/scene/input_fixture.h"

#include "engine/scene/EventCustom.h"
#include "engine/scene/EventListenerCustom.h"

namespace input_test {
namespace {

using Strings = std::vector<std::string>;
using Code = EventTouch::EventCode;

// Reports its destruction, to tell "kept alive for the callback" from "leaked".
class ProbeNode : public Node {
public:
    static ProbeNode* create(bool* destroyed)
    {
        // The pool takes over the creating reference, so after the next drain the node lives only
        // as long as its parent or a test holds it.
        auto* node = new ProbeNode(destroyed);
        node->init();
        node->autorelease();
        return node;
    }
    ~ProbeNode() override { *m_destroyed = true; }

private:
    explicit ProbeNode(bool* destroyed) : m_destroyed(destroyed) {}
    // Not owned; the flag must outlive the node, whose destructor writes to it.
    bool* m_destroyed;
};

TEST_F(InputTest, ListenerRemovingItselfInBeganKeepsTheEventGoingAndHearsNoMore)
{
    Node* top = addNode(scene, 1, "top");
    Node* lower = addNode(scene, 0, "lower");
    auto* quitter = touchRecorder("quitter", true, true);
    // Replaces the recorder's own handler. The captured pointer adds no reference, so only the
    // dispatch keeps the listener alive after the removal.
    quitter->onTouchBegan = [this, quitter](Touch*, Event*) {
        log.push_back("quitter began");
        EventDispatcher::getInstance().removeEventListener(quitter);
        // Still usable here: the dispatch holds it.
        log.push_back(quitter->isRegistered() ? "still registered" : "unregistered");
        // Claims although it is no longer registered: the claim is not kept, but the touch still
        // counts as swallowed.
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(quitter, top);
    dispatcher().addEventListenerWithSceneGraphPriority(touchRecorder("lower", true), lower);
    test::TouchDriver::tick(); // the pool lets go of the listener: the dispatcher's is the last reference

    TestTouch t;
    send(Code::BEGAN, {t.touch});
    // A kept claim would log a move of the quitter here. The lower listener was not offered the
    // began, so it has no claim either.
    send(Code::MOVED, {t.touch});
    // Removed inside its own began, it kept no claim; it swallowed that began all the same.
    EXPECT_EQ(log, (Strings{"quitter began", "unregistered"}));
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);

    log.clear();
    // A new touch finds the quitter gone and reaches the lower listener.
    TestTouch next;
    send(Code::BEGAN, {next.touch});
    EXPECT_EQ(log, (Strings{"lower began"}));
}

TEST_F(InputTest, ListenerRemovingItsNodeInsideItsCallbackIsSafe)
{
    bool destroyed = false;
    ProbeNode* node = ProbeNode::create(&destroyed);
    node->setName("probe");
    scene->addChild(node);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this, &destroyed](Touch*, Event* event) {
        // The node that the listener is bound to, which is how a handler gets at it without
        // capturing it.
        Node* self = event->getCurrentTarget();
        self->removeFromParentAndCleanup(true);
        // The parent's reference is gone; the dispatch still holds the node.
        log.push_back(destroyed ? "destroyed" : self->getName());
        log.push_back(self->isRunning() ? "running" : "stopped");
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    // Drops the pool's references, which leaves the node to its parent alone.
    test::TouchDriver::tick();

    TestTouch t;
    send(Code::BEGAN, {t.touch});
    send(Code::ENDED, {t.touch});
    EXPECT_EQ(log, (Strings{"probe", "stopped"}));
    // The hold lasts only for the dispatch: once send() has returned, the node is gone and its
    // listener with it.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(InputTest, ListenerRemovedOrItsNodeCleanedUpByAnEarlierCallbackIsSkipped)
{
    Node* first = addNode(scene, 2, "first");
    Node* second = addNode(scene, 1, "second");
    Node* third = addNode(scene, 0, "third");
    auto* secondListener = touchRecorder("second");
    auto* remover = touchRecorder("first");
    // Runs first because of its z of 2, and takes out both node listeners behind it in different
    // ways: one directly, the other by cleaning up its node.
    remover->onTouchBegan = [this, secondListener, third](Touch*, Event*) {
        log.push_back("first began");
        EventDispatcher::getInstance().removeEventListener(secondListener);
        third->removeFromParentAndCleanup(true);
        // The touch is not claimed, so it goes on to the remaining listeners.
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(remover, first);
    dispatcher().addEventListenerWithSceneGraphPriority(secondListener, second);
    dispatcher().addEventListenerWithSceneGraphPriority(touchRecorder("third"), third);
    dispatcher().addEventListenerWithFixedPriority(touchRecorder("fixed"), 1);
    test::TouchDriver::tick();

    TestTouch t;
    send(Code::BEGAN, {t.touch});
    // The two removed listeners are skipped, and the event still gets to the fixed one after them.
    EXPECT_EQ(log, (Strings{"first began", "fixed began"}));
}

TEST_F(InputTest, HandlerReplacingItselfInsideItsCallKeepsItsCapturesAlive)
{
    auto* keys = EventListenerKeyboard::create();
    const std::string name(64, 'k'); // on the heap, so a freed capture is caught
    keys->onKeyReleased = [this, keys, name](EventKeyboard::KeyCode, Event*) {
        // Clearing the handler would destroy the running closure and its copy of name, which the
        // next line still reads. The closure therefore has to be kept alive until the call is
        // over.
        keys->onKeyReleased = nullptr;
        log.push_back(name);
    };
    dispatcher().addEventListenerWithFixedPriority(keys, 1);
    test::TouchDriver::pressBack();
    // The handler is empty by now, so the second press adds nothing to the log.
    test::TouchDriver::pressBack();
    EXPECT_EQ(log, (Strings{name}));
}

TEST_F(InputTest, ListenerAddedDuringADispatchHearsFromTheNextEvent)
{
    Node* node = addNode(scene, 0, "n");
    auto* adder = touchRecorder("adder");
    adder->onTouchBegan = [this, node](Touch*, Event*) {
        log.push_back("adder began");
        // A priority of -5 sorts ahead of the running listener at 1, so the insertion shifts the
        // positions of the list being walked.
        EventDispatcher::getInstance().addEventListenerWithFixedPriority(touchRecorder("late"), -5);
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touchRecorder("late node"), node);
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(adder, 1);

    TestTouch t;
    send(Code::BEGAN, {t.touch});
    EXPECT_EQ(log, (Strings{"adder began"}));

    log.clear();
    // Without this the second event would add two more listeners. The adder stays registered but
    // has nothing to call.
    adder->onTouchBegan = nullptr;
    send(Code::BEGAN, {t.touch});
    // The fixed listener at -5 comes before the node's, as negative priorities precede the scene
    // graph.
    EXPECT_EQ(log, (Strings{"late began", "late node began"}));
}

TEST_F(InputTest, CustomListenerRemovingAllOfItsNameMidDispatchStopsTheRest)
{
    int later = 0;
    auto* first = EventListenerCustom::create(
        "go", [](EventCustom*) { EventDispatcher::getInstance().removeCustomEventListeners("go"); });
    dispatcher().addEventListenerWithFixedPriority(first, 1);
    dispatcher().addEventListenerWithFixedPriority(EventListenerCustom::create("go", [&](EventCustom*) { ++later; }),
                                                   2);
    test::TouchDriver::tick();

    dispatcher().dispatchCustomEvent("go");
    EXPECT_EQ(later, 0);
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

TEST_F(InputTest, NodeListenersPauseWhileTheNodeIsNotRunning)
{
    Node* parked = addNode(scene, 0, "parked");
    // Removing the node from the scene below would otherwise drop the last reference to it.
    parked->retain();
    dispatcher().addEventListenerWithSceneGraphPriority(touchRecorder("parked", true), parked);
    // This node does not enter a scene. Its listener counts as registered but hears nothing.
    Node* never = Node::create();
    dispatcher().addEventListenerWithSceneGraphPriority(touchRecorder("never added"), never);

    TestTouch held;
    send(Code::BEGAN, {held.touch});
    // Without cleanup the listener stays registered and is only paused, so the count below is
    // still 2.
    scene->removeChild(parked, false);
    send(Code::MOVED, {held.touch});
    // The touch ends while the claimer is paused: its claim ends all the same.
    send(Code::ENDED, {held.touch});
    EXPECT_EQ(log, (Strings{"parked began"}));
    EXPECT_EQ(dispatcher().getListenerCount(), 2u);

    log.clear();
    scene->addChild(parked);
    // The node is running again, so a claim still held would log this move.
    send(Code::MOVED, {held.touch});
    TestTouch next;
    // A new touch is heard without registering again.
    send(Code::BEGAN, {next.touch});
    EXPECT_EQ(log, (Strings{"parked began"}));
    parked->release();
}

TEST_F(InputTest, CleanupRemovesTheListenersOfTheWholeSubtree)
{
    Node* parent = addNode(scene, 0, "parent");
    Node* child = addNode(parent, 0, "child");
    // The node is added to the scene again after its cleanup, so the test has to keep it alive in
    // between.
    parent->retain();
    auto* parentListener = touchRecorder("parent");
    auto* childListener = touchRecorder("child");
    dispatcher().addEventListenerWithSceneGraphPriority(parentListener, parent);
    dispatcher().addEventListenerWithSceneGraphPriority(childListener, child);
    // The dispatcher gives up its references on removal; these keep both listeners readable
    // afterwards.
    parentListener->retain();
    childListener->retain();

    // Only the parent is removed, yet the cleanup also reaches the child's listener.
    parent->removeFromParentAndCleanup(true);
    EXPECT_FALSE(parentListener->isRegistered());
    EXPECT_FALSE(childListener->isRegistered());
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);

    // Back in the scene, a cleaned-up node has no listeners until it registers again.
    scene->addChild(parent);
    TestTouch t;
    send(Code::BEGAN, {t.touch});
    EXPECT_TRUE(log.empty());

    parentListener->release();
    childListener->release();
    parent->release();
}

TEST_F(InputTest, DestroyedNodeTakesItsListenersAlong)
{
    bool destroyed = false;
    ProbeNode* node = ProbeNode::create(&destroyed);
    scene->addChild(node);
    auto* listener = touchRecorder("gone");
    // Keeps the listener readable after its node and its registration are gone.
    listener->retain();
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    test::TouchDriver::tick();

    // Without cleanup, so the listener can only be unregistered by the node's destruction. The
    // tick has left the scene as its sole owner.
    scene->removeChild(node, false);
    // Fatal on failure, since with a living node the checks below would say nothing about
    // destruction.
    ASSERT_TRUE(destroyed);
    EXPECT_FALSE(listener->isRegistered());
    TestTouch t;
    send(Code::BEGAN, {t.touch});
    EXPECT_TRUE(log.empty());
    listener->release();
}

} // namespace
} // namespace input_test
