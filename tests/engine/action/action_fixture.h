#pragma once

#include "engine/action/Actions.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace actiontest {

// A node that reports its destruction.
class WatchedNode : public engine::Node {
public:
    static WatchedNode* create(bool* destroyed)
    {
        auto* node = new WatchedNode(destroyed);
        node->init();
        node->autorelease();
        return node;
    }
    ~WatchedNode() override { *m_destroyed = true; }

private:
    explicit WatchedNode(bool* destroyed) : m_destroyed(destroyed) {}
    bool* m_destroyed;
};

// A running scene holding one node; ticks are 1/60 s unless a test runs the loop itself.
class ActionTest : public test::AppHarnessTest {
protected:
    ActionTest()
    {
        scene = engine::Scene::create();
        runScene(scene);
        node = engine::Node::create();
        scene->addChild(node);
    }

    engine::Node* addNode()
    {
        engine::Node* other = engine::Node::create();
        scene->addChild(other);
        return other;
    }

    // One frame of an arbitrary length.
    static void tickBy(float dt)
    {
        engine::Clock::getInstance().advance(dt);
        engine::Director::getInstance().mainLoop(dt);
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            tick();
        }
    }

    engine::Scene* scene;
    engine::Node* node;
};

} // namespace actiontest
