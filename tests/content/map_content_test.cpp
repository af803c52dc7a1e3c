/*
 * Checks the map's layouts against what the game code will look up by name, using pack data loaded
 * through the PackTest fixture. The first test builds the names of nodes from the rows of the
 * stage table and looks each up in the built map. The second reads animations and events from
 * timelines, then the title layout with the sheets it names itself. The last goes from picture
 * names to sprite frames, so the map's sheets are added to the shared frame cache before any
 * lookup.
 */
#include "tests/content/LayoutChecks.h"
#include "tests/content/PackFixture.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/TimelineData.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/resources/TextMgr.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The groups the loading screen brings for the map.
const std::vector<std::string> kMapSheets = {"purchase.plist", "set.plist", "stage.plist"};

// The format must take three ints in the order collection, chapter, stage: "StageBT_%d_%d_%d" with
// 1, 2 and 3 gives "StageBT_1_2_3". The longest prefix used here has 10 characters, and three ints
// of up to 11 characters with two underscores bring that to 45, so 64 bytes hold the text and its
// end.
std::string name(const char* format, const StageCfg& cfg)
{
    char text[64];
    std::snprintf(text, sizeof text, format, cfg.Collection, cfg.Chapter, cfg.Stage);
    return text;
}

// Null comes back both when no node has the name and when the node is of another kind, so one
// check against null covers both. A class derived from T passes too.
template <class T>
T* child(engine::Node* under, const std::string& nodeName)
{
    return dynamic_cast<T*>(UIHelper::getChild(under, nodeName));
}

} // namespace

// Every row of the stage table has its nodes on the map, of the kinds the map takes them for.
TEST_F(PackTest, TheMapHoldsEveryStagesNodes)
{
    engine::Node* root = layout("choose_ui.csb", kMapSheets);
    ASSERT_NE(root, nullptr);
    auto* scroll = child<engine::ScrollView>(root, "SelectScroll");
    ASSERT_NE(scroll, nullptr);
    // The inner container must be higher than 3 * 1136 = 3408, while its width has to be 640
    // exactly.
    EXPECT_GT(scroll->getInnerContainerSize().height, 3 * 1136) << "several screens tall";
    EXPECT_EQ(scroll->getInnerContainerSize().width, 640) << "as wide as the screen: nothing to scroll sideways";
    // A failed ASSERT leaves the whole test, so the rows after the first one that lacks a needed
    // node go unchecked; a failed EXPECT lets the loop go on. The trace tells which stage failed.
    for (const StageCfg& cfg : stages()) {
        SCOPED_TRACE("stage " + std::to_string(cfg.Sid));
        engine::Button* button = nullptr;
        engine::Node* titleParent = nullptr;
        // A story ending wraps its button in a numbered node. "StoryEndBt" carries no stage
        // numbers, so it is looked up under that node and not under the scroll, and the title
        // hangs on the wrapper, beside the button. On other stages the button itself carries the
        // numbers and holds the title.
        if (cfg.IsStoryEnd) {
            engine::Node* ending = UIHelper::getChild(scroll, name("StageNode_%d_%d_%d", cfg));
            ASSERT_NE(ending, nullptr);
            button = child<engine::Button>(ending, "StoryEndBt");
            titleParent = ending;
        } else {
            button = child<engine::Button>(scroll, name("StageBT_%d_%d_%d", cfg));
            titleParent = button;
            // Checked here already, because the next line searches below the button.
            ASSERT_NE(button, nullptr);
            EXPECT_NE(child<engine::Sprite>(button, "BTSprite"), nullptr);
        }
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible()) << "a stage shows only once the save opens it";
        EXPECT_NE(button->getNormalFrame(), nullptr);
        auto* title = child<engine::Text>(titleParent, name("StageText_%d_%d_%d", cfg));
        ASSERT_NE(title, nullptr);
        EXPECT_GT(title->getContentSize().width, 0) << "titles are placed by their width";
        // The first stage needs no line. From Sid 2 on, each row needs one that bears the row's
        // own numbers, hidden at first like the buttons.
        if (cfg.Sid >= 2) {
            auto* line = child<engine::Sprite>(scroll, name("StageLine_%d_%d_%d", cfg));
            ASSERT_NE(line, nullptr);
            EXPECT_NE(line->getSpriteFrame(), nullptr);
            EXPECT_FALSE(line->isVisible());
        }
        // A fork adds a second node and a second line to the stage's own, under the same three
        // numbers. "ChoiceBT" is unnumbered, so it is searched for inside this fork only.
        if (cfg.IsForks) {
            engine::Node* fork = UIHelper::getChild(scroll, name("ForksNode_%d_%d_%d", cfg));
            ASSERT_NE(fork, nullptr);
            EXPECT_NE(child<engine::Button>(fork, "ChoiceBT"), nullptr);
            EXPECT_NE(child<engine::Sprite>(scroll, name("ForksLine_%d_%d_%d", cfg)), nullptr);
        }
        // Title texts go by Sid alone, not by the three numbers of the node names: Sid 7 reads
        // "TITLE_TEXT_7".
        EXPECT_FALSE(TextMgr::VALUE("TITLE_TEXT_" + std::to_string(cfg.Sid)).empty());
    }
    // This button has a fixed name and no row in the stage table, so the loop above does not reach
    // it.
    auto* link = child<engine::Button>(root, "StageBT_vnk1");
    ASSERT_NE(link, nullptr);
    EXPECT_NE(child<engine::Text>(link, "StageText_vnk1"), nullptr);
}

