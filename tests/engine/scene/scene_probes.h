/*
 * Supplies test doubles for the scene tests: a node and a scene that log their life-cycle calls,
 * and an action that counts what is done to it. LifeNode and LifeScene write to a journal owned by
 * the test, and their overrides log first and call the base class afterwards, so a parent's line
 * comes before whatever the base call sets off. LifeNode also takes optional hooks for exit and
 * update, which let a test run code in the middle of a frame. The create functions return
 * autoreleased objects, so a caller that wants to keep one must retain it or add it to a tree.
 */
#pragma once

#include "engine/scene/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>
#include <vector>

namespace probe {

using Journal = std::vector<std::string>;

// A node that writes its life-cycle calls to a journal: enter and exit before passing them
// on (so the journal shows the order they run in), and its destruction.
class LifeNode : public engine::Node {
public:
    static LifeNode* create(const std::string& name, Journal* journal)
    {
        auto* node = new LifeNode(journal);
        node->setName(name);
        node->autorelease();
        return node;
    }
    ~LifeNode() override { m_journal->push_back("dtor " + getName()); }

    void onEnter() override
    {
        m_journal->push_back("enter " + getName());
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        m_journal->push_back("finish " + getName());
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override
    {
        // Reaches into the parent, as exit handlers of real screens do.
        std::string line = "exit " + getName();
        // With a parent the line also shows its name and child count at that moment, such as "exit
        // n in root/2"; without one it is just "exit n".
        if (getParent()) {
            line += " in " + getParent()->getName() + "/" + std::to_string(getParent()->getChildrenCount());
        }
        m_journal->push_back(line);
        // Runs before Node::onExit, so the hook sees the node before the base class has handled
        // the exit.
        if (onExitHook) {
            onExitHook();
        }
        Node::onExit();
    }

    std::function<void()> onExitHook;
    std::function<void(float)> onUpdate;
    // Does nothing while no callback is set, so scheduleUpdate may be called before or after
    // onUpdate is assigned.
    void update(float dt) override
    {
        if (onUpdate) {
            onUpdate(dt);
        }
    }

private:
    explicit LifeNode(Journal* journal) : m_journal(journal) {}
    Journal* m_journal;
};

class LifeScene : public engine::Scene {
public:
    static LifeScene* create(const std::string& name, Journal* journal)
    {
        auto* scene = new LifeScene(journal);
        scene->init();
        scene->setName(name);
        scene->autorelease();
        return scene;
    }
    ~LifeScene() override { m_journal->push_back("dtor " + getName()); }
    void onEnter() override
    {
        m_journal->push_back("enter " + getName());
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        m_journal->push_back("finish " + getName());
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override
    {
        m_journal->push_back("exit " + getName());
        Scene::onExit();
    }

private:
    explicit LifeScene(Journal* journal) : m_journal(journal) {}
    Journal* m_journal;
};

// An action lasting duration seconds that counts what the manager does with it; onDone
// runs from the step that completes it.
class CountingAction : public engine::FiniteTimeAction {
public:
    static CountingAction* create(float duration, std::function<void(engine::Node*)> onDone = {})
    {
        auto* action = new CountingAction(duration, std::move(onDone));
        action->autorelease();
        return action;
    }
    // The copy gets the same duration and callback but starts with its own zeroed counters and is
    // not done.
    CountingAction* clone() const override { return create(m_duration, m_onDone); }
    CountingAction* reverse() const override { return clone(); }

    void startWithTarget(engine::Node* target) override
    {
        FiniteTimeAction::startWithTarget(target);
        ++starts;
    }
    void stop() override
    {
        ++stops;
        FiniteTimeAction::stop();
    }
    void step(float dt) override
    {
        ++steps;
        elapsed += dt;
        // The slack absorbs rounding: sixty float steps of 1/60 may add up to slightly less than
        // 1, which would otherwise finish the action a frame late. m_done is set before the
        // callback runs, so isDone() is already true inside it, and further steps cannot run it a
        // second time.
        if (!m_done && elapsed + 1e-6 >= m_duration) {
            m_done = true;
            if (m_onDone) {
                m_onDone(m_target);
            }
        }
    }
    // Left empty because step() does all the timing itself and does not call it.
    void update(float) override {}
    bool isDone() const override { return m_done; }

    int starts = 0;
    int steps = 0;
    int stops = 0;
    double elapsed = 0;

private:
    CountingAction(float duration, std::function<void(engine::Node*)> onDone) : m_onDone(std::move(onDone))
    {
        // m_duration belongs to a base class, so it cannot go in the initializer list.
        m_duration = duration;
    }
    std::function<void(engine::Node*)> m_onDone;
    bool m_done = false;
};

} // namespace probe
