#include "engine/render/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/map/ForksChoiceUI.h"
#include "game/data/DataMgr.h"
#include "game/map/CollectMgr.h"
#include "game/map/LoadingUI.h"
#include "game/map/PictureUI.h"
#include "game/map/StoryOverUI.h"
#include "game/map/StoryUI.h"
#include "game/stage/BlockObj.h"
#include "game/stage/Stage1.h"
#include "game/stage/TipsMgr.h"
#include "game/guide/GuideUI.h"
#include "tests/game/map/MapWorld.h"

namespace {

using maptest::MapWorld;
using engine::Vec2;

// The game as a player meets it, through the engine's input only: the map's own taps, the story
// page's and the fork choice's buttons, the stage played by its stored solution, and back to
// the map.
class MapRoadTest : public MapWorld {
protected:
    // Ticks (pictures decoded as they go) until ready() or the time is up.
    template <class Ready>
    bool waitFor(Ready ready, double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (ready())
                return true;
            engine::TextureCache::getInstance().waitUntilDecoded();
            tick();
        }
        return ready();
    }
    static bool mapRunning()
    {
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        return running && !dynamic_cast<engine::TransitionFade*>(running) && map();
    }
    static LoadingUI* loading()
    {
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        if (auto* fade = dynamic_cast<engine::TransitionFade*>(running))
            running = fade->getInScene();
        for (engine::Node* child : running ? running->getChildren() : std::vector<engine::Node*>())
            if (auto* found = dynamic_cast<LoadingUI*>(child))
                return found;
        return nullptr;
    }
    static Stage1* stage()
    {
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        for (engine::Node* child : running ? running->getChildren() : std::vector<engine::Node*>())
            if (auto* found = dynamic_cast<Stage1*>(child))
                return found;
        return nullptr;
    }
    // Brings a button into view, as the player's scrolling would, and taps it.
    void tapOnMap(engine::Button* b)
    {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible());
        map()->scrollToBT(b, 0, 0.5f);
        tick();
        tapButton(b);
    }
    void tapPageButton(engine::Node* page, const std::string& name)
    {
        engine::Node* b = UIHelper::getChild(page, name);
        ASSERT_NE(b, nullptr) << name;
        test::TouchDriver::tapNode(b);
    }

    // A point of the block that the stage's own hit test gives to it.
    static Vec2 pointOn(Stage* s, BlockObj* block)
    {
        engine::Sprite* sprite = block->getObj().node;
        const engine::Size size = sprite->getContentSize();
        for (float dy = 0; dy < size.height / 2; dy += 2) {
            for (float dx = 0; dx < size.width / 2; dx += 2) {
                for (const Vec2 local : {Vec2(size.width / 2 + dx, size.height / 2 + dy), Vec2(size.width / 2 - dx, size.height / 2 - dy)}) {
                    const Vec2 world = sprite->convertToWorldSpace(local);
                    engine::Touch touch(0, world);
                    BlockObj* taker = nullptr;
                    for (BlockObj* b : s->getObjs())
                        if (!taker && b->containsTouch(&touch))
                            taker = b;
                    if (taker == block)
                        return world;
                }
            }
        }
        ADD_FAILURE() << "block " << block->getObj().ID << " cannot be touched";
        return Vec2::ZERO;
    }
    // The stage played to its win by its stored solution, tapped move by move.
    void winStage()
    {
        ASSERT_TRUE(waitFor([] { return stage() && stage()->isCanTouch(); }, 12)) << "the stage never became touchable";
        Stage1* s = stage();
        const Json::Value moves = TipsMgr::getInstance()->getTipsValue();
        ASSERT_TRUE(moves.isArray() && moves.size() > 0) << "no stored solution";
        for (const Json::Value& move : moves) {
            test::TouchDriver::tap(pointOn(s, s->getBlockObj(move["dyerID"].asString())));
            advance(0.4);
            test::TouchDriver::tap(pointOn(s, s->getBlockObj(move["dyedID"].asString())));
            advance(0.5);
        }
        ASSERT_TRUE(s->isWin());
    }
    // From a story page: Enter (a heart spent; a collection picture flipped open and closed),
    // the stage through its loading screen.
    void enterFromStoryPage(int sid)
    {
        StoryUI* story = overlay<StoryUI>();
        ASSERT_NE(story, nullptr);
        ASSERT_EQ(story->getCfg().Sid, sid);
        const int hearts = DataMgr::getInstance()->getHeart();
        tapPageButton(story, "EnterBT");
        EXPECT_EQ(DataMgr::getInstance()->getHeart(), hearts - 1);
        if (CollectMgr::getInstance()->isCollectSid(sid)) {
            ASSERT_TRUE(waitFor([story] { return UIHelper::getChild(story, "PictureUI") != nullptr; }, 4));
            auto* picture = static_cast<PictureUI*>(UIHelper::getChild(story, "PictureUI"));
            ASSERT_TRUE(waitFor([picture] { return picture->isCanClose(); }, 3));
            test::TouchDriver::tap(Vec2(320, 1000));
        }
        ASSERT_TRUE(waitFor([] { return loading() != nullptr; }, 3)) << "no loading screen";
        EXPECT_EQ(loading()->getKind(), 3);
        EXPECT_EQ(loading()->getStageId(), sid);
    }
    // From a story page: Enter, the stage won, and the map again, built and its reveal over.
    void playFromStoryPage(int sid, int revealed, bool fork)
    {
        ASSERT_NO_FATAL_FAILURE(enterFromStoryPage(sid));
        ASSERT_NO_FATAL_FAILURE(winStage());
        ASSERT_TRUE(waitFor([] { return mapRunning(); }, 12)) << "no map after the win";
        ASSERT_TRUE(waitFor([] { return map()->isCanTouch(); }, 8)) << "the map never gave touch back";
        EXPECT_TRUE(button(revealed, fork)->isVisible());
        EXPECT_EQ(save()->getLastStageSid(), revealed);
    }
    // A fork's choice, branch n, and the map once the branch is revealed.
    void chooseBranch(int fork, int n, int branch)
    {
        ASSERT_NO_FATAL_FAILURE(tapOnMap(button(fork, true)));
        advance(0.8 + 2.0 / 60);
        ForksChoiceUI* choice = overlay<ForksChoiceUI>();
        ASSERT_NE(choice, nullptr);
        tapPageButton(choice, "ChoiceBT_" + std::to_string(n));
        ASSERT_TRUE(waitFor([branch] { return save()->getLastStageSid() == branch && map()->isCanTouch(); }, 6));
        EXPECT_TRUE(button(branch)->isVisible());
    }
};

