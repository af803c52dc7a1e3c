/*
 * Checks labels, progress timers, actions, particles and render textures by what their getters
 * report and by single pixels of the drawn frame. The fixture installs the renderer and gives a
 * test its own running scene, in which time moves when the test calls tick or advance. The tests
 * that save a picture also involve a background writer: they start the save, then call wait(),
 * after which the callbacks have run on the main thread. Locals captured by those callbacks
 * therefore have to live until wait() returns.
 */
#include "RenderFixtures.h"

#include "engine/action/ActionInterval.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressActions.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteActions.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/texture/SpriteFrame.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Golden.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

using namespace engine;
using namespace rendertest;

namespace {

class NodeKindsTest : public test::AppHarnessTest {
protected:
    NodeKindsTest()
    {
        Renderer::getInstance().install();
        scene = Scene::create();
        runScene(scene);
    }

    std::string writeFile(const std::string& name, const std::string& text)
    {
        const std::string path = writablePath() + name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed out. The name is appended directly, which relies on
        // writablePath() ending in a separator.
        std::ofstream(path) << text;
        return path;
    }

    Scene* scene = nullptr;
};

const Color4B RED{255, 0, 0, 255}, BLACK{0, 0, 0, 255};

} // namespace

TEST_F(NodeKindsTest, LabelTakesItsSizeFromTheLayoutAndDrawsInTheTextColour)
{
    Label* label = Label::createWithTTF("Hello\nworld", "missing.ttf", 30);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringNumLines(), 2);
    const Size two = label->getContentSize();
    // With a set line height the content height is the number of lines times that height, 2 x 50 =
    // 100, whatever the font measures.
    label->setLineHeight(50);
    EXPECT_EQ(label->getContentSize().height, 100);
    label->setString("Hello");
    EXPECT_EQ(label->getStringNumLines(), 1);
    // The two-line width is that of the wider line, so \"Hello\" alone cannot exceed it; the extra
    // 1 leaves room for rounding.
    EXPECT_LT(label->getContentSize().width, two.width + 1);

    label->setString("\u2588\u2588\u2588"); // full blocks: solid ink
    label->setTextColor({0, 255, 0, 255});
    label->setColor({255, 255, 0}); // multiplies: still green
    label->setPosition(320, 568);
    scene->addChild(label);
    tick();
    EXPECT_TRUE(near(framePixel(320, 568), {0, 255, 0, 255}, 4));
}

TEST_F(NodeKindsTest, ProgressBarShowsThePartGrowingFromItsMidpoint)
{
    struct Case {
        Vec2 midpoint, rate;
        float percent;
        Rect shown; // of a 100 x 50 picture
    };
    // A rate of 0 leaves an axis full, and a rate of 1 shrinks it to the percentage. The midpoint
    // decides where the missing part goes: in the second row midpoint 1 is the right edge, so the
    // missing 60 lies on the left and 60 to 100 shows. Heights count from the bottom.
    const Case cases[] = {
        {{0, 0.5f}, {1, 0}, 40, {0, 0, 40, 50}},  // left to right
        {{1, 0.5f}, {1, 0}, 40, {60, 0, 40, 50}}, // right to left
        {{0.5f, 0}, {0, 1}, 50, {0, 0, 100, 25}}, // bottom up
        {{0, 1}, {1, 1}, 50, {0, 25, 50, 25}},    // from the top-left corner, both ways
        {{0.5f, 0.5f}, {1, 1}, 100, {0, 0, 100, 50}}, {{0, 0.5f}, {1, 0}, 150, {0, 0, 100, 50}}, // clamped to 100
    };
    for (const Case& c : cases) {
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(solidTexture(100, 50, RED)));
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        const Rect shown = timer->getShownRect();
        // The edges come from float arithmetic, and 0.4 has no exact float, so they are compared
        // within a thousandth.
        EXPECT_NEAR(shown.getMinX(), c.shown.getMinX(), 1e-3) << c.percent;
        EXPECT_NEAR(shown.getMinY(), c.shown.getMinY(), 1e-3) << c.percent;
        EXPECT_NEAR(shown.getMaxX(), c.shown.getMaxX(), 1e-3) << c.percent;
        EXPECT_NEAR(shown.getMaxY(), c.shown.getMaxY(), 1e-3) << c.percent;
    }
}

