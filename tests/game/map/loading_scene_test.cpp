/*
 * Steps the loading screen frame by frame and checks what it caches, when its sounds play and
 * which scene it hands over to. LoadingKindTest runs one row per case: it prepares the save, calls
 * enter() with the kind, stage and title flag, then ticks past LOAD_FRAME and MIN_TIME_FRAME,
 * where the groups load and the fade begins. soundsPlayed() returns what was played since its last
 * call, so each count covers just the frames in between. The LoadingScreenTest cases look at the
 * flags a stage build changes, the random background and tip, and the white fade back to the map.
 */
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Text.h"
#include "game/data/DynamicData.h"
#include "game/guide/StageGuide.h"
#include "game/map/CollectScene.h"
#include "game/map/SelectScene.h"
#include "game/stage/TipsMgr.h"
#include "tests/game/map/LoadingWorld.h"

#include <ostream>

namespace {

struct KindCase {
    const char* name;
    // 1 leads to CollectScene, 2 to SelectScene and 3 to Stage1; the tests expect another number
    // to leave LoadingUI running.
    int kind;
    int stageId;
    bool fromStart;
    // A stage whose picture is collected before the screen enters (0: none).
    int collectedSid;
    // The exact set of groups expected in the cache: a group from groups() that is not listed here
    // must not be cached.
    std::vector<std::string> loaded;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KindCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* out)
{
    *out << c.name;
}

class LoadingKindTest : public maptest::LoadingWorld, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override
    {
        LoadingWorld::SetUp();
        // Chapter 1 is won by stages 7 and 8, chapter 2 by stage 9.
        encrypted("Collection_01.csv",
                  stagetest::csv({"Chapt,Nums,Sid,bgRes,PictureRes,ColourR,ColourG,ColourB", "1,1,7,bg,p11.png,0,0,0",
                                  "1,2,8,bg,p12.png,0,0,0", "2,1,9,bg,p21.png,0,0,0"}));
    }
};

TEST_P(LoadingKindTest, LoadsTheGroupsOfTheKindThenFadesIntoItsScene)
{
    const KindCase& c = GetParam();
    // Has to come before enter(), because the book's groups depend on the save: picture 9 belongs
    // to chapter 2, so picture_02 is loaded and picture_01 is not.
    if (c.collectedSid)
        DynamicData::getInstance()->collectPicture(c.collectedSid);
    enter(c.kind, c.stageId, c.fromStart);
    ticks(LOAD_FRAME - 1);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_LOADING"), 0);
    decodedTick();
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_LOADING"), 1) << "1.5 s after entering";
    // Brings the total to MIN_TIME_FRAME + 1 frames: LOAD_FRAME - 1, then the decoded tick, then
    // these.
    ticks(MIN_TIME_FRAME - LOAD_FRAME + 1);
    for (const std::string& group : groups()) {
        const bool expected = std::find(c.loaded.begin(), c.loaded.end(), group) != c.loaded.end();
        EXPECT_EQ(cached(group), expected) << group;
    }
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), c.kind >= 1 && c.kind <= 3 ? 1 : 0);
    // Runs the fade to its end; until then the running scene is the transition and not the
    // destination.
    ticks(100);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_LOADING"), 0) << "once";

    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    switch (c.kind) {
    case 1:
        EXPECT_NE(play::childOf<CollectScene>(running), nullptr);
        break;
    case 2:
        ASSERT_NE(play::childOf<SelectScene>(running), nullptr);
        EXPECT_EQ(play::childOf<SelectScene>(running)->getChildByName("StartLayer") != nullptr, c.fromStart);
        break;
    case 3:
        ASSERT_NE(play::childOf<Stage1>(running), nullptr);
        EXPECT_EQ(play::childOf<Stage1>(running)->getCfg().Sid, c.stageId);
        EXPECT_NE(play::childOf<Stage1>(running)->getBlockObj("a")->getObj().node->getSpriteFrame(), nullptr)
            << "the stage's group brought its frames back";
        break;
    default:
        EXPECT_NE(play::childOf<LoadingUI>(running), nullptr) << "no scene to go to: the screen stays";
        break;
    }
}

