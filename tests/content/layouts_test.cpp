/*
 * Checks the pack's layout, particle and timeline files against what the game's screens ask of
 * them. It looks at them in three ways: as node trees built by layout(), as raw JSON from
 * layoutJson(), and as timelines from LayoutLoader. Names gathered from the JSON are then looked
 * up in the sound table and in SpriteFrameCache. That cache is one shared instance, so a test that
 * cares which sheets are loaded has to clear it first.
 */
#include "tests/content/LayoutChecks.h"
#include "tests/content/PackFixture.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Sprite.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/resources/GameSound.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// What one layout file must offer. An empty node list means the layout is not built at all and
// only its timeline is checked.
struct Screen {
    const char* file;
    std::vector<NamedNode> nodes;
    // Names of animations the file's timeline must have. The timeline itself must exist even when
    // this list is empty.
    std::vector<const char*> animations;
};

// Used both by the overlay test and by shippedLayouts(), so a file added here comes under the hole
// and touch rules as well as the event and picture checks.
const char* const kGuideOverlays[] = {"guide_step.csb",       "guide_prophints.csb", "guide_storyend.csb",
                                      "guide_propdyeing.csb", "guide_propfill.csb",  "guide_stage1.csb",
                                      "guide_collection.csb"};

// Appends to out without clearing it, so one vector can gather the events of many files,
// duplicates included. A layout with no timeline or no events adds nothing, because a missing key
// reads as a null value with no elements. The layout itself must be a JSON object or null.
void collectEvents(const Json::Value& layout, std::vector<std::string>& out)
{
    for (const Json::Value& event : layout["timeline"]["events"])
        out.push_back(event["name"].asString());
}

std::vector<std::string> shippedLayouts()
{
    std::vector<std::string> files;
    // The list is kept by hand: a new layout gets its events and pictures checked by
    // LayoutEventsAndPicturesResolve only once it is named here or in kGuideOverlays.
    for (const char* f : {"gift_ui.csb", "no_gift_ui.csb", "earphone.csb", "game_effect.csb", "game_ui.csb",
                          "game_ui_hpdown.csb", "color_ui.csb", "stop_ui.csb", "fail_ui.csb", "fail_node.csb",
                          "fail_light.csb", "loading_ui.csb", "loading_ui_node.csb", "guide_light_node.csb",
                          "guide_girl_node.csb", "start_animation.csb", "official_ads.csb"})
        files.push_back(f);
    for (const char* f : kGuideOverlays)
        files.push_back(f);
    return files;
}

} // namespace

