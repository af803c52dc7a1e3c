/*
 * Checks the shop and promotion screens against the pack: that the nodes, animations and events
 * they look up exist, and that their pictures, texts and sounds resolve. Both tests walk the table
 * in screens(), first building each layout with its timeline, then reading its JSON for pictures.
 * After each walk come checks of single screens whose timing, position or sounds matter to the
 * code that shows them. The second test empties the shared frame cache and fills it step by step,
 * so its lookups depend on that order.
 */
#include "tests/content/LayoutChecks.h"
#include "tests/content/PackFixture.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Sprite.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "game/resources/GameSound.h"
#include "game/resources/TextMgr.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// One layout with the names its screen looks up. An empty list asks for nothing of that kind.
struct Screen {
    const char* file;
    std::vector<NamedNode> nodes;
    std::vector<const char*> animations;
    // Events that must be somewhere on the timeline; on which frame they lie is checked
    // separately, after the loop.
    std::vector<const char*> events;
};

// The table is built on the first call and kept, so callers get a reference that stays valid and
// later calls copy nothing.
const std::vector<Screen>& screens()
{
    using K = NodeKind;
    static const std::vector<Screen> list = {
        {"purchase.csb",
         {{"Purchase_bg", K::Any},
          {"ShopPageView", K::PageView},
          {"PagePoint_0", K::Any},
          {"PagePoint_1", K::Any},
          {"VideoBT", K::Button},
          {"BackBT", K::Button}},
         {"In", "Out"},
         {}},
        {"promotion_follow.csb",
         {{"FollowTitleText", K::Text}, {"FollowText", K::Text}, {"FollowBT", K::Button}, {"BackBT", K::Button}},
         {"In", "Out"},
         {}},
        {"weixin.csb",
         {{"GoWeixinText", K::Text}, {"BackBT", K::Button}, {"GoWeixinBT", K::Button}},
         {"In", "Out"},
         {}},
        {"noweixin.csb", {{"NoweixinText", K::Text}}, {"Run"}, {"NoFollowRunEndCallBack"}},
        {"promotion_share.csb",
         {{"ShareText", K::Text}, {"ShareBT", K::Button}, {"BackBT", K::Button}},
         {"In", "Out"},
         {}},
        {"promotion_animation.csb", {{"PromotionPack", K::Sprite}}, {"In", "Run", "Out"}, {"InEndCallBack"}},
        {"promotion_animation_ui.csb",
         {{"ShowBT", K::Button}, {"BackBT", K::Button}, {"WatchText", K::Text}},
         {"In", "Out"},
         {}},
    };
    return list;
}

// Gives the frame of the first event with this name in the timeline's order, or -1 if there is
// none. Frame 0 is a real place for an event, so callers test for 0 or more. Comparing the result
// with an animation's end also catches a missing event, as -1 is no end frame.
int eventFrame(engine::ActionTimeline* timeline, const std::string& name)
{
    for (const engine::TimelineEvent& event : timeline->getData().events)
        if (event.name == name)
            return event.frame;
    return -1;
}

} // namespace

// The nodes, animations and events that the shop and the promotion screens look up.
TEST_F(PackTest, ShopAndPromotionLayoutsHoldWhatTheirScreensLookUp)
{
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.file);
        engine::Node* root = layout(screen.file, sharedFrameLists());
        ASSERT_NE(root, nullptr);
        expectNodes(root, screen.nodes);
        engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(screen.file);
        ASSERT_NE(timeline, nullptr);
        expectAnimations(timeline, screen.animations);
        for (const char* event : screen.events)
            EXPECT_GE(eventFrame(timeline, event), 0) << event;
    }

    engine::Node* shop = layout("purchase.csb", sharedFrameLists());
    // Here the node must be absent: a layout that gained a "VideoText" would fail.
    EXPECT_EQ(UIHelper::getChild(shop, "VideoText"), nullptr) << "the gift button would never show";
    // The unchecked cast relies on the kind that screens() lists for this node.
    auto* pages = static_cast<engine::PageView*>(UIHelper::getChild(shop, "ShopPageView"));
    // Two pages go with "PagePoint_0" and "PagePoint_1" in the table above; another page needs
    // another point and a new number here.
    EXPECT_EQ(pages->getPageCount(), 2u) << "one page point a page";
    EXPECT_FALSE(pages->isEnabled()) << "the shop enables its pages once it takes touches";
    EXPECT_EQ(pages->getAnchorPoint(), engine::Vec2(0.5f, 0.5f)) << "the pull springs back to the centre";
    // Half of the 640 by 1136 screen is (320, 568), so with its anchor in the middle the page view
    // sits at the screen's centre.
    EXPECT_EQ(pages->getPosition(), engine::Vec2(320, 568));

    // The pack's "Run" follows the end of "In"; "Out" lasts the 7/12 s after which it goes.
    engine::ActionTimeline* pack = engine::LayoutLoader::createTimeline("promotion_animation.csb");
    EXPECT_EQ(eventFrame(pack, "InEndCallBack"), pack->getAnimationInfo("In").endIndex);
    const engine::AnimationInfo out = pack->getAnimationInfo("Out");
    // At 60 frames a second, 7/12 s is 60 * 7 / 12 = 35 frames. The length must match exactly,
    // neither shorter nor longer.
    EXPECT_EQ(out.endIndex - out.startIndex, 35);
    // The notice leaves at the end of its run.
    engine::ActionTimeline* notice = engine::LayoutLoader::createTimeline("noweixin.csb");
    EXPECT_EQ(eventFrame(notice, "NoFollowRunEndCallBack"), notice->getAnimationInfo("Run").endIndex);
}

