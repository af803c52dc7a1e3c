#pragma once

#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/guide/GuideUI.h"
#include "game/guide/StageGuides.h"
#include "game/stage/TipsMgr.h"
#include "tests/game/stage/StageWorld.h"

#include <cmath>
#include <string>
#include <vector>

namespace tutorialtest {

using stagetest::BlockDef;
using stagetest::StageDef;

// The layout height of the stage layout's bubble.
constexpr float BUBBLE_HEIGHT = 90;
// Holes of the overlay layouts: over the display's prop buttons, or anywhere for the last one.
inline const engine::Vec2 HINTS_HOLE{520, 60};
inline const engine::Vec2 DYE_HOLE{420, 60};
inline const engine::Vec2 FILL_HOLE{320, 60};
inline const engine::Vec2 STEP_HOLE{320, 900};
// The stage's colour button (the stage fixture's background layout).
inline const engine::Vec2 COLOR_BT{600, 1080};

// The texts of every id the tutorials look up: each text is its own id, so a test reads which
// id is on screen. Series run as far as the table goes.
inline std::vector<std::string> textIds()
{
    return {
        "GUIDE_TEXT_TIPS_1",       "GUIDE_TEXT_BASICRULE1",    "GUIDE_TEXT_BASICRULE2",    "GUIDE_TEXT_BASICRULE3",
        "GUIDE_TEXT_STAGE1STEP1",  "GUIDE_TEXT_STAGE1STEP2",   "GUIDE_TEXT_STAGE1STEP3",   "GUIDE_TEXT_BASICRULE2_1",
        "GUIDE_TEXT_BASICRULE2_2", "GUIDE_TEXT_BASICRULE47_1", "GUIDE_TEXT_BASICRULE47_2", "GUIDE_TEXT_HINTS_BASICRULE",
        "GUIDE_TEXT_HINTS1",       "GUIDE_TEXT_HINTS2",        "GUIDE_TEXT_PRIMARY1_1",    "GUIDE_TEXT_PRIMARY1_2",
        "GUIDE_TEXT_PRIMARY2",     "GUIDE_TEXT_PRIMARY3",      "GUIDE_TEXT_PRIMARY4",      "GUIDE_TEXT_PRIMARY5",
        "GUIDE_TEXT_DYEING1",      "GUIDE_TEXT_DYEING2",       "GUIDE_TEXT_DYEING3",       "GUIDE_TEXT_DYEING4",
        "GUIDE_TEXT_DYEING5",      "GUIDE_TEXT_DYEING6",       "GUIDE_TEXT_TWO1",          "GUIDE_TEXT_TWO2",
        "GUIDE_TEXT_TWO3",         "GUIDE_TEXT_PUZZLEGAME1",   "GUIDE_TEXT_PUZZLEGAME2",   "GUIDE_TEXT_PUZZLEGAME3",
        "GUIDE_TEXT_PUZZLEGAME4",  "GUIDE_TEXT_PUZZLEGAME5",   "GUIDE_TEXT_FILL1",         "GUIDE_TEXT_FILL2",
        "GUIDE_TEXT_FILL3",        "GUIDE_TEXT_FILL4"};
}

// The stage fixture with what the tutorials need besides: a text table, the overlay layouts
// and their timelines, the display's prop buttons, and stage layouts that carry the dimming
// panel, the guide character's bubble, the tip's parent and the tutorial's text nodes.
class TutorialWorld : public stagetest::StageWorld {
protected:
    void SetUp() override
    {
        StageWorld::SetUp();
        std::string texts = "TID,CN,EN,KO,JP\r\n";
        for (const std::string& id : textIds())
            texts += id + "," + id + "," + id + "," + id + "," + id + "\r\n";
        encrypted("Texts.csv", texts);

        png("guide_sheet.png", 164, 100, [](int x, int y) -> uint8_t {
            if (x < 100) // a disc: the hole
                return std::hypot(x + 0.5f - 50, y + 0.5f - 50) <= 46 ? 255 : 0;
            if (x < 124) // the light
                return y < 24 ? 200 : 0;
            return y < 40 ? 255 : 0; // the bubble
        });
        plain("guide.plist", R"({"texture": "guide_sheet.png", "frames": {
            "guide_mask.png": {"x": 0, "y": 0, "w": 100, "h": 100},
            "guide_light.png": {"x": 100, "y": 0, "w": 24, "h": 24},
            "guide_bubble.png": {"x": 124, "y": 0, "w": 40, "h": 40}}})");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("guide.plist");

        plain("guide_light_node.csb", R"({"timeline": {"duration": 30}})");
        plain("guide_girl_node.csb",
              R"({"timeline": {"duration": 40, "animations": [{"name": "Run", "start": 0, "end": 40}]}})");
        overlayLayout("guide_step.csb", STEP_HOLE);
        overlayLayout("guide_prophints.csb", HINTS_HOLE);
        overlayLayout("guide_propdyeing.csb", DYE_HOLE);
        overlayLayout("guide_propfill.csb", FILL_HOLE);
        overlayLayout("guide_storyend.csb", STEP_HOLE);

