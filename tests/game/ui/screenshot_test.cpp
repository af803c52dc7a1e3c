/*
 * Checks BaseUI::saveToFile, which darkens the scene, waits, draws one node into a picture and
 * writes it as a file. The wait runs on the stepped clock, but the writing happens in the
 * background, so a test advances the harness first and then waits for BackgroundFileWriter before
 * it looks at the result. The callback leaves what it saw in the fixture's m_shot, which the
 * checks then compare with the file on disk.
 */
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/LayerColor.h"
#include "engine/texture/Image.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseUI.h"
#include "tests/game/ui/UiFixture.h"

#include <filesystem>

namespace {

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float SCREENSHOT_WAIT = 0.8f;

constexpr const char* SHOT = "screenshoot_vnk2.png";

// What the callback was given. The call count starts at 0 and tells a missing callback from a
// repeated one.
struct Shot {
    int calls = 0;
    std::string path;
    int width = 0;
    int height = 0;
};

class ScreenshotTest : public uitest::UiFixture {
protected:
    // A shot still being written is told while the fixture that records it is whole, and lets go
    // of its picture.
    void TearDown() override { engine::BackgroundFileWriter::getInstance().wait(); }

    // A red 40 x 30 panel at the origin placed by its centre: only the shot's anchor of (0, 0)
    // brings all of it into the picture.
    engine::LayerColor* addPanel(engine::Scene* scene)
    {
        engine::LayerColor* panel = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 40, 30);
        panel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        // The panel now spans -20 to 20 across and -15 to 15 up, so just a quarter of it lies
        // right of and above the origin.
        panel->setPosition(0, 0);
        scene->addChild(panel);
        return panel;
    }

    BaseUI::SaveCallback record()
    {
        // Copies the sizes and the path instead of keeping the target, which need not outlive the
        // call.
        return [this](engine::RenderTexture* target, const std::string& path) {
            ++m_shot.calls;
            m_shot.path = path;
            m_shot.width = target->getPixelWidth();
            m_shot.height = target->getPixelHeight();
        };
    }

    // The children of scene at the curtain's z-order.
    static std::vector<engine::Node*> curtains(engine::Scene* scene)
    {
        std::vector<engine::Node*> out;
        // The red panel is a LayerColor too, but it is added without a z-order, so the test for
        // 100 keeps it out.
        for (engine::Node* child : scene->getChildren())
            if (child->getLocalZOrder() == 100 && dynamic_cast<engine::LayerColor*>(child))
                out.push_back(child);
        return out;
    }

    void expectSavedRedPanel() const
    {
        // The other fields mean nothing without a call. A failed ASSERT leaves just this helper,
        // and the calling test goes on.
        ASSERT_EQ(m_shot.calls, 1);
        EXPECT_EQ(m_shot.path, m_harness.writablePath() + SHOT);
        EXPECT_EQ(m_shot.width, 40);
        EXPECT_EQ(m_shot.height, 30);
        engine::Image* image = new engine::Image();
        ASSERT_TRUE(image->initWithImageFile(m_shot.path));
        EXPECT_EQ(image->getWidth(), 40);
        EXPECT_EQ(image->getHeight(), 30);
        // Opposite corners and the middle of the 40 x 30 picture. Drawn with its centre anchor,
        // the panel would miss at least one corner.
        for (const auto& [x, y] : {std::pair{0, 0}, {39, 29}, {20, 15}}) {
            const engine::Color4B pixel = image->getPixelAt(x, y);
            EXPECT_EQ(pixel.r, 255) << x << "," << y;
            EXPECT_EQ(pixel.g, 0);
            EXPECT_EQ(pixel.a, 255);
        }
        // Made with new, so the reference is given back by hand.
        image->release();
    }

    Shot m_shot;
};

TEST_F(ScreenshotTest, DimsTheSceneThenSavesThePictureAfter08Seconds)
{
    engine::Scene* scene = runNewScene();
    engine::LayerColor* panel = addPanel(scene);
    BaseUI::saveToFile(panel, SHOT, record());

    // The curtain must be up as soon as saveToFile returns, before the clock moves.
    const std::vector<engine::Node*> shown = curtains(scene);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(shown[0]->getOpacity(), 160);

    m_harness.advance(SCREENSHOT_WAIT - TICK_SECONDS);
    EXPECT_EQ(m_shot.calls, 0);
    EXPECT_FALSE(std::filesystem::exists(m_harness.writablePath() + SHOT));
    EXPECT_EQ(curtains(scene).size(), 1u);

    m_harness.advance(2 * TICK_SECONDS);
    EXPECT_TRUE(curtains(scene).empty());
    // The anchor is changed for the picture only and must be put back afterwards.
    EXPECT_EQ(panel->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE);
    // Encoded and written on the background writer, told once written.
    engine::BackgroundFileWriter::getInstance().wait();
    expectSavedRedPanel();
    // A further second shows that the save does not repeat.
    m_harness.advance(1);
    EXPECT_EQ(m_shot.calls, 1);
}

TEST_F(ScreenshotTest, EveryTouchIsSwallowedWhileWaiting)
{
    engine::Scene* scene = runNewScene();
    engine::Button* button = engine::Button::create();
    // Centred on the point tapped below, so the button would take the taps if the curtain let them
    // through.
    button->setContentSize(engine::Size(200, 200));
    button->setPosition(320, 568);
    scene->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });
    BaseUI::saveToFile(addPanel(scene), SHOT, record());

    // Two taps, so that swallowing just the first would not be enough.
    test::TouchDriver::tap(engine::Vec2(320, 568));
    test::TouchDriver::tap(engine::Vec2(320, 568));
    EXPECT_EQ(clicks, 0);
    m_harness.advance(SCREENSHOT_WAIT);
    // The curtain is gone after the wait; the count of 1 also shows that the earlier taps were
    // dropped and not held back for later.
    test::TouchDriver::tap(engine::Vec2(320, 568));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenshotTest, SavesAndCallsBackAfterTheSceneIsReplaced)
{
    engine::Scene* first = runNewScene();
    engine::LayerColor* panel = addPanel(first);
    BaseUI::saveToFile(panel, SHOT, record());
    // The scene is replaced 0.3 seconds into the wait; with the 0.5 seconds after it and the tick
    // between, the 0.8 are passed.
    m_harness.advance(0.3);

    engine::Director::getInstance().replaceScene(engine::Scene::create());
    m_harness.tick();
    // Lets go of objects that only the pool still held, so the panel can be drawn later only if
    // the pending save keeps it alive.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_NE(engine::Director::getInstance().getRunningScene(), first);
    EXPECT_EQ(m_shot.calls, 0);

    m_harness.advance(0.5);
    engine::BackgroundFileWriter::getInstance().wait();
    expectSavedRedPanel();
}

} // namespace
