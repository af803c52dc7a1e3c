/*
 * Checks that the settings, credits, contact and related screens find in the pack what they ask
 * for by name. The table built by screens() drives two of the tests: one builds each layout and
 * measures its animations, the other gathers its pictures and looks them up in the map's sheets.
 * The remaining tests look closer at the credits' scroll view and at texts, leaderboard rows and
 * sounds. The sprite frame cache is shared, so the picture test empties it before filling it.
 */
#include "tests/content/LayoutChecks.h"
#include "tests/content/PackFixture.h"

#include "engine/audio/WavDuration.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Sprite.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/resources/GameSound.h"
#include "game/resources/TextMgr.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The groups the loading screen brings for the map, over which all these screens show.
const std::vector<std::string> kMapSheets = {"purchase.plist", "set.plist", "stage.plist"};

// One layout and what is expected of it. An empty list or map leaves that kind of check out for
// the screen.
struct Screen {
    // Used as the key for the layout, for its timeline and for its JSON alike.
    const char* file;
    // Node names with the kind each must have; K::Any is for nodes whose kind is left open.
    std::vector<NamedNode> nodes;
    // Every name used as a key in the limits below is listed here too, so that its presence is
    // checked before its length is measured.
    std::vector<const char*> animations;
    // Frames an animation may last at most: its screen acts or goes when that time is up.
    std::map<std::string, int> longest;
};

// Builds the table anew on each call and returns it by value. A range-for keeps that temporary
// alive until its loop ends, so references to its rows hold inside the loop but must not be kept
// after it.
std::vector<Screen> screens()
{
    using K = NodeKind;
    // Put together ahead of the table because part of its names are numbered and come from the
    // loop below.
    std::vector<NamedNode> credits = {
        {"AbouBg", K::Sprite},  {"RootPanel", K::Panel}, {"AboutScrollView", K::ScrollView},
        {"AboutText", K::Text}, {"QQText", K::Text},     {"WeixinText", K::Text},
        {"BackBT", K::Button},  {"WebBT", K::Button},    {"FacebookBT", K::Button},
        {"WeiboBT", K::Button}, {"TwitterBT", K::Button}};
    // Adds "PositionText1" and "NameText1" up to "PositionText4" and "NameText4", eight texts on
    // top of the eleven nodes above.
    for (int i = 1; i <= 4; ++i) {
        credits.emplace_back("PositionText" + std::to_string(i), K::Text);
        credits.emplace_back("NameText" + std::to_string(i), K::Text);
    }
    // Limits count frames at 60 a second, so 30 is half a second and 60 a whole one. Where two
    // screens wait for the same animation, the shorter wait sets the limit: the settings' "Out"
    // leads to credits after 40 frames and to contact after 36, so it gets 36. An animation
    // without a limit, such as "Closed" or the contact screen's "In", may last any time.
    return {
        {"set_ui.csb",
         {{"SetBg", K::Sprite},   {"MusicNode", K::Any},  {"SoundNode", K::Any},  {"BackBT", K::Button},
          {"MusicBT", K::Button}, {"SoundBT", K::Button}, {"ShareBT", K::Button}, {"AboutBT", K::Button},
          {"KTBT", K::Button},    {"RateBT", K::Button},  {"MoreBT", K::Button},  {"ContactBT", K::Button},
          {"MusicText", K::Text}, {"SoundText", K::Text}, {"ShareText", K::Text}, {"AboutText", K::Text},
          {"KTText", K::Text},    {"RateText", K::Text},  {"MoreText", K::Text},  {"ContactText", K::Text}},
         {"In", "Out"},
         // Touch comes at 25/60 s; credits come at 40/60 s, contact at 36/60 s.
         {{"In", 25}, {"Out", 36}}},
        {"node_music.csb", {}, {"Close", "Open", "Closed"}, {{"Close", 30}, {"Open", 30}}},
        {"node_sound.csb", {}, {"Close", "Open", "Closed"}, {{"Close", 30}, {"Open", 30}}},
        {"about_ui.csb", credits, {"In", "Out"}, {{"In", 60}, {"Out", 60}}},
        {"contact_ui.csb",
         {{"ContactText", K::Text},
          {"BackBT", K::Button},
          {"WeixinBT", K::Button},
          {"QQBT", K::Button},
          {"WeiboBT", K::Button}},
         {"In", "Out"},
         {{"Out", 60}}},
        {"weixin.csb",
         {{"GoWeixinText", K::Text}, {"BackBT", K::Button}, {"GoWeixinBT", K::Button}},
         {"In", "Out"},
         {{"Out", 60}}},
        {"noweixin.csb", {{"NoweixinText", K::Text}}, {"Run"}, {}},
        {"continue_ui.csb",
         {{"ContinueText", K::Text},
          {"BackBT", K::Button},
          {"RateBT", K::Button},
          {"MoreBT", K::Button},
          {"OpinionBT", K::Button}},
         {"In", "Out"},
         {{"Out", 60}}},
        {"appdown.csb",
         {{"AppdownTitleText", K::Text},
          {"AppGiftbText", K::Text},
          {"AppDownText", K::Text},
          {"AppDownBT", K::Button},
          {"BackBT", K::Button}},
         {"In", "Out"},
         {{"Out", 60}}},
    };
}

} // namespace

