#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "scene_probes.h"
#include "tests/support/AppHarness.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

using engine::Director;
using engine::Node;
using engine::Scene;
using engine::Size;
using engine::Vec2;
using probe::Journal;

namespace {

// Journals its destruction.
class Marker : public engine::Ref {
public:
    Marker(Journal* journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    ~Marker() override { m_journal->push_back(m_name); }

private:
    // Not owned. It has to outlive the marker, which may die only when the pool drains.
    Journal* m_journal;
    std::string m_name;
};

class DirectorTest : public test::AppHarnessTest {
protected:
    Director& director() { return Director::getInstance(); }
};

} // namespace

TEST_F(DirectorTest, FrameRunsInputActionsUpdatesTimersQueueDrawThenDrain)
{
    Journal journal;
    auto* scene = probe::LifeScene::create("scene", &journal);
    auto* node = probe::LifeNode::create("n", &journal);
    scene->addChild(node);
    runScene(scene);
    journal.clear();

    int timerValue = 0;
    director().setInputPump([&] { journal.push_back("input"); });
    node->runAction(probe::CountingAction::create(0, [&](Node*) { journal.push_back("action"); }));
    node->onUpdate = [&](float) { journal.push_back("update"); };
    node->scheduleUpdate();
    node->scheduleOnce(
        [&](float) {
            journal.push_back("timer");
            timerValue = 42;
        },
        0, "t");
    // Posted before the frame, run after its timers: it sees what they did.
    engine::MainThreadQueue::getInstance().post([&] { journal.push_back("queue sees " + std::to_string(timerValue)); });
    director().setFrameDrawer([&](Scene* running) {
        journal.push_back(running == scene ? "draw" : "draw other");
        (new Marker(&journal, "drain"))->autorelease();
    });

    tick();
    EXPECT_EQ(journal, (Journal{"input", "action", "update", "timer", "queue sees 42", "draw", "drain"}));
    director().setInputPump(nullptr);
    director().setFrameDrawer(nullptr);
}

TEST_F(DirectorTest, FirstFrameAfterARestartHasZeroDeltaAndStoppedFramesOnlyDrain)
{
    Journal journal;
    auto* node = probe::LifeNode::create("n", &journal);
    std::vector<float> dts;
    node->onUpdate = [&](float dt) { dts.push_back(dt); };
    node->scheduleUpdate();
    auto* scene = Scene::create();
    scene->addChild(node);
    runScene(scene);
    // Drops the deltas of the frames that brought the scene on.
    dts.clear();
    tick();
    ASSERT_EQ(dts, (std::vector<float>{test::AppHarness::TICK}));

    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    // Those setup frames are already counted, so the later checks are relative to this number.
    const auto frames = director().getTotalFrames();
    journal.clear();
    (new Marker(&journal, "drained"))->autorelease();
    tick();
    // The first of the two frames destroys the marker; neither of them may count as a frame or
    // update the node.
    tick();
    EXPECT_EQ(journal, (Journal{"drained"}));
    EXPECT_EQ(director().getTotalFrames(), frames);
    EXPECT_EQ(dts.size(), 1u);

    director().startAnimation();
    director().startAnimation(); // already running: not a second restart
    tick();
    tick();
    // One delta from before the stop, then 0, then a full tick: the time spent stopped is not
    // charged to the nodes.
    EXPECT_EQ(dts, (std::vector<float>{test::AppHarness::TICK, 0, test::AppHarness::TICK}));
    EXPECT_EQ(director().getTotalFrames(), frames + 2);
    EXPECT_FLOAT_EQ(director().getDeltaTime(), test::AppHarness::TICK);
}

TEST_F(DirectorTest, ReplaceSceneSwapsAtTheStartOfTheNextFrame)
{
    Journal journal;
    auto* first = probe::LifeScene::create("first", &journal);
    director().runWithScene(first);
    // runWithScene() only queues the scene, even when no other is running.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    tick();
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_EQ(journal, (Journal{"enter first", "finish first"}));

    journal.clear();
    auto* second = probe::LifeScene::create("second", &journal);
    director().replaceScene(second);
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());
    tick();
    EXPECT_EQ(director().getRunningScene(), second);
    // The old scene leaves before the new one enters, but is destroyed only once the new one has
    // finished entering.
    EXPECT_EQ(journal, (Journal{"exit first", "enter second", "finish second", "dtor first"}));
}