// Their pictures are frames of the purchase sheet, which both the stage and the map load, of a
// sheet the layout names, or files of the pack; the shop's event frames play sounds; the texts and sounds they name
// exist.
TEST_F(PackTest, ShopAndPromotionPicturesTextsAndSoundsResolve)
{
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // Clears out what earlier tests loaded, so that a frame found below comes from the purchase
    // sheet or from one that a layout in the table names.
    frames.removeSpriteFrames();
    frames.addSpriteFramesWithFile("purchase.plist");
    for (const Screen& screen : screens()) {
        // The JSON is read for both the sheets and the pictures, and the sheets go in before the
        // pictures are looked up. A layout without "sheets" gives a null value, over which the
        // loop runs zero times.
        const Json::Value json = layoutJson(screen.file);
        // A layout whose pictures live in another sheet names it, and the loader adds it.
        for (const Json::Value& sheet : json["sheets"])
            frames.addSpriteFramesWithFile(sheet.asString());
        // A new list for each screen, so that a missing picture is reported with the layout that
        // uses it.
        std::vector<std::string> pictures;
        collectPictures(json, pictures);
        for (const std::string& picture : pictures)
            EXPECT_NE(frames.getSpriteFrameByName(picture), nullptr) << screen.file << ": " << picture;
    }
    for (const char* file : {"purchase_bg.png", "shareGift_cn.png", "shareGift_en.png"})
        EXPECT_FALSE(engine::FileSystem::getInstance().fullPathForFilename(file).empty()) << file;

    engine::ActionTimeline* shop = engine::LayoutLoader::createTimeline("purchase.csb");
    // Goes the other way round from the checks above: it starts from the events the timeline has
    // and asks for a row with the same "Event" in the sound table, so an event added to the shop
    // without a sound fails.
    for (const engine::TimelineEvent& event : shop->getData().events) {
        // Starts again at false for each event, so one event's match does not count for the next.
        bool bound = false;
        for (unsigned r = 1; r < table("GameSound.csv").size(); ++r)
            bound = bound || table("GameSound.csv").cell(r, "Event") == event.name;
        EXPECT_TRUE(bound) << "event " << event.name << " plays no sound";
    }

    // Texts are asked for by id, and one that comes back empty fails.
    for (const char* tid : {"PROMOTION_TEXT_FOLLOWTITLE", "PROMOTION_TEXT_FOLLOW", "PROMOTION_BT_FOLLOW",
                            "PROMOTION_BT_BACK", "JUMP_WEIXIN_TEXT", "CONTACT_BT_BACK", "JUMP_WEIXIN_BT",
                            "NOWEIXIN_TEXT", "PROMOTION_TEXT_SHARE", "PROMOTION_BT_SHARE", "PROMOTION_BT_WATCHADS",
                            "PROMOTION_TEXT_WATCHADS", "TID_APP_NAME", "TID_UI_SHARE_WORDS5", "GIFT_TEXT"})
        EXPECT_FALSE(TextMgr::VALUE(tid).empty()) << tid;
    for (const char* id : {"TID_SOUND_PURCHASE_BGM", "TID_SOUND_GAME_BGM", "TID_SOUND_CHOOSE_BGM",
                           "TID_SOUND_PURCHASE_SUCCESS", "TID_SOUND_PROMOTION_BREAK", "TID_SOUND_CLICK"})
        EXPECT_NE(GameSound::getInstance()->getDef(id), nullptr) << id;
}
