/*
 * Gives the input tests a running scene, listeners that write what they hear to one shared log,
 * and touches with a clear owner. A test adds nodes, binds recorders to them or to a fixed
 * priority, sends touch events straight to the dispatcher, and compares the log with the expected
 * order of calls. The recorders refer to the fixture, so they can be called only while it exists.
 */
#pragma once

#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "engine/scene/EventListenerTouchAllAtOnce.h"
#include "engine/scene/EventListenerTouchOneByOne.h"
#include "engine/scene/EventTouch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace input_test {

using namespace engine;

// A running scene under the test harness and a call log shared by the listeners the tests make.
class InputTest : public test::AppHarnessTest {
protected:
    void SetUp() override
    {
        scene = Scene::create();
        runScene(scene);
        // A fatal failure here keeps the test body from running on a scene that would hear
        // nothing.
        ASSERT_TRUE(scene->isRunning());
    }
    // Objects still waiting in the pool would otherwise count as leaks at exit.
    void TearDown() override { AutoreleasePool::getInstance().drain(); }

    EventDispatcher& dispatcher() { return EventDispatcher::getInstance(); }

    Node* addNode(Node* parent, int z, const std::string& name)
    {
        Node* node = Node::create();
        node->setName(name);
        // The z order also sets who hears an event first: among siblings, the higher z comes
        // before the lower.
        parent->addChild(node, z);
        return node;
    }

    // Logs "<name> began|moved|ended|cancelled"; began claims when `claims`.
    EventListenerTouchOneByOne* touchRecorder(const std::string& name, bool claims = false, bool swallows = false)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        // Swallowing keeps a claimed touch from the listeners that come later.
        listener->setSwallowTouches(swallows);
        // The name is copied into each handler, because the listener outlives this call.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + " began");
            // Returning true claims the touch, which is what entitles the listener to its moved
            // and ended calls.
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        return listener;
    }

    // Logs "<name> touches began|moved|ended|cancelled <count>".
    EventListenerTouchAllAtOnce* allAtOnceRecorder(const std::string& name)
    {
        auto* listener = EventListenerTouchAllAtOnce::create();
        // Builds one handler for each phase. Only the pointer to the phase text is kept, which is
        // enough because the callers pass string literals.
        const auto record = [this, name](const char* phase) {
            return [this, name, phase](const std::vector<Touch*>& touches, Event*) {
                log.push_back(name + " touches " + phase + " " + std::to_string(touches.size()));
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        listener->onTouchesCancelled = record("cancelled");
        return listener;
    }

    void send(EventTouch::EventCode code, std::vector<Touch*> touches)
    {
        // The event lives on the stack for this one dispatch, so a listener must not hold on to
        // it.
        EventTouch event(code, std::move(touches));
        dispatcher().dispatchEvent(&event);
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// A touch owned by the test.
struct TestTouch {
    // The new touch starts with one reference, which belongs to this object and is released in the
    // destructor. The test can send the same touch through several phases.
    explicit TestTouch(int id = 0, Vec2 at = Vec2(10, 10)) : touch(new Touch(id, at)) {}
    ~TestTouch() { touch->release(); }
    // A copy would release the same touch a second time.
    TestTouch(const TestTouch&) = delete;
    TestTouch& operator=(const TestTouch&) = delete;
    Touch* touch;
};

} // namespace input_test
