#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "scene_probes.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using probe::Journal;
using probe::LifeNode;

namespace {

// scene > a > {b, c}; b > d
struct Tree {
    Journal journal;
    probe::LifeScene* scene;
    LifeNode* a;
    LifeNode* b;
    LifeNode* c;
    LifeNode* d;

    Tree()
    {
        scene = probe::LifeScene::create("scene", &journal);
        a = LifeNode::create("a", &journal);
        b = LifeNode::create("b", &journal);
        c = LifeNode::create("c", &journal);
        d = LifeNode::create("d", &journal);
        scene->addChild(a);
        a->addChild(b);
        a->addChild(c);
        b->addChild(d);
    }
};

} // namespace

class NodeLife : public test::AppHarnessTest {};

TEST_F(NodeLife, EnteringRunsTopDownAndALateChildEntersAtOnce)
{
    Tree tree;
    EXPECT_FALSE(tree.a->isRunning());
    runScene(tree.scene);
    EXPECT_EQ(tree.journal, (Journal{"enter scene", "enter a", "enter b", "enter d", "enter c", "finish scene",
                                     "finish a", "finish b", "finish d", "finish c"}));
    EXPECT_TRUE(tree.d->isRunning());

    tree.journal.clear();
    LifeNode* late = LifeNode::create("late", &tree.journal);
    tree.c->addChild(late);
    EXPECT_TRUE(late->isRunning());
    EXPECT_EQ(tree.journal, (Journal{"enter late", "finish late"}));
}

// Each way a subtree can leave the running scene: every exit runs top-down, each while the
// node is still attached to its parent, and all of them before any destructor.
struct Leaving {
    const char* name;
    std::function<void(Tree&)> leave;
};

class NodeLeaving : public test::AppHarnessTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(NodeLeaving, ExitsTopDownBeforeAnyDestructor)
{
    auto* tree = new Tree();
    runScene(tree->scene);
    tree->journal.clear();

    GetParam().leave(*tree);
    tick(); // the frame swaps scenes where needed and drains the pool

    Journal& journal = tree->journal;
    if (!journal.empty() && journal.front() == "exit scene") {
        journal.erase(journal.begin()); // the whole scene left
    }
    const Journal exits(journal.begin(), journal.begin() + std::min<std::size_t>(4, journal.size()));
    EXPECT_EQ(exits, (Journal{"exit a in scene/1", "exit b in a/2", "exit d in b/1", "exit c in a/2"}));
    // Then only destructors: a's subtree, and the scene when it was replaced.
    const bool sceneGoes = std::string(GetParam().name) == "replaceScene";
    EXPECT_EQ(journal.size(), 8u + (sceneGoes ? 1 : 0));
    for (std::size_t i = 4; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].rfind("dtor", 0), 0u) << journal[i];
    }
    delete tree;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NodeLeaving,
    ::testing::Values(Leaving{"removeFromParent", [](Tree& t) { t.a->removeFromParent(); }},
                      Leaving{"removeAllChildren", [](Tree& t) { t.scene->removeAllChildren(); }},
                      Leaving{"replaceScene",
                              [](Tree&) { engine::Director::getInstance().replaceScene(engine::Scene::create()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeLife, ExitHandlerMayRemoveASiblingDuringRemoveAll)
{
    Journal journal;
    auto* scene = engine::Scene::create();
    scene->setName("scene");
    auto* x = LifeNode::create("x", &journal);
    auto* y = LifeNode::create("y", &journal);
    scene->addChild(x);
    scene->addChild(y);
    runScene(scene);
    x->onExitHook = [y] { y->removeFromParent(); };

    journal.clear();
    scene->removeAllChildren();
    // Only the scene held them: both go, once each, after both exits.
    EXPECT_EQ(journal, (Journal{"exit x in scene/2", "exit y in scene/2", "dtor y", "dtor x"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
