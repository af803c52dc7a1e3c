#include "engine/layout/ActionTimeline.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GLView.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/LoadingBar.h"
#include "game/data/DataMgr.h"
#include "game/map/CollectMgr.h"
#include "game/map/PictureUI.h"
#include "game/resources/TextMgr.h"
#include "game/screens/ShopUI.h"
#include "game/ui/Retained.h"
#include "tests/game/map/StoryWorld.h"

namespace {

using maptest::StoryWorld;

bool playing(engine::ActionTimeline* timeline, const char* name)
{
    return timeline && timeline->isPlaying() &&
           timeline->getStartFrame() == timeline->getAnimationInfo(name).startIndex &&
           timeline->getEndFrame() == timeline->getAnimationInfo(name).endIndex;
}

class StoryPageTest : public StoryWorld {
protected:
    // The map settled with sid current, and the story page of sid the tick it opens.
    StoryUI* openPage(int sid)
    {
        playedUpTo(sid);
        openReady();
        tapOnMap(button(sid));
        if (!waitFor([] { return overlay<StoryUI>() != nullptr; }, 1))
            return nullptr;
        return overlay<StoryUI>();
    }
    static engine::LoadingBar* hpBar(StoryUI* page)
    {
        return dynamic_cast<engine::LoadingBar*>(UIHelper::getChild(page, "HPBar"));
    }
    static std::string hpText(StoryUI* page)
    {
        auto* text = dynamic_cast<engine::Text*>(UIHelper::getChild(page, "HPText"));
        return text ? text->getString() : "<none>";
    }
    static bool sceneChangeToStage(int sid)
    {
        LoadingUI* next = loading();
        return dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene()) && next &&
               next->getKind() == 3 && next->getStageId() == sid;
    }
};

// The title and the story's lines up to the first missing one (stage 13 has one more after a
// gap), each faded in 0.5 s after the one before from 0.3 s on, in the size of the device
// language, centred between the title and the buttons; the hearts as the store has them.
TEST_F(StoryPageTest, TheTitleAndTheStoryLinesComeInOneAfterAnother)
{
    ASSERT_FALSE(TextMgr::VALUE("STORY_TEXT_13_3").empty()) << "the pack's story has its gap at stage 13";
    struct Row {
        engine::LanguageType language;
        float fontSize;
    };
    for (const Row& row : {Row{engine::LanguageType::English, 24}, Row{engine::LanguageType::Chinese, 32}}) {
        SCOPED_TRACE(row.fontSize);
        setLanguage(row.language);
        StoryUI* page = openPage(13);
        ASSERT_NE(page, nullptr);
        auto* title = dynamic_cast<engine::Text*>(UIHelper::getChild(page, "TitleText"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), TextMgr::VALUE("TITLE_TEXT_13"));
        EXPECT_EQ(static_cast<engine::Button*>(UIHelper::getChild(page, "EnterBT"))->getTitleText(),
                  TextMgr::VALUE("STORY_BT"));
        const std::vector<engine::Label*>& labels = page->getLabels();
        ASSERT_EQ(labels.size(), 2u);
        const float width = UIHelper::getChild(page, "bgSprite")->getContentSize().width;
        int lines = 0;
        for (std::size_t k = 0; k < labels.size(); ++k) {
            EXPECT_EQ(labels[k]->getString(), TextMgr::VALUE("STORY_TEXT_13_" + std::to_string(k)));
            EXPECT_EQ(labels[k]->getParent(), title->getParent());
            EXPECT_EQ(labels[k]->getLocalZOrder(), 10000);
            EXPECT_FLOAT_EQ(labels[k]->getFontSize(), row.fontSize);
            EXPECT_FLOAT_EQ(labels[k]->getLineHeight(), 2 * row.fontSize);
            EXPECT_FLOAT_EQ(labels[k]->getMaxLineWidth(), 0.88f * width);
            lines += labels[k]->getStringNumLines();
        }
        EXPECT_EQ(page->getLineNums(), lines);
        EXPECT_GT(lines, 2) << "the lines wrap";
        const float top = StoryUI::textTop(title->getPositionY(), UIHelper::getChild(page, "BtNode")->getPositionY(),
                                           title->getContentSize().height, 2 * row.fontSize, lines);
        EXPECT_FLOAT_EQ(labels[0]->getPositionY(), top);
        EXPECT_FLOAT_EQ(labels[1]->getPositionY(), top - 2 * row.fontSize * labels[0]->getStringNumLines());
        EXPECT_FLOAT_EQ(labels[1]->getPositionX(), title->getPositionX());

        // From the tick the page opened.
        double now = 0;
        auto until = [&](double t) {
            advance(t - now);
            now = t;
        };
        until(0.3 - TICK);
        EXPECT_EQ(labels[0]->getOpacity(), 0);
        until(0.8 - TICK);
        EXPECT_GT(labels[0]->getOpacity(), 0);
        EXPECT_EQ(labels[1]->getOpacity(), 0);
        until(0.8 + 2 * TICK);
        EXPECT_EQ(labels[0]->getOpacity(), 255);
        until(1.3 + 2 * TICK);
        EXPECT_EQ(labels[1]->getOpacity(), 255);
        EXPECT_EQ(hpText(page), "10/10");
        ASSERT_NE(hpBar(page), nullptr);
        EXPECT_FLOAT_EQ(hpBar(page)->getPercent(), 100);
    }
}