TEST_F(NodeKindsTest, ProgressAndSpriteActionsActOnTheirKinds)
{
    Texture* texture = solidTexture(8, 8, RED);
    Sprite* sprite = Sprite::createWithTexture(texture);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(texture));
    scene->addChild(sprite);
    scene->addChild(timer);
    // ProgressTo starts from the value the timer has when the action runs, so 20 must be set
    // first. Halfway to 100 is then 20 + 80 / 2 = 60.
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(1.0f, 100));
    SpriteFrame* other = SpriteFrame::create(texture, Rect(0, 0, 4, 4));
    sprite->runAction(FlipX::create(true));
    sprite->runAction(SetSpriteFrame::create(other));
    advance(0.5);
    // The bar moves 80 points a second, so a tolerance of 1.5 points allows about 19 ms of
    // difference in time.
    EXPECT_NEAR(timer->getPercentage(), 60, 1.5);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_EQ(sprite->getSpriteFrame(), other);
    // The size follows the 4 x 4 frame, not the 8 x 8 texture behind it.
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    // This brings the total to 1.1 s, past the duration of 1 s. The action must then rest exactly
    // on its target, so the check below needs no tolerance.
    advance(0.6);
    EXPECT_EQ(timer->getPercentage(), 100);

    ProgressFromTo* down = ProgressFromTo::create(1.0f, 0, 80);
    // Both ends are stored in the action, so its reverse runs from 80 to 0 although the timer
    // stands at 100. ProgressTo knows just its target and has no reverse to give, hence the null
    // further down.
    ProgressFromTo* back = down->reverse();
    timer->runAction(back);
    advance(1.1);
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_EQ(ProgressTo::create(1, 5)->reverse(), nullptr);
    EXPECT_EQ(FlipX::create(true)->reverse()->clone()->getDuration(), 0);
}

