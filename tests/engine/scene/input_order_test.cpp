/*
 * Checks who hears a touch first when listeners hang on nodes and on fixed priorities at once, and
 * which registrations are refused. The listeners write into a log shared through the fixture; a
 * helper sends one began event and reduces that log to a list of names, which the tests compare
 * whole. A wrong position, a missing listener or a double delivery therefore all show up in the
 * same comparison.
 */
#include "tests/engine/scene/input_fixture.h"

namespace input_test {
namespace {

using Strings = std::vector<std::string>;

class InputOrderTest : public InputTest {
protected:
    void addFixed(const std::string& name, int priority)
    {
        dispatcher().addEventListenerWithFixedPriority(touchRecorder(name), priority);
    }
    void addOnNode(Node* node)
    {
        dispatcher().addEventListenerWithSceneGraphPriority(touchRecorder(node->getName()), node);
    }
    // Cutting at the first space turns a line such as "p7 began" into "p7", so listener names used
    // here must not contain spaces. Clearing the log first lets one test call this repeatedly.
    Strings beganOrder()
    {
        log.clear();
        TestTouch t;
        send(EventTouch::EventCode::BEGAN, {t.touch});
        Strings names;
        for (const std::string& line : log) {
            names.push_back(line.substr(0, line.find(' ')));
        }
        return names;
    }
};

TEST_F(InputOrderTest, NegativeFixedThenTopMostDrawnNodeThenPositiveFixed)
{
    scene->setName("scene");
    // Draw order: c(-5), scene, a1(-1), a, a2(1), b, d(3).
    Node* d = addNode(scene, 3, "d");
    Node* a = addNode(scene, 0, "a");
    Node* a1 = addNode(a, -1, "a1");
    Node* a2 = addNode(a, 1, "a2");
    Node* b = addNode(scene, 0, "b");
    Node* c = addNode(scene, -5, "c");

    // Registered out of order on purpose; ties between fixed priorities keep registration order.
    addFixed("p7", 7);
    addOnNode(a1);
    addFixed("n1", -1);
    addOnNode(scene);
    addOnNode(b);
    addFixed("p1", 1);
    addOnNode(c);
    addOnNode(d);
    addOnNode(a2);
    addFixed("n10", -10);
    addOnNode(a);
    addFixed("n1b", -1);

    // Fixed priorities run upwards, -10, -1, -1, then 1 and 7, with the nodes between the negative
    // and positive ones in reverse draw order.
    EXPECT_EQ(beganOrder(), (Strings{"n10", "n1", "n1b", "d", "b", "a2", "a", "a1", "scene", "c", "p1", "p7"}));

    // Re-ordering counts as a new arrival: a (with its subtree) now draws above b, and the
    // order follows at the next event.
    scene->reorderChild(a, 0);
    EXPECT_EQ(beganOrder(), (Strings{"n10", "n1", "n1b", "d", "a2", "a", "a1", "b", "scene", "c", "p1", "p7"}));

    // 5 beats d's 3 among the scene's children, so the whole subtree moves ahead of d. a1 still
    // follows a, because its -1 counts only within a.
    a->setLocalZOrder(5);
    EXPECT_EQ(beganOrder(), (Strings{"n10", "n1", "n1b", "a2", "a", "a1", "d", "b", "scene", "c", "p1", "p7"}));
}

TEST_F(InputOrderTest, ListenersOfOneNodeKeepRegistrationOrder)
{
    Node* n = addNode(scene, 0, "n");
    dispatcher().addEventListenerWithSceneGraphPriority(touchRecorder("first"), n);
    dispatcher().addEventListenerWithSceneGraphPriority(touchRecorder("second"), n);
    EXPECT_EQ(beganOrder(), (Strings{"first", "second"}));
}

TEST_F(InputOrderTest, InvalidRegistrationsAreIgnored)
{
    auto* listener = touchRecorder("x");
    dispatcher().addEventListenerWithFixedPriority(listener, 0);
    dispatcher().addEventListenerWithFixedPriority(nullptr, 3);
    dispatcher().addEventListenerWithSceneGraphPriority(listener, nullptr);
    dispatcher().addEventListenerWithSceneGraphPriority(nullptr, scene);
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
    EXPECT_FALSE(listener->isRegistered());

    // The first registration wins: the later calls neither change the priority nor attach the
    // listener to the scene.
    dispatcher().addEventListenerWithFixedPriority(listener, 3);
    dispatcher().addEventListenerWithFixedPriority(listener, 4);
    dispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
    EXPECT_EQ(listener->getFixedPriority(), 3);
    EXPECT_EQ(listener->getSceneGraphNode(), nullptr);
    EXPECT_EQ(beganOrder(), (Strings{"x"}));
}

} // namespace
} // namespace input_test