// The nodes, by name and kind, and the animations the settings, credits, contact,
// to-be-continued and hub-app screens look up, each animation short enough for its screen.
TEST_F(PackTest, SettingsScreensHoldWhatTheyLookUp)
{
    // The screens run one after another, and a layout or timeline that is null ends the test
    // there; the trace gives its file.
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.file);
        engine::Node* root = layout(screen.file, kMapSheets);
        ASSERT_NE(root, nullptr);
        expectNodes(root, screen.nodes);
        engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(screen.file);
        ASSERT_NE(timeline, nullptr);
        expectAnimations(timeline, screen.animations);
        // The length is the end frame less the start frame, because the animations share one
        // timeline and need not start at 0. With a limit of 25, an animation from frame 10 to 35
        // just passes and one from 10 to 36 fails.
        for (const auto& [animation, frames] : screen.longest) {
            const engine::AnimationInfo info = timeline->getAnimationInfo(animation);
            EXPECT_LE(info.endIndex - info.startIndex, frames) << animation;
        }
    }
    // The switches sit on their rows; the notice goes at the end of its run.
    engine::Node* settings = layout("set_ui.csb", kMapSheets);
    // The knob has the same name in both switches, so each is searched for under its own row's
    // node; a search from the root could find one knob twice and miss that the other is gone.
    EXPECT_NE(UIHelper::getChild(UIHelper::getChild(settings, "MusicNode"), "SwitchKnob"), nullptr);
    EXPECT_NE(UIHelper::getChild(UIHelper::getChild(settings, "SoundNode"), "SwitchKnob"), nullptr);
    EXPECT_GT(UIHelper::getChild(settings, "SetBg")->getContentSize().width, 0);
    engine::ActionTimeline* notice = engine::LayoutLoader::createTimeline("noweixin.csb");
    // Must hold before front() is called below, which is undefined on an empty vector. It also
    // means that the notice has this one event and no other.
    ASSERT_EQ(notice->getData().events.size(), 1u);
    EXPECT_EQ(notice->getData().events.front().name, "NoFollowRunEndCallBack");
    // Compared with the animation's own end, not a fixed number, so "Run" may be made longer or
    // shorter as long as the event moves with it.
    EXPECT_EQ(notice->getData().events.front().frame, notice->getAnimationInfo("Run").endIndex);
}