// The nodes, by name and kind, and the animations that the screens look up.
TEST_F(PackTest, ScreenLayoutsHoldWhatTheScreensLookUp)
{
    using K = NodeKind;
    // Names are matched as strings, so they must repeat the layout's own spelling, odd ones such
    // as "FaileHPNode", "LodingBg" and "SaclePanel" included. Renaming a node in a layout means
    // changing its entry here and the screen's lookup together.
    const std::vector<Screen> screens = {
        {"gift_ui.csb", {{"GiftSprite", K::Sprite}, {"GiftText", K::Text}}, {}},
        {"no_gift_ui.csb", {{"GiftText", K::Text}}, {}},
        {"earphone.csb", {{"BgSprite", K::Sprite}, {"EarphoneText", K::Text}, {"OverParticle", K::Particle}}, {}},
        {"game_effect.csb", {{"BgMountain", K::Sprite}, {"ColorBT", K::Button}}, {"Run"}},
        {"game_ui.csb",
         {{"PropScrollView", K::ScrollView},
          {"StepPanel", K::Any},
          {"StepText", K::Text},
          {"FillText", K::Text},
          {"DyeingText", K::Text},
          {"HintsText", K::Text},
          {"RestartBT", K::Button},
          {"StopBT", K::Button},
          {"FillBT", K::Button},
          {"DyeingBT", K::Button},
          {"HintsBT", K::Button},
          {"PuzzleBT", K::Button},
          {"HpLostNode", K::Any},
          {"HPBar", K::LoadingBar},
          {"HPText", K::Text}},
         {"In", "noAction", "FillOut", "DyeingOut", "HintOut"}},
        {"game_ui_hpdown.csb", {}, {"HpDown"}},
        {"color_ui.csb", {{"BackBT", K::Button}}, {"In", "Out"}},
        {"stop_ui.csb",
         {{"AdsText", K::Text},
          {"TitleText", K::Text},
          {"ToSelectBT", K::Button},
          {"ShareBT", K::Button},
          {"ShopBT", K::Button},
          {"BackBT", K::Button},
          {"KtBT", K::Button},
          {"KtSprite", K::Sprite},
          {"AdsMaskRound", K::Sprite},
          {"AdsMask", K::Sprite},
          {"AdsPanel", K::Panel}},
         {"In", "Out"}},
        {"fail_ui.csb",
         {{"HPText", K::Text},
          {"BreathingNode", K::Any},
          {"FaileHPNode", K::Any},
          {"HPBar", K::LoadingBar},
          {"TitleText", K::Text},
          {"ToSelectBT", K::Button},
          {"ShareBT", K::Button},
          {"RestartBT", K::Button},
          {"AdsMaskRound", K::Sprite},
          {"AdsMask", K::Sprite},
          {"AdsPanel", K::Panel}},
         {"In", "Out"}},
        {"fail_node.csb", {{"HPBar", K::LoadingBar}}, {"Run", "HpDown"}},
        {"loading_ui.csb", {{"LodingBg", K::Sprite}, {"TipsText", K::Text}, {"ActionNode", K::Any}}, {}},
        {"loading_ui_node.csb", {}, {"Run"}},
        {"guide_girl_node.csb", {}, {"Run"}},
        {"start_animation.csb",
         {{"SaclePanel", K::Panel}, {"ParticleNode1", K::Any}, {"ParticleNode2", K::Any}},
         {"run"}},
        {"official_ads.csb",
         {{"OfficialBT", K::Button}, {"BackBT", K::Button}, {"OfficialTitleText", K::Text}, {"OfficialText", K::Text}},
         {"In", "Out"}},
    };
    for (const Screen& screen : screens) {
        // Adds the file name to failures raised inside expectNodes and expectAnimations, which are
        // not given it.
        SCOPED_TRACE(screen.file);
        if (!screen.nodes.empty()) {
            engine::Node* root = layout(screen.file, sharedFrameLists());
            // A failed ASSERT leaves the whole test, so the screens after this one in the table go
            // unchecked in that run.
            ASSERT_NE(root, nullptr);
            expectNodes(root, screen.nodes);
        }
        engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(screen.file);
        ASSERT_NE(timeline, nullptr);
        expectAnimations(timeline, screen.animations);
    }
    // The mountains are scaled by their width, the step text placed by its parent's.
    EXPECT_GT(UIHelper::getChild(layout("game_effect.csb", {}), "BgMountain")->getContentSize().width, 0);
    EXPECT_GT(UIHelper::getChild(layout("game_ui.csb", {}), "StepText")->getParent()->getContentSize().width, 0);
    engine::Node* pause = layout("stop_ui.csb", {});
    // The static_casts check nothing at run time. They rely on AdsPanel being a panel and AdsMask
    // a sprite, the kinds the table above asks for in stop_ui.csb.
    EXPECT_TRUE(static_cast<engine::Widget*>(UIHelper::getChild(pause, "AdsPanel"))->isTouchEnabled());
    EXPECT_NE(static_cast<engine::Sprite*>(UIHelper::getChild(pause, "AdsMask"))->getSpriteFrame(), nullptr);
}

