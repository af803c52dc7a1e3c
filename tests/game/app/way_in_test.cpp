#include "engine/platform/KeyValueStore.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/texture/TextureCache.h"
#include "game/app/AppDelegate.h"
#include "game/data/GameConstants.h"
#include "game/map/HeadphoneScene.h"
#include "game/map/LaunchScene.h"
#include "game/map/LoadingUI.h"
#include "game/map/SelectScene.h"
#include "game/map/StartAction.h"
#include "game/ui/UIHelper.h"
#include "tests/support/PackTest.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float NOTICE_FADE_SECONDS = 1.5f;
constexpr float NOTICE_TOUCH_DELAY = 1.5f;
constexpr float LAUNCH_LOGO_SECONDS = 1.0f;
constexpr float OPENING_READY_DELAY = 2.0f;

// The application on the sample pack from a new install, driven through the engine's input
// queue and its clock, as a player would.
class WayInTest : public test::PackTest {
protected:
    // Frames (pictures decoded before each) until the running scene holds a T; the seconds
    // waited, or -1 when none came within limit seconds.
    template <class T>
    double until(double limit)
    {
        double waited = 0;
        for (; !sceneChild<T>(); waited += TICK) {
            if (waited > limit)
                return -1;
            engine::TextureCache::getInstance().waitUntilDecoded();
            tick();
        }
        return waited;
    }

    // The running scene drawn: a blank frame has one colour, a scene's pictures and text many.
    static size_t coloursOnScreen()
    {
        engine::Renderer& renderer = engine::Renderer::getInstance();
        renderer.drawScene(engine::Director::getInstance().getRunningScene());
        const engine::Canvas& frame = renderer.getFrameBuffer();
        std::set<uint32_t> colours;
        for (int y = 0; y < frame.getHeight(); y += 4) {
            for (int x = 0; x < frame.getWidth(); x += 4) {
                const engine::Color4B c = frame.getPixel(x, y);
                colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        }
        return colours.size();
    }

    static constexpr size_t SCENE_COLOURS = 40;
    const engine::Vec2 m_centre{320, 568};
};

TEST_F(WayInTest, NewInstallGoesThroughTheWayInAndALaterStartMaySkipTheOpening)
{
    {
        AppDelegate app;
        ASSERT_TRUE(app.launch());
        tick();
        ASSERT_NE(sceneChild<LaunchScene>(), nullptr);
        EXPECT_NEAR(until<HeadphoneScene>(2), LAUNCH_LOGO_SECONDS, 2 * TICK);

        advance(NOTICE_TOUCH_DELAY + 0.1);
        EXPECT_GE(coloursOnScreen(), SCENE_COLOURS) << "notice";
        test::TouchDriver::tap(m_centre);
        ASSERT_GE(until<StartAction>(2), 0);

        // The first opening cannot be skipped, even once 2 s have passed (it entered when the
        // fade began).
        advance(OPENING_READY_DELAY - NOTICE_FADE_SECONDS + 0.2);
        StartAction* opening = sceneChild<StartAction>();
        ASSERT_NE(opening, nullptr);
        EXPECT_TRUE(opening->isReady());
        test::TouchDriver::tap(m_centre);
        advance(0.3);
        ASSERT_EQ(sceneChild<StartAction>(), opening);
        EXPECT_GE(coloursOnScreen(), SCENE_COLOURS) << "opening";

        ASSERT_GE(until<LoadingUI>(10), 0);
        const LoadingUI* loading = sceneChild<LoadingUI>();
        EXPECT_EQ(loading->getKind(), 2);
        EXPECT_EQ(loading->getStageId(), 1);
        EXPECT_TRUE(loading->isFromStart());
        // Its background and dots were in the frame cache when it asked for them.
        for (const char* name : {"LodingBg", "LoadDot0", "LoadDot3"}) {
            auto* sprite = dynamic_cast<engine::Sprite*>(UIHelper::getChild(sceneChild<LoadingUI>(), name));
            ASSERT_NE(sprite, nullptr) << name;
            EXPECT_NE(sprite->getSpriteFrame(), nullptr) << name;
        }
        EXPECT_GE(coloursOnScreen(), SCENE_COLOURS) << "loading screen";
        EXPECT_GE(until<SelectScene>(10), 0);
        EXPECT_TRUE(engine::KeyValueStore::getInstance().getBool(IS_CAN_TOUCH_TO_START_KEY, false));
    }

    // A second start on the same writable folder.
    engine::KeyValueStore::getInstance().flush();
    engine::KeyValueStore::getInstance().reload();
    AppDelegate app;
    ASSERT_TRUE(app.launch());
    ASSERT_GE(until<HeadphoneScene>(2), 0);
    advance(NOTICE_TOUCH_DELAY + 0.1);
    test::TouchDriver::tap(m_centre);
    ASSERT_GE(until<StartAction>(2), 0);
    StartAction* opening = sceneChild<StartAction>();
    // It entered when the fade began, 1.5 s ago.
    advance(OPENING_READY_DELAY - NOTICE_FADE_SECONDS - 0.1);
    test::TouchDriver::tap(m_centre);
    tick();
    EXPECT_EQ(sceneChild<StartAction>(), opening) << "skipped before 2 s";
    advance(0.2);
    ASSERT_TRUE(opening->isReady());
    test::TouchDriver::tap(m_centre);
    tick();
    EXPECT_FALSE(sceneChild<StartAction>()) << "not skipped after 2 s";
    EXPECT_GE(until<LoadingUI>(2), 0);
}

} // namespace