TEST_F(StoryPageTest, TheTextKeepsClearOfTheTitleWhenItIsTall)
{
    struct Row {
        float title, buttons, titleHeight, lineHeight;
        int lines;
        float top;
    };
    const std::vector<Row> rows = {
        {850, 290, 56, 48, 2, 850 - (560 - 96) / 2.0f}, // centred between title and buttons
        {850, 290, 56, 48, 0, 850 - 560 / 2.0f},
        {800, 200, 40, 60, 7, 800 - 90},         // the free height just 4.5 titles
        {850, 290, 56, 48, 8, 850 - 2.25f * 56}, // taller than the room: 2.25 titles below the title
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(StoryUI::textTop(r.title, r.buttons, r.titleHeight, r.lineHeight, r.lines), r.top)
            << r.lines << " lines of " << r.lineHeight;
}

// Enter with hearts: one heart spent at once, the hearts panel's "HpDown" and its burst, the bar
// falling from full to the new progress in ten steps at the next refresh, "Out" at 1 s and the
// loading screen of the stage at 2.2 s. The page takes nothing more meanwhile.
TEST_F(StoryPageTest, EnterSpendsAHeartAndGoesToTheStage)
{
    StoryUI* page = openPage(3);
    ASSERT_NE(page, nullptr);
    advance(0.8);
    ASSERT_FLOAT_EQ(hpBar(page)->getPercent(), 100);
    soundsPlayed();
    tapOn(page, "EnterBT");
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 9);
    EXPECT_FALSE(page->isCanTouch());
    EXPECT_TRUE(playing(page->getHpTimeline(), "HpDown"));
    EXPECT_NE(UIHelper::getChild(page, "VNK2_hpdown.plist"), nullptr);
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 1);

    // The next refresh starts the fall; it takes ten steps of 0.05 s.
    ASSERT_TRUE(waitFor([&] { return hpBar(page)->getPercent() < 100; }, 0.35));
    const float first = hpBar(page)->getPercent();
    EXPECT_GT(first, 80);
    advance(0.25);
    EXPECT_LT(hpBar(page)->getPercent(), first);
    EXPECT_GT(hpBar(page)->getPercent(), 5);
    advance(0.3);
    EXPECT_NEAR(hpBar(page)->getPercent(), DataMgr::getInstance()->heartRestoredPercent(), 1);
    EXPECT_EQ(hpText(page), "9/10");

    test::TouchDriver::pressBack();
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 0) << "the back key waits for the page";
    waitFor([&] { return playing(page->getTimeline(), "Out"); }, 1);
    EXPECT_TRUE(playing(page->getTimeline(), "Out"));
    ASSERT_TRUE(waitFor([] { return sceneChangeToStage(3); }, 1.5));
    EXPECT_EQ(countSound(soundsPlayed(), "scene_change.wav"), 1);
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 9);
}