// A tutorial overlay's hole is its mask's own picture, so the mask keeps scale 1 and real
// alpha; light, mask and light node share one parent space; nothing in it takes touches first.
TEST_F(PackTest, TutorialOverlaysHaveAHoleAndNoTouchWidgets)
{
    for (const char* file : kGuideOverlays) {
        SCOPED_TRACE(file);
        engine::Node* root = layout(file, sharedFrameLists());
        ASSERT_NE(root, nullptr);
        engine::Node* light = UIHelper::getChild(root, "Light");
        engine::Node* lightNode = UIHelper::getChild(root, "LightNode");
        auto* mask = dynamic_cast<engine::Sprite*>(UIHelper::getChild(root, "Mask"));
        engine::Node* bubbleGroup = UIHelper::getChild(root, "TextAnimationNode");
        // One assertion covers both a missing node and a mask of the wrong type, since
        // dynamic_cast gives null in either case. The lines below use all four pointers unchecked.
        ASSERT_TRUE(light && lightNode && mask && bubbleGroup);
        EXPECT_GT(light->getContentSize().height, 0);
        EXPECT_TRUE(light->getParent() == mask->getParent() && lightNode->getParent() == mask->getParent());
        // The comparison is exact: a mask scaled to 0.99 fails.
        EXPECT_EQ(mask->getScaleX(), 1.0f);
        EXPECT_EQ(mask->getScaleY(), 1.0f);
        // Must stop the test here, because the frame's rectangle and texture are read through this
        // pointer next.
        ASSERT_NE(mask->getSpriteFrame(), nullptr);
        // The rectangle is the mask's place inside its sheet, so the samples are taken in sheet
        // coordinates. For a frame at (100, 40) measuring 60 by 60, the pixel at (100, 40) must
        // have alpha 0 and the one at (130, 70) alpha 255: the opaque middle gives the hole its
        // shape.
        const engine::Rect& r = mask->getSpriteFrame()->getRect();
        const engine::Texture* texture = mask->getSpriteFrame()->getTexture();
        EXPECT_EQ(texture->getAlphaAt(int(r.origin.x), int(r.origin.y)), 0) << "the hole's corner is clear";
        EXPECT_EQ(texture->getAlphaAt(int(r.getMidX()), int(r.getMidY())), 255);
        EXPECT_TRUE(dynamic_cast<engine::Text*>(UIHelper::getChild(root, "GuideText")));
        // Searched for under TextAnimationNode and not from the root, so a bubble placed outside
        // that group is not found.
        engine::Node* bubble = UIHelper::getChild(bubbleGroup, "TextBgImage");
        EXPECT_TRUE(dynamic_cast<engine::ImageView*>(bubble));
        std::vector<engine::Node*> all;
        UIHelper::getChildren(root, all);
        for (engine::Node* node : all) {
            auto* widget = dynamic_cast<engine::Widget*>(node);
            // Nodes that are not widgets pass, as the null pointer ends the condition early.
            EXPECT_FALSE(widget && widget->isTouchEnabled()) << node->getName() << " takes touches";
        }
        engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(file);
        ASSERT_NE(timeline, nullptr);
        EXPECT_GT(timeline->getDuration(), 0);
    }
}

// Every event frame of a timeline plays a sound, and every picture a layout or particle file
// names is a frame of the pack's shared sheets.
TEST_F(PackTest, LayoutEventsAndPicturesResolve)
{
    // All shared sheets go into the cache first, because the picture lookups at the end of the
    // test need every frame present.
    for (const std::string& list : sharedFrameLists())
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(list);
    // Both lists gather names over all files and are checked afterwards, so a failure names the
    // event or picture but not the file it came from.
    std::vector<std::string> events;
    std::vector<std::string> pictures;
    for (const std::string& file : shippedLayouts()) {
        const Json::Value json = layoutJson(file);
        // Has to come before the collectors, which look up keys in the value as an object.
        ASSERT_TRUE(json.isObject()) << file;
        collectEvents(json, events);
        collectPictures(json, pictures);
    }
    // Particle files are read the same way as layouts but give pictures only; no events are
    // collected from them.
    for (const char* particle : {"particle_step.plist", "vnk_fill1.plist", "vnk_fill2.plist", "vnk_dyeing1.plist",
                                 "vnk_dyeing2.plist", "VNK2_hpdown.plist", "VNK2_hpdown1.plist", "vnk_puzzle.plist",
                                 "earphone_over.plist", "vnk_startanimation1.plist", "vnk_startanimation2.plist"}) {
        const Json::Value json = layoutJson(particle);
        ASSERT_TRUE(json.isObject()) << particle;
        collectPictures(json, pictures);
    }
    // Without this, a change in the JSON's shape that hid every event would leave the loop below
    // with nothing to check, and the test would pass.
    EXPECT_FALSE(events.empty());
    for (const std::string& event : events) {
        // The opening's end changes scene, which has its own sound.
        if (event == "StartActionEndCallBack")
            continue;
        // Looks for the event in the table's "Event" column from row 1 on. A match in row 7 sets
        // bound, and the || then keeps it true without comparing the rows after it. An event found
        // in no row leaves it false.
        bool bound = false;
        for (unsigned r = 1; r < table("GameSound.csv").size(); ++r)
            bound = bound || table("GameSound.csv").cell(r, "Event") == event;
        EXPECT_TRUE(bound) << "event " << event << " plays no sound";
    }
    for (const std::string& picture : pictures)
        EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(picture), nullptr) << picture;
    // Frames asked for by name here, whether or not a layout or particle file mentions them.
    for (const char* frame : {"purchase_physical.png", "purchase_hints.png", "purchase_dyeing.png", "purchase_fill.png",
                              "loding_bg_1.png", "loding_bg_2.png", "loading_bar_00.png"})
        EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame), nullptr) << frame;
}

