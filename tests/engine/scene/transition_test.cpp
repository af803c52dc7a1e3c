/*
 * Follows a TransitionFade from one scene to another, frame by frame. The fixture runs the
 * outgoing scene and prepares the incoming one, and both write to a shared journal, so the order
 * of enter, exit, destruction and finish can be compared as a list. During the fade the director's
 * running scene is the fade itself, both scenes run beneath it and input is off. The tests cover a
 * full fade, one replaced half-done, and one of zero length.
 */
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "scene_probes.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Color3B;
using engine::Director;
using engine::TransitionFade;
using probe::Journal;
using probe::LifeScene;

namespace {

class TransitionTest : public test::AppHarnessTest {
protected:
    TransitionTest()
    {
        out = LifeScene::create("out", &journal);
        runScene(out);
        in = LifeScene::create("in", &journal);
        // Drops what starting the first scene wrote, so the tests see only the entries made from
        // here on.
        journal.clear();
    }

    Director& director() { return Director::getInstance(); }

    Journal journal;
    LifeScene* out;
    LifeScene* in;
};

} // namespace

TEST_F(TransitionTest, InEntersAtTheStartOutLeavesAtTheEndInputOffBetween)
{
    int outTimer = 0;
    // No interval is given, so this counts the frames in which the outgoing scene runs.
    out->schedule([&](float) { ++outTimer; }, "tick");
    auto* fade = TransitionFade::create(1.0f, in, Color3B::WHITE);
    ASSERT_NE(fade, nullptr);
    director().replaceScene(fade);
    // replaceScene does not switch at once: the change takes effect in the next tick, so input is
    // still on here.
    EXPECT_TRUE(director().isInputEnabled());

    tick(); // frame 0 of the fade
    EXPECT_EQ(director().getRunningScene(), fade);
    EXPECT_EQ(fade->getInScene(), in);
    EXPECT_EQ(fade->getOutScene(), out);
    EXPECT_EQ(journal, (Journal{"enter in"}));
    EXPECT_TRUE(in->isRunning());
    EXPECT_TRUE(out->isRunning());
    EXPECT_FALSE(director().isInputEnabled());
    EXPECT_EQ(fade->getShownScene(), out);
    EXPECT_EQ(fade->getColorLayer()->getColor(), Color3B::WHITE);

    // The colour builds up over the first 30 frames and clears over the last 30. After 15 of them
    // it is half there, 255 / 2 = 127.5, hence the tolerance of 1.
    advance(15.0 / 60);
    EXPECT_EQ(fade->getShownScene(), out);
    EXPECT_NEAR(fade->getColorLayer()->getOpacity(), 128, 1);
    advance(15.0 / 60); // half way: full colour, the incoming scene underneath
    EXPECT_EQ(fade->getShownScene(), in);
    EXPECT_EQ(fade->getColorLayer()->getOpacity(), 255);
    advance(15.0 / 60);
    EXPECT_NEAR(fade->getColorLayer()->getOpacity(), 128, 1);

    // Keeps the fade readable after the director drops it; the count of 1 checked below is this
    // reference.
    fade->retain();
    advance(14.0 / 60); // one frame before the end
    EXPECT_EQ(journal, (Journal{"enter in"}));
    EXPECT_FALSE(director().isInputEnabled());
    EXPECT_EQ(director().getRunningScene(), fade);
    const int timerDuringFade = outTimer;
    // One tick to start, then 15 + 15 + 15 + 14 frames, makes 60.
    EXPECT_EQ(timerDuringFade, 60); // the outgoing scene kept running, every frame

    tick();
    // The outgoing scene has left and been destroyed before the incoming one hears that the
    // transition is finished.
    EXPECT_EQ(journal, (Journal{"enter in", "exit out", "dtor out", "finish in"}));
    EXPECT_EQ(director().getRunningScene(), in);
    EXPECT_TRUE(director().isInputEnabled());
    EXPECT_FALSE(fade->isRunning());
    EXPECT_EQ(fade->getReferenceCount(), 1u); // the director let go of the fade
    fade->release();

    tick();
    EXPECT_EQ(director().getRunningScene(), in);
    EXPECT_TRUE(in->isRunning());
}

TEST_F(TransitionTest, AFadeCutShortTakesBothScenesAlong)
{
    director().replaceScene(TransitionFade::create(1.0f, in, Color3B::WHITE));
    // 15 frames into a 60-frame fade, so both scenes are running when the fade is replaced.
    advance(0.25);
    auto* next = LifeScene::create("next", &journal);
    director().replaceScene(next);
    tick();
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_TRUE(director().isInputEnabled());
    // Both scenes of the fade left (and are gone); the new one entered.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "exit out"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "exit in"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "dtor out"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "dtor in"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "finish next"), 1);
    // The incoming scene had entered, but its transition never completed, so it gets an exit
    // without a finish.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "finish in"), 0);
}

TEST_F(TransitionTest, ZeroLengthFadeHandsOverOnTheNextFrame)
{
    // Even with no duration the first tick only starts the fade and enters the new scene; the
    // handover takes a second tick.
    director().replaceScene(TransitionFade::create(0, in, Color3B::BLACK));
    tick();
    EXPECT_EQ(journal, (Journal{"enter in"}));
    tick();
    EXPECT_EQ(director().getRunningScene(), in);
    EXPECT_EQ(journal, (Journal{"enter in", "exit out", "dtor out", "finish in"}));
    // Without an incoming scene no fade is made.
    EXPECT_EQ(TransitionFade::create(1, nullptr, Color3B::WHITE), nullptr);
}
