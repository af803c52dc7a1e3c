#include "tests/content/Languages.h"
#include "tests/content/LayoutChecks.h"
#include "tests/content/PackFixture.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Label.h"
#include "engine/scene/Scene.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/map/CollectMgr.h"
#include "game/map/StoryUI.h"
#include "game/resources/GameSound.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

// The sheets the map has loaded when its bar, story page and fork choice show (the loading
// screen's groups for the map), and those a stage has when its ending's screen shows.
const std::vector<std::string> kMapSheets = {"purchase.plist", "stage.plist", "set.plist"};
const std::vector<std::string> kStageSheets = {"purchase.plist", "game.plist"};

std::string text(const TableReader& texts, const std::string& id, const char* column)
{
    for (unsigned r = 1; r < texts.size(); ++r)
        if (texts.cell(r, "TID") == id)
            return texts.cell(r, column);
    return "";
}

} // namespace

// The nodes, animations and end events that the bar, the story page, the fork choice, their
// hearts panel and the end-of-story screen look up.
TEST_F(PackTest, StoryScreensHoldWhatTheyLookUp)
{
    using K = NodeKind;
    struct Screen {
        const char* file;
        std::vector<NamedNode> nodes;
        std::vector<const char*> animations;
    };
    const std::vector<Screen> screens = {
        {"choose_bt_ui.csb",
         {{"CollectBT", K::Button}, {"ShopBT", K::Button}, {"SetBT", K::Button}},
         {"In", "Out", "StroyIn", "StroyOut", "CollectOut", "ShopOut", "SetOut"}},
        {"story_ui.csb",
         {{"TitleText", K::Text},
          {"bgSprite", K::Any},
          {"BtNode", K::Any},
          {"EnterBT", K::Button},
          {"BackBT", K::Button},
          {"HpDownNode", K::Any},
          {"HPBar", K::LoadingBar},
          {"HPText", K::Text}},
         {"In", "Out"}},
        {"story_fork_ui.csb",
         {{"TitleText", K::Text},
          {"ChoiceBT_1", K::Button},
          {"ChoiceBT_2", K::Button},
          {"BackBT", K::Button},
          {"HpDownNode", K::Any},
          {"HPBar", K::LoadingBar},
          {"HPText", K::Text}},
         {"In", "Out"}},
        {"story_hp.csb", {{"HPBar", K::LoadingBar}, {"HPText", K::Text}}, {"Run", "HpDown"}},
        {"game_storyover_ui.csb", {{"GameOverParticle", K::Particle}}, {}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.file);
        engine::Node* root = layout(screen.file, kMapSheets);
        ASSERT_NE(root, nullptr);
        expectNodes(root, screen.nodes);
        engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(screen.file);
        ASSERT_NE(timeline, nullptr);
        expectAnimations(timeline, screen.animations);
    }
    // The story lines join the title's parent and are placed by the buttons' node beside it.
    engine::Node* page = layout("story_ui.csb", kMapSheets);
    EXPECT_EQ(UIHelper::getChild(page, "TitleText")->getParent(), UIHelper::getChild(page, "BtNode")->getParent());
    EXPECT_GT(UIHelper::getChild(page, "bgSprite")->getContentSize().width, 0);

    engine::ActionTimeline* bar = engine::LayoutLoader::createTimeline("choose_bt_ui.csb");
    std::map<std::string, int> at;
    for (const engine::TimelineEvent& event : bar->getData().events)
        at[event.name] = event.frame;
    ASSERT_TRUE(at.count("InOverCallBack") && at.count("OutOverCallBack"));
    EXPECT_EQ(at["InOverCallBack"], bar->getAnimationInfo("In").endIndex);
    EXPECT_EQ(at["OutOverCallBack"], bar->getAnimationInfo("Out").endIndex);
}

// Each of the bar's animations leaves the bar where its name says: every "...Out" with all
// three buttons below the screen, every "...In" with them in full view. The timeline starts
// with the bar out of sight.
TEST_F(PackTest, TheBarsAnimationsMoveItOutAndIn)
{
    engine::Node* root = layout("choose_bt_ui.csb", kMapSheets);
    ASSERT_NE(root, nullptr);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    runScene(scene);
    engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline("choose_bt_ui.csb");
    ASSERT_NE(timeline, nullptr);
    root->runAction(timeline);
    auto inView = [root](bool all) {
        bool any = false, every = true;
        for (const char* name : {"CollectBT", "ShopBT", "SetBT"}) {
            engine::Node* button = UIHelper::getChild(root, name);
            const engine::Rect box = button->getBoundingBox();
            const engine::Vec2 low = button->getParent()->convertToWorldSpace(box.origin);
            const engine::Vec2 high =
                button->getParent()->convertToWorldSpace(box.origin + engine::Vec2(box.size.width, box.size.height));
            const bool shown = low.y >= 0 && high.y <= 1136 && low.x >= 0 && high.x <= 640;
            const bool gone = high.y < 0;
            any = any || !gone;
            every = every && shown;
        }
        return all ? every : any;
    };
    auto poseAt = [&](int frame) {
        timeline->gotoFrameAndPause(frame);
        tick();
    };
    poseAt(timeline->getData().startFrame);
    EXPECT_FALSE(inView(false)) << "at the start frame";
    for (const char* name : {"In", "Out", "StroyIn", "StroyOut", "CollectOut", "ShopOut", "SetOut"}) {
        const engine::AnimationInfo info = timeline->getAnimationInfo(name);
        const std::string animation = name;
        const bool in = animation.compare(animation.size() - 2, 2, "In") == 0;
        poseAt(info.endIndex);
        if (in) {
            EXPECT_TRUE(inView(true)) << name << " ends in view";
        } else {
            EXPECT_FALSE(inView(false)) << name << " ends out of sight";
        }
    }
}