// The frame names a layout or particle file asks for are frames of the one sheet its screen
// has loaded by then: the notice's sheet for the way in (the prompt shows over the notice), the
// loading screen's own sheet for the loading screen, whatever scene came before.
TEST_F(PackTest, WayInAndLoadingScreensDrawFromTheSheetsTheyLoad)
{
    const std::vector<std::pair<std::string, std::vector<const char*>>> screens = {
        {"animation.plist",
         {"earphone.csb", "start_animation.csb", "official_ads.csb", "earphone_over.plist", "vnk_startanimation1.plist",
          "vnk_startanimation2.plist"}},
        {"purchase.plist", {"loading_ui.csb", "loading_ui_node.csb"}},
    };
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const auto& [sheet, files] : screens) {
        SCOPED_TRACE(sheet);
        // Empties the cache before each sheet, so that frames loaded by an earlier pass or test
        // cannot answer for this one. On the second pass, a picture of loading_ui.csb found only
        // in animation.plist must fail, as only purchase.plist is loaded by then.
        frames.removeSpriteFrames();
        frames.addSpriteFramesWithFile(sheet);
        std::vector<std::string> pictures;
        for (const char* file : files)
            collectPictures(layoutJson(file), pictures);
        // An empty list would let the loop below pass without checking a single frame.
        EXPECT_FALSE(pictures.empty());
        for (const std::string& picture : pictures)
            EXPECT_NE(frames.getSpriteFrameByName(picture), nullptr) << picture;
    }
}

// The opening runs at least 2 s and ends on its end event, with both bursts inside the run;
// the prompt's "Out" lasts the 5/12 s after which it removes itself.
TEST_F(PackTest, OpeningAndPromptTimelinesFitTheirScreens)
{
    engine::ActionTimeline* opening = engine::LayoutLoader::createTimeline("start_animation.csb");
    ASSERT_NE(opening, nullptr);
    const engine::AnimationInfo run = opening->getAnimationInfo("run");
    // Timelines run at 60 frames a second, so 120 frames are the 2 s. A run from frame 0 to 120
    // passes and one from 0 to 119 fails.
    EXPECT_GE(run.endIndex - run.startIndex, 120);
    // Maps each event name to its frame. If a name occurs twice, the later entry in the list wins.
    std::map<std::string, int> at;
    for (const engine::TimelineEvent& event : opening->getData().events)
        at[event.name] = event.frame;
    // Checked before at[...] is read, because operator[] on a map inserts a missing name with
    // frame 0 and would hide that the event is absent.
    ASSERT_TRUE(at.count("StartActionEndCallBack"));
    EXPECT_EQ(at["StartActionEndCallBack"], run.endIndex);
    for (const char* burst : {"StartAnimationParticle1CallBack", "StartAnimationParticle2CallBack"}) {
        ASSERT_TRUE(at.count(burst)) << burst;
        // Both bounds are strict: a burst on the run's first or last frame fails.
        EXPECT_GT(at[burst], run.startIndex) << burst;
        EXPECT_LT(at[burst], run.endIndex) << burst;
    }

    engine::ActionTimeline* prompt = engine::LayoutLoader::createTimeline("official_ads.csb");
    ASSERT_NE(prompt, nullptr);
    const engine::AnimationInfo out = prompt->getAnimationInfo("Out");
    // 25 frames at 60 a second are the 5/12 s, for example frames 30 to 55. The match is exact
    // because a longer "Out" would be cut off by the removal, and a shorter one would stand
    // finished until it.
    EXPECT_EQ(out.endIndex - out.startIndex, 25);
}