TEST_F(DirectorTest, EndStopsTheLoopAndFlushesTheStore)
{
    Journal journal;
    auto* node = probe::LifeNode::create("n", &journal);
    int updates = 0;
    node->onUpdate = [&](float) { ++updates; };
    node->scheduleUpdate();
    auto* scene = Scene::create();
    scene->addChild(node);
    runScene(scene);
    updates = 0;

    // The set goes to the background writer; the end waits for it.
    engine::KeyValueStore::getInstance().setInt("score", 7);
    const std::string file = engine::FileSystem::getInstance().getWritablePath() + engine::KeyValueStore::FILE_NAME;
    director().end();
    EXPECT_TRUE(director().isEnded());
    std::ifstream in(file); // read directly: FileSystem's reads wait for the writer themselves
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("score"), std::string::npos);
    advance(0.5);
    EXPECT_EQ(updates, 0);
}

TEST_F(DirectorTest, ViewIsExactFitOnTheDesignSize)
{
    EXPECT_EQ(director().getVisibleSize(), Size(640, 1136));
    EXPECT_EQ(director().getWinSize(), Size(640, 1136));
    EXPECT_EQ(director().getVisibleOrigin(), Vec2::ZERO);

    engine::GLView* view = engine::GLViewHeadless::create("view");
    // Half the design width and twice its height. With scales of 0.5 and 2, swapped axes or a
    // single shared scale would show.
    view->setFrameSize(320, 1136 * 2);
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::EXACT_FIT);
    director().setOpenGLView(view);
    EXPECT_EQ(director().getOpenGLView(), view);
    EXPECT_EQ(view->getViewName(), "view");
    EXPECT_EQ(director().getVisibleSize(), Size(640, 1136));
    // The frame's origin is its top left; each axis stretches on its own.
    EXPECT_EQ(view->frameToDesign(Vec2(0, 0)), Vec2(0, 1136));
    // Across, 160 / 0.5 = 320. Down, 1136 / 2 = 568 from the top, which is 1136 - 568 = 568 from
    // the bottom.
    EXPECT_EQ(view->frameToDesign(Vec2(160, 1136)), Vec2(320, 568));
    // The bottom right corner of the design: 640 * 0.5 = 320 across and (1136 - 0) * 2 = 2272
    // down.
    EXPECT_EQ(view->designToFrame(Vec2(640, 0)), Vec2(320, 2272));

    director().setAnimationInterval(1.0f / 30);
    EXPECT_FLOAT_EQ(director().getAnimationInterval(), 1.0f / 30);
    director().setDisplayStats(true);
    EXPECT_TRUE(director().isDisplayStats());
}

TEST_F(DirectorTest, LayersSitAtTheBottomLeftOverTheVisibleSize)
{
    auto* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(640, 1136));
    EXPECT_EQ(layer->getBoundingBox(), engine::Rect(0, 0, 640, 1136));

    // The fourth component becomes the opacity, the first three the colour.
    auto* tint = engine::LayerColor::create(engine::Color4B(10, 20, 30, 40));
    EXPECT_EQ(tint->getContentSize(), Size(640, 1136));
    EXPECT_EQ(tint->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(tint->getOpacity(), 40);

    // An explicit size replaces the visible size, and the position is the lower left corner of the
    // box.
    auto* box = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 100, 50);
    box->setPosition(10, 20);
    EXPECT_EQ(box->getBoundingBox(), engine::Rect(10, 20, 100, 50));

    auto* scene = Scene::create();
    EXPECT_EQ(scene->getBoundingBox(), engine::Rect(0, 0, 640, 1136));
}