TEST_F(NodeKindsTest, ParticlesAreDeterministicAndRemoveThemselvesWhenDone)
{
    const std::string file = writeFile("burst.plist", R"({
        "maxParticles": 20, "duration": 0.2, "emissionRate": 100,
        "life": 0.5, "lifeVariance": 0.2, "angle": 90, "angleVariance": 180,
        "speed": 100, "speedVariance": 50, "gravity": [0, -100],
        "startSize": 10, "endSize": 2, "positionType": "grouped" })");
    auto run = [&](uint64_t seed) {
        // Seeding comes before the system is created, so that every random draw of the run follows
        // the seed. The earlier system is removed too, or its particles would be in the compared
        // frame.
        setRandomSeed(seed);
        scene->removeAllChildren();
        ParticleSystem* system = ParticleSystem::create(file);
        EXPECT_NE(system, nullptr);
        system->setAutoRemoveOnFinish(true);
        system->setPosition(320, 568);
        scene->addChild(system);
        // Emission lasts 0.2 s, so at 0.1 s the burst is still in flight and the frame has
        // particles to compare.
        advance(0.1);
        return Renderer::getInstance().getFrameBuffer().readRGBA();
    };
    const auto first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    // This is the system left behind by run(8), now 0.1 s old. The pointer may be used until the
    // system removes itself; after the last advance the test looks at the scene's child count
    // instead.
    auto* system = static_cast<ParticleSystem*>(scene->getChildren()[0]);
    EXPECT_GT(system->getParticleCount(), 0u);
    // At 0.3 s emission has ended, yet particles born near its end live 0.3 s at the least. The
    // system is therefore still in the scene and can be asked for its state.
    advance(0.2);
    EXPECT_FALSE(system->isActive()); // emission over after 0.2 s
    advance(0.6);                     // the last particle (0.7 s at most) has died
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(ParticleSystem::create("no-such.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create(writeFile("bad.plist", "[1, 2")), nullptr);
}

// A count past int range once asked for 128 GB of room up front and aborted the start.
TEST_F(NodeKindsTest, AHugeParticleCountIsHeldToAFewThousand)
{
    ParticleSystem* system = ParticleSystem::create(writeFile("huge.plist", R"({
        "maxParticles": 2147483647, "duration": -1, "emissionRate": 1e9, "life": 10 })"));
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    // At 1e9 a second, 0.1 s asks for a hundred million particles, and a life of 10 s lets none
    // die meanwhile. The count read here is therefore the limit itself, checked as a range so that
    // its exact value may change.
    advance(0.1);
    EXPECT_GE(system->getParticleCount(), 1000u);
    EXPECT_LE(system->getParticleCount(), 5000u);
}

TEST_F(NodeKindsTest, ParticlePositionTypesDecideWhoTheyFollow)
{
    struct Case {
        ParticleSystem::PositionType type;
        bool followsEmitter, followsParent;
    };
    const Case cases[] = {
        {ParticleSystem::PositionType::FREE, false, false},
        {ParticleSystem::PositionType::RELATIVE, false, true},
        {ParticleSystem::PositionType::GROUPED, true, true},
    };
    for (const Case& c : cases) {
        scene->removeAllChildren();
        // One particle with no speed can move just by following its emitter or parent, and its
        // life of 10 s outlasts the ticks of the test. The high rate has it born within the first
        // frames.
        ParticleSystem::Config config;
        config.maxParticles = 1;
        config.emissionRate = 1000;
        config.life = 10;
        config.speed = 0;
        config.startSize = 10;
        config.positionType = c.type;
        ParticleSystem* system = ParticleSystem::createWithConfig(config, nullptr);
        Node* parent = Node::create();
        scene->addChild(parent);
        parent->addChild(system);
        system->setPosition(100, 100);
        tick();
        tick(); // one particle born at (100, 100)
        ASSERT_EQ(system->getParticleCount(), 1u);
        // The moves come after the birth, or the particle would simply be born at the new place.
        // The emitter goes 100 to the right and the parent 300 up, so the three types end at three
        // places: (100, 100), (100, 400) and (200, 400).
        system->setPosition(200, 100);
        parent->setPosition(0, 300);
        tick();
        const bool atStart = near(framePixel(100, 100), Color4B::WHITE);
        const bool withParent = near(framePixel(100, 400), Color4B::WHITE);
        const bool withEmitter = near(framePixel(200, 400), Color4B::WHITE);
        // Exactly one of the three places is expected to be white for a type, so a particle drawn
        // at a wrong place fails two checks.
        EXPECT_EQ(atStart, !c.followsParent && !c.followsEmitter) << int(c.type);
        EXPECT_EQ(withParent, c.followsParent && !c.followsEmitter) << int(c.type);
        EXPECT_EQ(withEmitter, c.followsEmitter) << int(c.type);
    }
}

TEST_F(NodeKindsTest, RenderTextureReadsBackBottomRowFirstUnflipped)
{
    RenderTexture* target = RenderTexture::create(4, 3);
    LayerColor* bottomRow = LayerColor::create(RED, 4, 1);
    // The clear makes the target blue and the layer covers one row of three, so the red row tells
    // which way up an image is.
    target->beginWithClear(0, 0, 1, 1);
    target->visit(bottomRow);
    target->end();
    // Without the flip row 0 is the bottom of the picture, so red is at y 0; with it row 0 is the
    // top, and red moves to y 2.
    Image* asRead = target->newImage(false);
    Image* upright = target->newImage(true);
    EXPECT_TRUE(near(asRead->getPixelAt(0, 0), RED));
    EXPECT_TRUE(near(asRead->getPixelAt(0, 2), {0, 0, 255, 255}));
    EXPECT_TRUE(near(upright->getPixelAt(3, 2), RED));
    EXPECT_TRUE(near(upright->getPixelAt(3, 0), {0, 0, 255, 255}));
    // The images from newImage belong to the caller, which has to release them.
    asRead->release();
    upright->release();
}

TEST_F(NodeKindsTest, SaveToFileWritesAPngOfTheNodeSizeThenCallsBack)
{
    Sprite* icon = Sprite::createWithTexture(makeTexture(30, 20, [](int x, int) {
        return x < 15 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 128};
    }));
    RenderTexture* target = RenderTexture::create(30, 20);
    const Vec2 anchor = icon->getAnchorPoint();
    // The icon stands at the origin, so its bottom-left corner must be the anchor for it to fill
    // the 30 x 20 target. Anchored at its middle, three quarters of it would fall outside.
    icon->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    target->begin();
    target->visit(icon);
    target->end();
    icon->setAnchorPoint(anchor);

    std::string calledWith = "unset";
    bool fileWasThere = false;
    target->saveToFile("shot.png", RenderTexture::ImageFormat::PNG, true,
                       [&](RenderTexture* t, const std::string& fullPath) {
                           EXPECT_EQ(t, target);
                           calledWith = fullPath;
                           fileWasThere = std::filesystem::exists(fullPath);
                       });
    // Drawn on afterwards: the shot is the picture as it was when asked for.
    target->clear(0, 1, 0, 1);
    EXPECT_EQ(calledWith, "unset") << "told once written, on the main thread";
    // The callback is delivered during this wait, so the captured locals are read after it.
    BackgroundFileWriter::getInstance().wait();
    EXPECT_EQ(calledWith, FileSystem::getInstance().getWritablePath() + "shot.png");
    EXPECT_TRUE(fileWasThere);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(test::readPNG(calledWith, rgba, w, h));
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(rgba[3], 255);                          // red half opaque
    // Four bytes to a pixel: row 5, column 25 is pixel 175, and its alpha is byte 175 x 4 + 3 =
    // 703.
    EXPECT_NEAR(rgba[(5 * 30 + 25) * 4 + 3], 128, 1); // blue half keeps its alpha

    // A failed write still calls back, with no path, so the caller is never left waiting.
    bool called = false;
    // Starting from \"unset\" keeps an empty path reported by the callback apart from no report at
    // all.
    std::string reported = "unset";
    target->saveToFile("no-such-dir/shot.png", RenderTexture::ImageFormat::PNG, true,
                       [&](RenderTexture*, const std::string& path) {
                           called = true;
                           reported = path;
                       });
    BackgroundFileWriter::getInstance().wait();
    EXPECT_TRUE(called);
    EXPECT_EQ(reported, "");
}

// A shot that replaces an older one of the same file still waiting for the writer: both are
// told once the newer picture is written, and the file holds it.
TEST_F(NodeKindsTest, ShotsOfOneFileQueuedBehindABusyWriterAreAllToldOnceTheNewestIsWritten)
{
    // The mutex guards held and released, which the writer's thread and the test both use.
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, released = false;
    // The first call marks the writer as held and blocks it until the test releases it. Later
    // calls find held set and pass straight through, so the shots themselves are not stopped.
    FileSystem::getInstance().setBeforeRenameHook([&](const std::string&) {
        std::unique_lock<std::mutex> lock(mutex);
        if (held)
            return;
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    BackgroundFileWriter::getInstance().write({writablePath() + "other"}, "x", nullptr);
    {
        // Waits until the writer is stuck in the hook. Queued any earlier, the first shot might be
        // written before the second arrives, and nothing would be replaced.
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    std::vector<std::string> told;
    for (const Color4B& colour : {RED, Color4B{0, 0, 255, 255}}) {
        RenderTexture* target = RenderTexture::create(4, 4);
        target->clear(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1);
        target->saveToFile("shot.png", RenderTexture::ImageFormat::PNG, false,
                           [&told, target](RenderTexture* t, const std::string& path) {
                               EXPECT_EQ(t, target);
                               told.push_back(path);
                           });
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The writer must be let go before wait() is called, or the wait would never end.
        released = true;
        changed.notify_all();
    }
    BackgroundFileWriter::getInstance().wait();
    // The hook refers to the local mutex and flags, so it is taken out before they go out of
    // scope.
    FileSystem::getInstance().setBeforeRenameHook(nullptr);
    const std::string shot = writablePath() + "shot.png";
    EXPECT_EQ(told, (std::vector<std::string>{shot, shot}));
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(test::readPNG(shot, rgb, w, h));
    // The first shot was red and the second blue, so no red and full blue in the first pixel
    // identify the second.
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(rgb[2], 255) << "the newer picture";
}