// The map's other layouts, their animations and events, and the title with its own sheets.
TEST_F(PackTest, TheMapAndTitleLayoutsHoldWhatTheyAreAskedFor)
{
    EXPECT_NE(UIHelper::getChild(layout("choose_bg_ui.csb", kMapSheets), "RootPanel"), nullptr);
    ASSERT_NE(layout("choose_current_effect.csb", kMapSheets), nullptr);
    EXPECT_GT(engine::LayoutLoader::createTimeline("choose_current_effect.csb")->getDuration(), 0);
    engine::ActionTimeline* ending = engine::LayoutLoader::createTimeline("choose_storyend_bt.csb");
    ASSERT_NE(ending, nullptr);
    EXPECT_TRUE(ending->isAnimationInfoExists("Run"));
    // An ASSERT, unlike the check of "Run", because the next line dereferences what findAnimation
    // returns for "Change".
    ASSERT_TRUE(ending->isAnimationInfoExists("Change"));
    const int changeEnd = ending->getData().findAnimation("Change")->endIndex;
    // Name and frame must match on one and the same event: if "Change" ended on frame 40, an event
    // of the right name on frame 39 would leave this false.
    bool endEvent = false;
    for (const auto& event : ending->getData().events)
        endEvent = endEvent || (event.name == "ForksChgEndCallback" && event.frame == changeEnd);
    EXPECT_TRUE(endEvent) << "\"ForksChgEndCallback\" on the last frame of \"Change\"";
    EXPECT_TRUE(engine::LayoutLoader::createTimeline("choose_choice_bt.csb")->isAnimationInfoExists("Run"));

    const Json::Value title = layoutJson("start_ui.csb");
    ASSERT_TRUE(title["sheets"].isArray());
    std::vector<std::string> titleSheets;
    for (const Json::Value& sheet : title["sheets"])
        titleSheets.push_back(sheet.asString());
    // Comparing vectors checks the order and the number of the sheets as well as their names.
    EXPECT_EQ(titleSheets, (std::vector<std::string>{"start.plist", "mainTexture.plist"}));
    // No sheets are handed over here, in contrast to the map's layouts: the title names its own.
    engine::Node* start = layout("start_ui.csb", {});
    ASSERT_NE(start, nullptr);
    auto* bg = child<engine::Sprite>(start, "BgSprite");
    ASSERT_NE(bg, nullptr);
    EXPECT_GT(bg->getContentSize().height, 1136 + 20) << "taller than the screen, so the title slides";
    for (const char* node : {"StartPanel", "QQText", "start_title_cn_1", "start_title_en_2", "StartBT"})
        EXPECT_NE(UIHelper::getChild(start, node), nullptr) << node;
    EXPECT_NE(child<engine::Button>(start, "StartBT"), nullptr);
    EXPECT_NE(child<engine::Text>(start, "QQText"), nullptr);
    EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("about_title.png"), nullptr);
    for (const char* file : {"start.png", "mainTexture.png", "start_snow_2.png", "select_bg_01.png", "select_bg_02.png",
                             "particle_stage.plist"})
        EXPECT_FALSE(engine::FileSystem::getInstance().fullPathForFilename(file).empty()) << file;
}

// The pictures the map's layouts and code name are in the sheets the map has when it is built.
TEST_F(PackTest, TheMapsPicturesAreInItsSheets)
{
    for (const std::string& sheet : kMapSheets)
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    // Starts with the frames that code asks for by name; collectPictures then adds those of the
    // layouts and the particle file, and one loop checks them all.
    std::vector<std::string> names = {"stage_button_01.png", "stage_button_03.png", "stage_button_04_01.png"};
    for (const char* file : {"choose_ui.csb", "choose_bg_ui.csb", "choose_current_effect.csb", "choose_storyend_bt.csb",
                             "choose_choice_bt.csb", "guide_stage1.csb", "guide_collection.csb", "guide_storyend.csb"})
        collectPictures(layoutJson(file), names);
    collectPictures(layoutJson("particle_stage.plist"), names);
    for (const std::string& picture : names)
        EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(picture), nullptr) << picture;
}