TEST_F(MapRoadTest, FromANewSaveStageOneIsWonFromTheMapAndStageTwoIsRevealed)
{
    runScene(LoadingUI::createScene(2, 0, false));
    ASSERT_TRUE(waitFor([] { return mapRunning(); }, 8));
    ASSERT_TRUE(waitFor([] { return overlay<GuideUI>() != nullptr; }, 3)) << "the first tutorial";
    advance(0.4);
    test::TouchDriver::tap(button(1)->getParent()->convertToWorldSpace(button(1)->getPosition()));
    advance(0.8 + 2.0 / 60);
    ASSERT_NO_FATAL_FAILURE(playFromStoryPage(1, 2, false));
    EXPECT_TRUE(save()->isStageComplete(1));
    EXPECT_FALSE(save()->isNewUnlock());

    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(2)));
    advance(0.8 + 2.0 / 60);
    ASSERT_NE(overlay<StoryUI>(), nullptr);
    EXPECT_EQ(overlay<StoryUI>()->getCfg().Sid, 2);
}

TEST_F(MapRoadTest, AWonForkIsRevealedAndEachOfItsBranchesOpensFromItsChoice)
{
    playedUpTo(15);
    runScene(LoadingUI::createScene(2, 0, false));
    ASSERT_TRUE(waitFor([] { return mapRunning() && map()->isCanTouch(); }, 8));
    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(15)));
    advance(0.8 + 2.0 / 60);
    ASSERT_NO_FATAL_FAILURE(playFromStoryPage(15, 15, true));
    EXPECT_EQ(save()->getLastForksChoiceSid(), 0);

    ASSERT_NO_FATAL_FAILURE(chooseBranch(15, 1, 16));
    EXPECT_FALSE(button(26)->isVisible());
    ASSERT_NO_FATAL_FAILURE(chooseBranch(15, 2, 26));
    EXPECT_TRUE(button(16)->isVisible());

    // An open branch leads to its story page.
    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(15, true)));
    advance(0.8 + 2.0 / 60);
    ASSERT_NE(overlay<ForksChoiceUI>(), nullptr);
    tapPageButton(overlay<ForksChoiceUI>(), "ChoiceBT_1");
    ASSERT_TRUE(waitFor([] { return overlay<StoryUI>() != nullptr; }, 1.2));
    EXPECT_EQ(overlay<StoryUI>()->getCfg().Sid, 16);
}

// The last stage of a road: ending 23 won from its story page (its picture flipped on the way
// in) shows the end-of-story screen over the stage, and its tap goes back to the map. Played
// again, so that its first play's prop tutorial does not stand between the moves.
TEST_F(MapRoadTest, AWonEndingShowsItsEndOfStoryAndThenTheMap)
{
    playedUpTo(23);
    complete({23});
    runScene(LoadingUI::createScene(2, 0, false));
    ASSERT_TRUE(waitFor([] { return mapRunning() && map()->isCanTouch(); }, 8));
    ASSERT_NO_FATAL_FAILURE(tapOnMap(button(23)));
    advance(0.8 + 2.0 / 60);
    ASSERT_NO_FATAL_FAILURE(enterFromStoryPage(23));
    ASSERT_NO_FATAL_FAILURE(winStage());
    ASSERT_TRUE(waitFor([] { return stage()->getChildByName("StoryOverUI") != nullptr; }, 4));
    auto* ending = static_cast<StoryOverUI*>(stage()->getChildByName("StoryOverUI"));
    ASSERT_TRUE(waitFor([ending] { return ending->isTapAllowed(); }, 2.1));
    test::TouchDriver::tap(Vec2(320, 150));
    ASSERT_TRUE(waitFor([] { return mapRunning(); }, 8)) << "no map after the ending";
    EXPECT_TRUE(save()->isStageComplete(23));
}

} // namespace
