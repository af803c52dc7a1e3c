#include "engine/render/Sprite.h"
#include "engine/scene/GLView.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/Text.h"
#include "game/map/HeadphoneScene.h"
#include "game/map/LaunchScene.h"
#include "game/map/StartAction.h"
#include "game/ui/UIHelper.h"
#include "tests/game/map/WayInWorld.h"

#include <algorithm>

namespace {

using maptest::WayInWorld;

class LaunchTest : public WayInWorld {};

// The 100 x 50 logo is scaled by the larger of the two ratios, so that it covers the visible
// area whatever its shape, centred on it.
TEST_F(LaunchTest, LogoCoversEveryVisibleShape)
{
    engine::GLView* view = engine::Director::getInstance().getOpenGLView();
    const engine::Size sizes[] = {{640, 1136}, {768, 1024}, {1136, 640}, {600, 300}, {200, 400}};
    for (const engine::Size& visible : sizes) {
        SCOPED_TRACE(std::to_string(int(visible.width)) + "x" + std::to_string(int(visible.height)));
        view->setDesignResolutionSize(visible.width, visible.height, engine::ResolutionPolicy::EXACT_FIT);
        engine::Scene* scene = LaunchScene::createScene();
        auto* launch = dynamic_cast<LaunchScene*>(scene->getChildren().at(0));
        ASSERT_NE(launch, nullptr);
        ASSERT_EQ(launch->getChildren().size(), 1u);
        auto* logo = dynamic_cast<engine::Sprite*>(launch->getChildren().at(0));
        ASSERT_NE(logo, nullptr);
        EXPECT_FLOAT_EQ(logo->getScale(), std::max(visible.width / 100, visible.height / 50));
        const engine::Rect box = logo->getBoundingBox();
        EXPECT_LE(box.getMinX(), 0.01f);
        EXPECT_LE(box.getMinY(), 0.01f);
        EXPECT_GE(box.getMaxX(), visible.width - 0.01f);
        EXPECT_GE(box.getMaxY(), visible.height - 0.01f);
        EXPECT_FLOAT_EQ(box.getMidX(), visible.width / 2);
        EXPECT_FLOAT_EQ(box.getMidY(), visible.height / 2);
    }
}

TEST_F(LaunchTest, AfterOneSecondTheNoticeReplacesItWithoutTransition)
{
    runScene(LaunchScene::createScene());
    advance(1.0 - TICK);
    EXPECT_NE(layer<LaunchScene>(), nullptr);
    ticks(2);
    EXPECT_FALSE(fading());
    EXPECT_NE(layer<HeadphoneScene>(), nullptr);
    EXPECT_EQ(sceneChanges(), 0);
}

// The notice's sheet is decoded off the game's thread while the logo shows, and the notice
// builds on that texture; its frames are added only by the notice itself.
TEST_F(LaunchTest, TheNoticesSheetIsDecodedDuringTheLogo)
{
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    runScene(LaunchScene::createScene());
    textures.waitUntilDecoded();
    tick();
    engine::Texture* sheet = textures.getTextureForKey("animation.png");
    ASSERT_NE(sheet, nullptr) << "decoded before the notice";
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded("animation.plist"));
    advance(LaunchScene::LOGO_SECONDS);
    ASSERT_NE(layer<HeadphoneScene>(), nullptr);
    auto* bg = dynamic_cast<engine::Sprite*>(UIHelper::getChild(layer<HeadphoneScene>(), "BgSprite"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getTexture(), sheet);
}

class NoticeTest : public WayInWorld {
protected:
    HeadphoneScene* enter()
    {
        runScene(HeadphoneScene::createScene());
        return layer<HeadphoneScene>();
    }
};

TEST_F(NoticeTest, ShowsItsTextAndFillsTheWidth)
{
    HeadphoneScene* notice = enter();
    ASSERT_NE(notice, nullptr);
    auto* text = dynamic_cast<engine::Text*>(UIHelper::getChild(notice, "EarphoneText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Wear headphones");
    EXPECT_FLOAT_EQ(UIHelper::getChild(notice, "BgSprite")->getScale(), 640.0f / 80);
}

// Touches are swallowed for 1.5 s; then the sparkles show and the first touch goes on, once,
// to the opening with the scene-change sound (the remote switch is off without a record).
TEST_F(NoticeTest, OneTouchAfterTheGateGoesToTheOpening)
{
    HeadphoneScene* notice = enter();
    ASSERT_NE(notice, nullptr);
    engine::Node* sparkles = UIHelper::getChild(notice, "OverParticle");
    advance(1.5 - TICK);
    EXPECT_FALSE(sparkles->isVisible());
    EXPECT_FALSE(notice->isCanTouch());
    // Input comes first in a frame: this touch is dispatched before the gate opens in it.
    touchDown({320, 568});
    touchUp({320, 568});
    tick();
    EXPECT_EQ(sceneChanges(), 0);
    EXPECT_TRUE(sparkles->isVisible());
    EXPECT_TRUE(notice->isCanTouch());

    // Two fingers in one frame: only the first acts.
    touchDown({100, 100}, 0);
    touchDown({500, 900}, 1);
    tick();
    EXPECT_FALSE(notice->isCanTouch());
    EXPECT_EQ(sceneChanges(), 1);
    tick();
    EXPECT_NE(layer<StartAction>(true), nullptr);
    EXPECT_EQ(UIHelper::getChild(notice, "DownloadOfficialUI"), nullptr);
}

} // namespace