// The credits' scroll view fills the screen around its middle, and its inner container is
// taller than the screen, so the credits roll; the bar of buttons lies in the container.
TEST_F(PackTest, TheCreditsRoll)
{
    engine::Node* root = layout("about_ui.csb", kMapSheets);
    auto* scroll = dynamic_cast<engine::ScrollView*>(UIHelper::getChild(root, "AboutScrollView"));
    ASSERT_NE(scroll, nullptr);
    // The view's size is exact, while the container below only has to be higher than 1136: the
    // difference between the two heights is the way the credits can roll.
    EXPECT_EQ(scroll->getContentSize(), engine::Size(640, 1136));
    EXPECT_EQ(scroll->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_GT(scroll->getInnerContainerSize().height, 1136);
    // The nodes are found from the root at any depth, so the parent is compared as well: only
    // direct children of the inner container pass, and those move with it when it scrolls.
    for (const char* name : {"WebBT", "FacebookBT", "WeiboBT", "TwitterBT", "NameText1", "AboutText"})
        EXPECT_EQ(UIHelper::getChild(root, name)->getParent(), scroll->getInnerContainer()) << name;
    // The cast is unchecked and counts on "RootPanel" being a widget; screens() lists it as a
    // panel.
    EXPECT_TRUE(static_cast<engine::Widget*>(UIHelper::getChild(root, "RootPanel"))->isTouchEnabled());
}

// The pictures these screens draw are frames of the map's sheets, and the pictures the code
// asks for by name are there: the rating prompt's and the leaderboard pages' frames, the
// stars and the app's icon.
TEST_F(PackTest, SettingsScreensDrawFromTheMapsSheets)
{
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // Frames left in the shared cache by an earlier test would let a picture pass that is in none
    // of the map's sheets, so the cache is emptied first and then filled with those sheets alone.
    frames.removeSpriteFrames();
    for (const std::string& sheet : kMapSheets)
        frames.addSpriteFramesWithFile(sheet);
    // Names that no layout has to mention, since code asks for them. The loop below appends the
    // layouts' own pictures to the same list.
    std::vector<std::string> used = {
        "evaluate_frame.png", "common_route.png",     "rate_close.png",  "rate_bt.png",     "square.png",
        "ui_lb_line.png",     "ui_lb_bt_back_00.png", "ui_lb_num_1.png", "ui_lb_num_2.png", "ui_lb_num_3.png"};
    for (const Screen& screen : screens())
        collectPictures(layoutJson(screen.file), used);
    for (const std::string& picture : used)
        EXPECT_NE(frames.getSpriteFrameByName(picture), nullptr) << picture;
    // These two are looked up as files of their own and not as frames of a sheet; an empty path
    // means that the file was not found.
    for (const char* file : {"rate_five_star.png", "AppIcon.png"})
        EXPECT_FALSE(engine::FileSystem::getInstance().fullPathForFilename(file).empty()) << file;
}

// Every text these screens show is in the table, the leaderboard table names one with a text,
// and the sounds they play are there: the two musics, and the two click files some screens play
// by file name.
TEST_F(PackTest, SettingsScreensTextsAndSounds)
{
    // Ids written out one by one; those that end in a running number are added by the loops below.
    // A new text on one of these screens has to be entered here to be checked.
    std::vector<std::string> ids = {"SET_TEXT_MUSIC",
                                    "SET_TEXT_SOUND",
                                    "SET_TEXT_SHARE",
                                    "SET_TEXT_ABOUT",
                                    "SET_TEXT_KT",
                                    "SET_TEXT_RATE",
                                    "SET_TEXT_MORE",
                                    "SET_TEXT_WEIBO",
                                    "ABOUT_TEXT_ABOUT",
                                    "ABOUT_TEXT_QQ",
                                    "ABOUT_TEXT_WEIXIN",
                                    "CONTACT_TEXT_TITLE",
                                    "CONTACT_BT_BACK",
                                    "CONTACT_BT_WEIXIN",
                                    "CONTACT_BT_QQ",
                                    "CONTACT_BT_WEIBO",
                                    "JUMP_WEIXIN_TEXT",
                                    "JUMP_QQ_TEXT",
                                    "JUMP_WEIXIN_BT",
                                    "JUMP_QQ_BT",
                                    "NOWEIXIN_TEXT",
                                    "NOQQ_TEXT",
                                    "TID_RATE_ARE_YOU_HAPPY",
                                    "TID_RATE_UNHAPPY",
                                    "TID_RATE_HAPPY",
                                    "TID_RATE_RATE_TITLE",
                                    "TID_RATE_CHG_PLAY",
                                    "TID_RATE_LATER",
                                    "TID_RATE_RATE",
                                    "TID_RATE_FEEDBACK_TITLE",
                                    "TID_RATE_NO_THANKS",
                                    "TID_RATE_FEEDBACK",
                                    "CONTINUE_TEXT",
                                    "CONTINUE_RATE_BT",
                                    "CONTINUE_MORE_BT",
                                    "CONTINUE_OPINION_BT",
                                    "TID_APPDOWN_TITLE",
                                    "TID_APPDOWN_NUM",
                                    "TID_APPDOWN_TEXT",
                                    "TID_APPDOWN_BT_YES",
                                    "TID_APPDOWN_BT_NO",
                                    "TID_APP_NAME",
                                    "TID_KTPLAY_RATE",
                                    "TID_KTPLAY_LB_NUM",
                                    "TID_KTPLAY_NO_RANK",
                                    "TID_KTPLAY_MY_RANK",
                                    "TID_KTPLAY_MY_BEST",
                                    "TID_KTPLAY_LOGIN",
                                    "TID_KTPLAY_ALL_PLAYERS"};
    // Runs over the same 1 to 4 as the credits' numbered nodes in screens(), so the two loops have
    // to change together.
    for (int i = 1; i <= 4; ++i) {
        ids.push_back("ABOUT_TEXT_POSITION" + std::to_string(i));
        ids.push_back("ABOUT_TEXT_NAME" + std::to_string(i));
    }
    for (int i = 1; i <= 5; ++i)
        ids.push_back("TID_UI_SHARE_WORDS" + std::to_string(i));
    // Each id needs a text with something in it: an entry that is there but blank fails too.
    for (const std::string& id : ids)
        EXPECT_FALSE(TextMgr::VALUE(id).empty()) << id;

    // The loop starts at row 1 and leaves row 0 out, so a size of 2 is the least that gives one
    // leaderboard to check; without the assertion an empty table would pass unnoticed.
    const TableReader boards = table("leaderboard.csv");
    ASSERT_GE(boards.size(), 2u);
    for (unsigned r = 1; r < boards.size(); ++r)
        EXPECT_FALSE(TextMgr::VALUE(boards.cell(r, "NameTID")).empty()) << boards.cell(r, "ID");

    for (const char* id : {"TID_SOUND_ABOUT_BGM", "TID_SOUND_CHOOSE_BGM", "TID_SOUND_CLICK"})
        EXPECT_NE(GameSound::getInstance()->getDef(id), nullptr) << id;
    // The "ID" column is gathered into a set first, so that both click files can be looked up in
    // it. Their ids in this table are the file names themselves, unlike the "TID_SOUND_" ids
    // above.
    const TableReader sounds = table("sound.csv");
    std::set<std::string> listed;
    for (unsigned r = 1; r < sounds.size(); ++r)
        listed.insert(sounds.cell(r, "ID"));
    for (const char* file : {"click.mp3", "UI_Click.mp3"}) {
        EXPECT_TRUE(listed.count(file)) << file;
        // The path is needed for measuring the length below, so an empty one stops the test.
        const std::string path = engine::FileSystem::getInstance().fullPathForFilename(file);
        ASSERT_FALSE(path.empty()) << file;
        // The length is taken with the WAV reader although the names end in .mp3, so what counts
        // is that this reader finds more than 0.03 s of sound in the file.
        EXPECT_GT(engine::wavDurationSeconds(path), 0.03) << file;
    }
}