// The name of each row becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LoadingKindTest,
    ::testing::Values(
        KindCase{"BookWithNothingCollected", 1, 0, false, 0, {"collection"}},
        KindCase{"BookWithAChapterTwoPicture", 1, 0, false, 9, {"collection", "picture_02"}},
        KindCase{"MapUnderTheTitle", 2, 1, true, 0, {"purchase", "set", "stage", "select_bg_01", "select_bg_02"}},
        KindCase{"MapWithoutTitle", 2, 0, false, 0, {"purchase", "set", "stage", "select_bg_01", "select_bg_02"}},
        KindCase{"Stage", 3, 3, false, 0, {"purchase", "game", "game_bg", "grp"}},
        KindCase{"UnknownKind", 7, 0, false, 0, {}}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

class LoadingScreenTest : public maptest::LoadingWorld {};

TEST_F(LoadingScreenTest, BuildingAStageEndsHintModeAndClearsTheFirstTwoStagesTutorialSwitch)
{
    struct Case {
        int sid;
        bool switchAfter;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        // Both flags are raised again for every stage, since the round before may have cleared
        // them.
        StageGuide::setIsCanShowGuide(true);
        TipsMgr::getInstance()->setTipsState(true);
        enter(3, c.sid, false);
        ticks(MIN_TIME_FRAME + 1);
        ASSERT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), 1) << c.sid;
        // Before the new stage enters and makes its own tutorial choice.
        EXPECT_EQ(StageGuide::isCanShowGuide(), c.switchAfter) << c.sid;
        EXPECT_FALSE(TipsMgr::getInstance()->isTiping()) << c.sid;
        ticks(100);
    }
}

TEST_F(LoadingScreenTest, BackgroundAndTipAreDrawnFromTwoRandomNumbers)
{
    // r → k = r / 2^31 × 10 truncated; background k mod 2 + 1, tip k mod 7 + 1.
    struct Case {
        uint32_t backgroundR;
        uint32_t tipR;
        float backgroundWidth;
        const char* tip;
    };
    // For 0x46666667, r / 2^31 is 0.55, so k = 5: background 5 mod 2 + 1 = 2, 80 wide, and tip 5
    // mod 7 + 1 = 6. The last row also fixes the order of the draws: swapped, its tip would be 9
    // mod 7 + 1 = 3.
    const Case cases[] = {{0, 0, 40, "tip 1"},
                          {0x7fffffff, 0x7fffffff, 40, "tip 4"},  // k = 10 in single precision
                          {0x46666667, 0x46666667, 80, "tip 6"},  // k = 5
                          {0x7999999a, 0x0ccccccd, 80, "tip 2"}}; // k = 9, k = 1
    for (const Case& c : cases) {
        engine::Random::getInstance().force(c.backgroundR);
        engine::Random::getInstance().force(c.tipR);
        LoadingUI* ui = enter(2, 0, false);
        auto* bg = dynamic_cast<engine::Sprite*>(UIHelper::getChild(ui, "LodingBg"));
        auto* tip = dynamic_cast<engine::Text*>(UIHelper::getChild(ui, "TipsText"));
        ASSERT_NE(bg, nullptr);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(bg->getContentSize().width, c.backgroundWidth) << c.tip;
        // Width 40 gives scale 16 and width 80 gives scale 8.
        EXPECT_FLOAT_EQ(bg->getScale(), 640 / c.backgroundWidth) << "fills the width";
        EXPECT_EQ(bg->getAnchorPoint(), engine::Vec2(0.5f, 0));
        EXPECT_EQ(tip->getString(), c.tip);
    }
}

} // namespace

// The way back to the map that a stage's win, its pause and fail screens and the book share.
TEST_F(LoadingScreenTest, FadeToMapBringsInTheMapsLoadingScreenInAWhiteFadeOfOneAndAHalfSeconds)
{
    runScene(engine::Scene::create());
    LoadingUI::fadeToMap();
    tick();
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.5f);
    EXPECT_EQ(fade->getColorLayer()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(count(soundsPlayed(), "TID_SOUND_SCENE_CHANGE"), 0) << "the callers play it";
    // During the fade the running scene is the transition, so the loading screen is looked up in
    // the scene coming in.
    LoadingUI* loading = play::childOf<LoadingUI>(fade->getInScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getKind(), 2);
    EXPECT_EQ(loading->getStageId(), 0);
    EXPECT_FALSE(loading->isFromStart());
}