        plain("game_ui.csb", R"({"node": {"children": [
            {"kind": "Text", "name": "StepText", "text": "0", "position": [320, 1080]},
            {"kind": "Button", "name": "FillBT", "normal": "sq.png", "position": [320, 60], "size": [40, 40]},
            {"kind": "Button", "name": "DyeingBT", "normal": "sq.png", "position": [420, 60], "size": [40, 40]},
            {"kind": "Button", "name": "HintsBT", "normal": "sq.png", "position": [520, 60], "size": [40, 40]}]}})");
    }

    // An overlay layout with its hole at hole.
    void overlayLayout(const std::string& name, const engine::Vec2& hole)
    {
        const std::string at = "[" + std::to_string(hole.x) + ", " + std::to_string(hole.y) + "]";
        plain(name, R"({"node": {"size": [640, 1136], "children": [
            {"kind": "Node", "name": "LightNode", "position": )" +
                        at + R"(},
            {"kind": "Sprite", "name": "Light", "picture": "guide_light.png", "position": )" +
                        at + R"(},
            {"kind": "Sprite", "name": "Mask", "picture": "guide_mask.png", "position": )" +
                        at + R"(},
            {"kind": "Node", "name": "TextAnimationNode", "position": [320, 400], "children": [
                {"kind": "ImageView", "name": "TextBgImage", "picture": "guide_bubble.png", "size": [560, 90]}]},
            {"kind": "Text", "name": "GuideText", "text": "", "fontSize": 24, "textColor": [40, 40, 40],
             "hAlign": "center", "position": [320, 400]}]}})");
    }

    // Writes the stages, each with a layout that also holds the named text nodes.
    void writeTutorialStages(const std::vector<std::pair<StageDef, std::vector<std::string>>>& stages)
    {
        std::vector<StageDef> defs;
        for (const auto& [def, texts] : stages)
            defs.push_back(def);
        writeStages(defs);
        for (const auto& [def, texts] : stages)
            tutorialLayout(def, texts);
    }

    void tutorialLayout(const StageDef& stage, const std::vector<std::string>& texts)
    {
        std::string children = R"(
            {"kind": "Panel", "name": "GuidePanel", "size": [640, 1136], "backgroundColor": [0, 0, 0],
             "backgroundOpacity": 255, "opacity": 0},
            {"kind": "Node", "name": "GuideParent"},
            {"kind": "Node", "name": "TextAnimationNode", "position": [320, 690], "opacity": 0, "children": [
                {"kind": "ImageView", "name": "TextBgImage", "picture": "guide_bubble.png", "size": [560, )" +
                               std::to_string(BUBBLE_HEIGHT) + "]}]}";
        for (const std::string& text : texts)
            children += R"(,
            {"kind": "Text", "name": ")" +
                        text + R"(", "text": "", "fontSize": 24, "textColor": [40, 40, 40],
             "hAlign": "center", "opacity": 0, "position": [320, 700]})";
        for (const BlockDef& block : stage.blocks)
            children += R"(,
            {"kind": "Sprite", "name": ")" +
                        block.id + R"(", "picture": ")" + block.picture + R"(", "position": [)" +
                        std::to_string(block.x) + ", " + std::to_string(block.y) + "]}";
        for (const auto& [name, at] : stage.markers)
            children += R"(,
            {"name": ")" +
                        name + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]}";
        plain("stage_" + stageName(stage.sid) + ".csb",
              R"({"node": {"children": [{"kind": "Panel", "name": "Panel_1", "size": [640, 1136], "children": [)" +
                  children + "]}]}}");
    }

    template <class Guide>
    static Guide* guideOf(Stage* stage)
    {
        for (engine::Node* child : stage->getChildren()) {
            if (auto* guide = dynamic_cast<Guide*>(child))
                return guide;
        }
        return nullptr;
    }

    // The overlays on the stage, bottom first.
    static std::vector<GuideUI*> overlaysOf(Stage* stage)
    {
        std::vector<GuideUI*> overlays;
        for (engine::Node* child : stage->getChildren()) {
            if (auto* overlay = dynamic_cast<GuideUI*>(child))
                overlays.push_back(overlay);
        }
        return overlays;
    }

    // "<node>: <text>" of the text the tutorial shows, or "" when none is showing.
    static std::string shown(StageGuide* guide)
    {
        engine::Text* text = guide->getCurText();
        if (!text || text->getOpacity() < 255)
            return "";
        return text->getName() + ": " + text->getString();
    }

    static std::string overlayText(GuideUI* overlay)
    {
        auto* text = dynamic_cast<engine::Text*>(UIHelper::getChild(overlay, "GuideText"));
        return text ? text->getString() : "";
    }

    // Taps the centre of the overlay's hole.
    static void tapHole(GuideUI* overlay)
    {
        engine::Node* mask = UIHelper::getChild(overlay, "Mask");
        ASSERT_NE(mask, nullptr);
        test::TouchDriver::tap(mask->getParent()->convertToWorldSpace(mask->getPosition()));
    }

    static void tapAt(const engine::Vec2& at) { test::TouchDriver::tap(at); }

    static engine::Node* panelOf(Stage* stage) { return UIHelper::getChild(stage, "GuidePanel"); }

    static engine::Text* tipsOf(Stage* stage)
    {
        return dynamic_cast<engine::Text*>(UIHelper::getChild(UIHelper::getChild(stage, "GuideParent"), "tipsText"));
    }

    // Whether a block of the region bobs (its sprite is away from home or moving).
    static bool bobbing(Stage* stage, const std::string& id)
    {
        return stage->getBlockObj(id)->getObj().node->getNumberOfRunningActions() > 0 &&
               stage->getBlockObj(id)->getObj().node->getLocalZOrder() == 10;
    }
};

} // namespace tutorialtest