// The exact times of the way out: "Out" 1 s after Enter, the scene change 1.2 s after that.
TEST_F(StoryPageTest, TheWayOutTakesOneSecondThenOnePointTwo)
{
    StoryUI* page = openPage(3);
    ASSERT_NE(page, nullptr);
    advance(0.5);
    tapOn(page, "EnterBT");
    advance(1 - TICK);
    EXPECT_FALSE(playing(page->getTimeline(), "Out"));
    advance(2 * TICK);
    EXPECT_TRUE(playing(page->getTimeline(), "Out"));
    advance(1.2 - 3 * TICK);
    EXPECT_FALSE(sceneChangeToStage(3));
    advance(3 * TICK);
    EXPECT_TRUE(sceneChangeToStage(3));
}

// On a screen wider than the design's 640, the flipped card ends grown with the width and
// (zoom - 1) x (height - 32) / 2 above the middle, where the picture screen shows the picture.
TEST_F(StoryPageTest, OnAWiderScreenTheFlippedCardRisesByItsHeightLessThirtyTwo)
{
    engine::Director::getInstance().getOpenGLView()->setDesignResolutionSize(960, 1136,
                                                                             engine::ResolutionPolicy::EXACT_FIT);
    StoryUI* page = openPage(5);
    ASSERT_NE(page, nullptr);
    advance(0.5);
    tapOn(page, "EnterBT");
    advance(2.2 + TICK);
    engine::Sprite* card = nullptr;
    for (engine::Node* child : page->getChildren())
        card = card ? card : dynamic_cast<engine::Sprite*>(child);
    ASSERT_NE(card, nullptr);
    // The rise is of the card as it starts, its back showing.
    const float height = card->getContentSize().height;
    ASSERT_GT(height, 32);
    advance(0.5 + 0.5 + 2 * TICK);
    ASSERT_NE(card->getParent(), nullptr);
    EXPECT_FLOAT_EQ(card->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(card->getPositionX(), 480);
    EXPECT_FLOAT_EQ(card->getPositionY(), 568 + 0.5f * (height - 32) / 2);
}

// A stage with a collection picture records it and flips its card into the picture screen on
// every entry; only the first picture of all asks for the map's collection tutorial. Closing
// the picture goes on to the stage.
TEST_F(StoryPageTest, APictureIsCollectedAndItsCardFlippedOnEveryEntry)
{
    ASSERT_TRUE(CollectMgr::getInstance()->isCollectSid(5));
    for (int entry = 1; entry <= 2; ++entry) {
        SCOPED_TRACE(entry);
        save()->setShowCollectGuide(false);
        StoryUI* page = openPage(5);
        ASSERT_NE(page, nullptr);
        advance(0.5);
        tapOn(page, "EnterBT");
        advance(2.2 + TICK);
        EXPECT_TRUE(save()->isCollectPicture(5));
        EXPECT_TRUE(save()->haveCollection());
        EXPECT_EQ(save()->canShowCollectGuide(), entry == 1);
        EXPECT_FALSE(sceneChangeToStage(5));
        engine::Sprite* card = nullptr;
        for (engine::Node* child : page->getChildren())
            card = card ? card : dynamic_cast<engine::Sprite*>(child);
        ASSERT_NE(card, nullptr);
        // Held, to see it go.
        auto heldCard = retainShared(card);
        EXPECT_EQ(card->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance().getSpriteFrameByName("common_collection_back.png"));
        EXPECT_FLOAT_EQ(card->getScale(), 0.3f);
        soundsPlayed();
        advance(0.5 + 0.25 + 2 * TICK);
        int flips = 0;
        for (const std::string& sound : soundsPlayed())
            flips += sound.find("flip") != std::string::npos;
        EXPECT_EQ(flips, 1);
        EXPECT_TRUE(card->isFlippedX());
        EXPECT_EQ(card->getSpriteFrame(), engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                                              CollectMgr::getInstance()->getCollectCfg(5).PictureRes));
        EXPECT_NE(card->getSpriteFrame(), nullptr);
        // The picture screen 1 s after the flip started.
        advance(0.75 - 4 * TICK);
        EXPECT_NE(card->getParent(), nullptr);
        EXPECT_EQ(UIHelper::getChild(page, "PictureUI"), nullptr);
        advance(3 * TICK);
        EXPECT_EQ(card->getParent(), nullptr);
        auto* picture = dynamic_cast<PictureUI*>(UIHelper::getChild(page, "PictureUI"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getLocalZOrder(), 10000);
    }
    advance(2.0 + TICK);
    test::TouchDriver::tap(engine::Vec2(320, 1000));
    ASSERT_TRUE(waitFor([] { return sceneChangeToStage(5); }, 0.2));
}

// The picture's sheet is decoded off the game's thread between Enter and the flip, which then
// shows that texture; its frames are added by the flip, as before.
TEST_F(StoryPageTest, TheCardsPictureIsDecodedBeforeTheFlip)
{
    const CollectCfg row = CollectMgr::getInstance()->getCollectCfg(5);
    char sheet[32];
    std::snprintf(sheet, sizeof sheet, "picture_%02d", row.Chapt);
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    StoryUI* page = openPage(5);
    ASSERT_NE(page, nullptr);
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(std::string(sheet) + ".plist");
    textures.removeTextureForKey(std::string(sheet) + ".png");
    advance(0.5);
    tapOn(page, "EnterBT");
    textures.waitUntilDecoded();
    tick();
    engine::Texture* picture = textures.getTextureForKey(std::string(sheet) + ".png");
    ASSERT_NE(picture, nullptr) << "decoded after Enter";
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(std::string(sheet) + ".plist"));
    advance(2.2 + 0.5 + 0.25 + 2 * TICK);
    engine::Sprite* card = nullptr;
    for (engine::Node* child : page->getChildren())
        card = card ? card : dynamic_cast<engine::Sprite*>(child);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->getSpriteFrame(), nullptr);
    EXPECT_EQ(card->getSpriteFrame()->getTexture(), picture);
}