// Every picture of these screens is a frame of a sheet their scene has loaded (or a picture
// file), the event frames play sounds (but the bar's two end events, which only keep its
// books), and the sounds the screens play are there.
TEST_F(PackTest, StoryScreensPicturesEventsAndSoundsResolve)
{
    struct Files {
        std::vector<std::string> sheets;
        std::vector<const char*> files;
    };
    const std::vector<Files> scenes = {
        {kMapSheets, {"choose_bt_ui.csb", "story_ui.csb", "story_fork_ui.csb", "story_hp.csb", "VNK2_hpdown.plist"}},
        {kStageSheets, {"game_storyover_ui.csb", "storyover_glow.plist"}},
    };
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const Files& scene : scenes) {
        frames.removeSpriteFrames();
        for (const std::string& sheet : scene.sheets)
            frames.addSpriteFramesWithFile(sheet);
        for (const char* file : scene.files) {
            SCOPED_TRACE(file);
            const Json::Value json = layoutJson(file);
            ASSERT_TRUE(json.isObject());
            std::vector<std::string> pictures;
            collectPictures(json, pictures);
            for (const std::string& picture : pictures)
                EXPECT_NE(frames.getSpriteFrameByName(picture), nullptr) << picture;
            if (json.isMember("texture")) {
                EXPECT_FALSE(engine::FileSystem::getInstance().fullPathForFilename(json["texture"].asString()).empty());
            }
            for (const Json::Value& event : json["timeline"]["events"]) {
                const std::string name = event["name"].asString();
                if (name == "InOverCallBack" || name == "OutOverCallBack")
                    continue;
                bool bound = false;
                for (unsigned r = 1; r < table("GameSound.csv").size(); ++r)
                    bound = bound || table("GameSound.csv").cell(r, "Event") == name;
                EXPECT_TRUE(bound) << "event " << name << " plays no sound";
            }
        }
    }
    EXPECT_FALSE(engine::FileSystem::getInstance().fullPathForFilename("storyover_bg.png").empty());

    // The story page flips a card on the map, whose sheets lack the book's.
    frames.removeSpriteFrames();
    for (const std::string& sheet : kMapSheets)
        frames.addSpriteFramesWithFile(sheet);
    EXPECT_NE(frames.getSpriteFrameByName("common_collection_back.png"), nullptr);
    for (const CollectCfg& row : CollectMgr::getInstance()->getRows()) {
        char list[32];
        std::snprintf(list, sizeof list, "picture_%02d.plist", row.Chapt);
        frames.addSpriteFramesWithFile(list);
        EXPECT_NE(frames.getSpriteFrameByName(row.PictureRes), nullptr) << row.PictureRes;
    }

    for (const char* id : {"TID_SOUND_GAME_END_BGM", "TID_SOUND_STROY_END", "TID_SOUND_SCENE_CHANGE", "TID_SOUND_CLICK",
                           "TID_SOUND_FLIP1", "TID_SOUND_FLIP2", "TID_SOUND_FLIP3", "TID_SOUND_FLIP4"})
        EXPECT_NE(GameSound::getInstance()->getDef(id), nullptr) << id;
}

// Every stage has a story of at least two lines in every language, and the lines fit on its
// page between the title and the buttons at the page's text size for the language; every
// ending has its end-of-story text.
TEST_F(PackTest, EveryStageHasAStoryThatFitsItsPage)
{
    const TableReader texts = table("Texts.csv");
    engine::Node* page = layout("story_ui.csb", kMapSheets);
    ASSERT_NE(page, nullptr);
    auto* title = UIHelper::getChild(page, "TitleText");
    // Taller than this, the text would start at its least distance below the title and run on
    // towards the buttons.
    const float room = title->getPositionY() - UIHelper::getChild(page, "BtNode")->getPositionY() -
                       StoryUI::MIN_GAP_TITLES * title->getContentSize().height;
    const float width = StoryUI::TEXT_WIDTH * UIHelper::getChild(page, "bgSprite")->getContentSize().width;
    char id[64];
    for (const StageCfg& cfg : stages()) {
        for (const LanguageColumn& language : languageColumns()) {
            const char* column = language.column;
            // The page's font and size for the language.
            engine::Language::getInstance().set(language.language);
            const float size =
                language.language == engine::LanguageType::Chinese ? StoryUI::FONT_SIZE_CHINESE : StoryUI::FONT_SIZE;
            int n = 0;
            int lines = 0;
            for (;; ++n) {
                std::snprintf(id, sizeof id, "STORY_TEXT_%d_%d", cfg.Sid, n);
                const std::string line = text(texts, id, column);
                if (line.empty())
                    break;
                engine::Label* label = engine::Label::createWithTTF(line, UIHelper::getTextFont(), size);
                label->setAdditionalKerning(StoryUI::TEXT_KERNING);
                label->setLineHeight(StoryUI::LINE_HEIGHT * size);
                label->setMaxLineWidth(width);
                lines += label->getStringNumLines();
            }
            EXPECT_GE(n, 2) << "stage " << cfg.Sid << " in " << column;
            EXPECT_LE(StoryUI::LINE_HEIGHT * size * static_cast<float>(lines), room)
                << "stage " << cfg.Sid << "'s story overruns its page in " << column;
        }
        if (cfg.IsStoryEnd) {
            std::snprintf(id, sizeof id, "STORY_OVER_TEXT_%d_0", cfg.Sid);
            for (const LanguageColumn& language : languageColumns())
                EXPECT_FALSE(text(texts, id, language.column).empty()) << id << " in " << language.column;
        }
    }
}