// No heart left: nothing is spent; the tip shows on the map, the shop opens over the page
// 1.75 s later and the page takes touches again 1 s after that.
TEST_F(StoryPageTest, WithNoHeartEnterShowsTheTipAndThenTheShop)
{
    spendHeartsDownTo(0);
    StoryUI* page = openPage(3);
    ASSERT_NE(page, nullptr);
    advance(0.5);
    tapOn(page, "EnterBT");
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 0);
    EXPECT_FALSE(playing(page->getHpTimeline(), "HpDown"));
    auto* tip = dynamic_cast<engine::Text*>(UIHelper::getChild(map(), "GiftText"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), TextMgr::VALUE("TID_NO_HP_TIPS"));
    advance(1.75 - TICK);
    EXPECT_EQ(overlay<ShopUI>(), nullptr);
    advance(2 * TICK);
    ShopUI* shop = overlay<ShopUI>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isStandalone());
    EXPECT_EQ(shop->getLocalZOrder(), 10000);
    EXPECT_EQ(overlay<StoryUI>(), page);
    EXPECT_FALSE(page->isCanTouch());
    advance(1 - 2 * TICK);
    EXPECT_FALSE(page->isCanTouch());
    advance(2 * TICK);
    EXPECT_TRUE(page->isCanTouch());
    EXPECT_FALSE(sceneChangeToStage(3));
}

// Back (the button or the key): "Out", and 1 s later the map fades back in over 0.5 s, the bar
// comes back with "StroyIn" and the page goes. A second back key meanwhile does nothing.
TEST_F(StoryPageTest, BackGivesTheMapBackAfterTheOut)
{
    StoryUI* page = openPage(3);
    ASSERT_NE(page, nullptr);
    advance(0.5);
    soundsPlayed();
    test::TouchDriver::pressBack();
    test::TouchDriver::pressBack();
    EXPECT_EQ(countSound(soundsPlayed(), "click.wav"), 1);
    EXPECT_TRUE(playing(page->getTimeline(), "Out"));
    advance(1 - 2 * TICK);
    EXPECT_EQ(overlay<StoryUI>(), page);
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "StroyOut");
    advance(2 * TICK);
    EXPECT_EQ(overlay<StoryUI>(), nullptr);
    EXPECT_EQ(map()->m_selectBTsUI->getPlaying(), "StroyIn");
    EXPECT_FALSE(map()->isCanTouch());
    advance(0.5 + TICK);
    EXPECT_TRUE(map()->isCanTouch());
    EXPECT_EQ(map()->getSelectScroll()->getOpacity(), 255);
    EXPECT_TRUE(map()->m_selectBTsUI->isShown());
    EXPECT_EQ(DataMgr::getInstance()->getHeart(), 10);
}

} // namespace
