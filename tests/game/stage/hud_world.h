/*
 * Writes a small game pack in SetUp (layouts, timelines, bursts, texts, sounds and stages) so that
 * a test can play stage 5 with a working display on it. playHud comes first: it unlocks the props,
 * plays the stage and keeps its display in m_ui, which the lookup, press and timeline helpers then
 * read. A press sends a tap to a button found by name, frames runs the game on, and played and
 * prop report what came of it.
 */
#pragma once

#include "engine/layout/ActionTimeline.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/stage/GameUI.h"
#include "game/stage/TipsMgr.h"
#include "tests/game/stage/StageWorld.h"

#include <string>
#include <vector>

namespace hudtest {

// The stage fixture with the display's layouts, bursts, texts and sounds. Stage 5 has 10 steps
// and two blocks; the prop buttons sit in the scroll view at the bottom.
class HudWorld : public stagetest::StageWorld {
protected:
    static constexpr int SID = 5;
    static constexpr int STEPS = 10;
    // Stages of 3 and of 7 steps.
    static constexpr int SHORT_SID = 6;
    static constexpr int ODD_SID = 8;

    void SetUp() override
    {
        StageWorld::SetUp();
        std::string sounds = "ID,File,Event\r\n";
        std::vector<std::string> ids = stagetest::soundIds();
        ids.push_back("TID_SOUND_PURCHASE_BGM");
        // Each id gives both a table row and a file at the path in that row, so the two cannot
        // drift apart. The Event column stays empty.
        for (const std::string& id : ids) {
            sounds += id + ",sfx/" + id + ".wav,\r\n";
            plain("sfx/" + id + ".wav", "RIFF");
        }
        plain("GameSound.csv", sounds);
        // Just the EN column holds text. The rows with %d are format strings: STORY_HP_TEXT takes
        // two numbers, GIFT_TEXT one.
        encrypted("Texts.csv",
                  stagetest::csv({"TID,CN,EN,KO,JP", "TID_NO_HP_TIPS,,No hearts,,", "STORY_HP_TEXT,,%d/%d,,",
                                  "GIFT_TEXT,,x%d,,", "TID_NO_TIPS,,No hint here,,"}));
        // No two named ranges share their start and end frames, so played() can tell them apart:
        // 20-30 is FillOut, 60-70 is HintOut. HudInEvent at frame 5 lies inside In, so playing
        // that range passes it. Keep both true when adding a range.
        plain("game_ui.csb", R"({"node": {"children": [
            {"kind": "Panel", "name": "StepPanel", "position": [220, 1000], "size": [200, 100], "children": [
                {"kind": "Text", "name": "StepText", "text": "", "position": [100, 50]}]},
            {"kind": "Button", "name": "RestartBT", "normal": "sq.png", "position": [480, 1080]},
            {"kind": "Button", "name": "StopBT", "normal": "sq.png", "position": [560, 1080]},
            {"kind": "Button", "name": "PuzzleBT", "normal": "sq.png", "position": [320, 900]},
            {"kind": "ScrollView", "name": "PropScrollView", "position": [0, 0], "size": [640, 120],
             "innerSize": [640, 120], "direction": "horizontal", "scrollBar": true, "children": [
                {"kind": "Button", "name": "FillBT", "normal": "sq.png", "position": [100, 60]},
                {"kind": "Text", "name": "FillText", "text": "", "position": [100, 20]},
                {"kind": "Button", "name": "DyeingBT", "normal": "sq.png", "position": [250, 60]},
                {"kind": "Text", "name": "DyeingText", "text": "", "position": [250, 20]},
                {"kind": "Button", "name": "HintsBT", "normal": "sq.png", "position": [400, 60]},
                {"kind": "Text", "name": "HintsText", "text": "", "position": [400, 20]}]},
            {"name": "HpLostNode", "position": [320, 700], "opacity": 0, "children": [
                {"kind": "LoadingBar", "name": "HPBar", "picture": "sq.png", "percent": 50},
                {"kind": "Text", "name": "HPText", "text": "", "position": [0, -40]}]}]},
          "timeline": {"duration": 80,
            "animations": [{"name": "In", "start": 0, "end": 10}, {"name": "noAction", "start": 10, "end": 11},
                           {"name": "FillOut", "start": 20, "end": 30}, {"name": "DyeingOut", "start": 40, "end": 50},
                           {"name": "HintOut", "start": 60, "end": 70}],
            "events": [{"frame": 5, "name": "HudInEvent"}]}})");
        plain("game_ui_hpdown.csb", R"({"timeline": {"duration": 20,
            "animations": [{"name": "HpDown", "start": 0, "end": 20}]}})");
        // Emitting for 0.1 s with a particle life of 0.2 s, a burst is spent about 0.3 s after it
        // starts.
        for (const char* burst : {"particle_step.plist", "vnk_fill1.plist", "vnk_fill2.plist", "vnk_dyeing1.plist",
                                  "vnk_dyeing2.plist", "VNK2_hpdown.plist", "vnk_puzzle.plist"})
            plain(burst, R"({"duration": 0.1, "life": 0.2, "maxParticles": 4})");
        plain("no_gift_ui.csb",
              R"({"node": {"name": "NoGiftUI", "children": [{"kind": "Text", "name": "GiftText", "text": ""}]}})");
        plain("gift_ui.csb",
              R"({"node": {"name": "GiftUI", "children": [{"kind": "Sprite", "name": "GiftSprite", "picture": "sq.png"},
            {"kind": "Text", "name": "GiftText", "text": ""}]}})");
        // Stages 3, 13 and 23 only give the prop unlocks their own save keys.
        std::vector<stagetest::StageDef> stages;
        // SHORT_SID gets 3 steps and the other four stages get 7.
        for (const int sid : {3, 13, 23, SHORT_SID, ODD_SID})
            stages.emplace_back(sid, sid == SHORT_SID ? 3 : 7, 1,
                                std::vector<stagetest::BlockDef>{stagetest::BlockDef("a", "red", {}, 100, 300)});
        // Neither block lists a neighbour, so each is a region of its own, and the two colours
        // keep the stage from starting out as one colour.
        stages.emplace_back(SID, STEPS, 1,
                            std::vector<stagetest::BlockDef>{stagetest::BlockDef("a", "red", {}, 100, 300),
                                                             stagetest::BlockDef("b", "blue", {}, 300, 300)});
        writeStages(stages);
        // The ids must match the two blocks of stage 5 above.
        plain("tips_" + stageName(SID), R"([{"dyerID": "a", "dyedID": "b"}])");
    }

    // The three props unlocked (hints at stage 3, dye at stage 13 won, fill at stage 23).
    static void unlockProps()
    {
        DynamicData* progress = DynamicData::getInstance();
        progress->setStageUnlock(3);
        progress->stageComplete(13);
        progress->setStageUnlock(23);
    }

    // Stage 5 with its props unlocked, its display in and its touch on.
    Stage1* playHud()
    {
        // Progress is written before the stage is built, so the display comes up with the props
        // already unlocked.
        unlockProps();
        Stage1* stage = play(SID, 1.6);
        // A failed play leaves m_ui null and returns null. Check the result before using the
        // helpers, since played() dereferences m_ui.
        m_ui = stage ? stage->getGameUI() : nullptr;
        return stage;
    }

    engine::Node* node(const std::string& name) const { return UIHelper::getChild(m_ui, name); }
    // Null stands for two cases, no node of that name or a node of another kind, because
    // dynamic_cast passes a null through.
    engine::Text* text(const std::string& name) const { return dynamic_cast<engine::Text*>(node(name)); }
    engine::LoadingBar* hpBar() const { return dynamic_cast<engine::LoadingBar*>(node("HPBar")); }

    void press(const std::string& name)
    {
        // The assertion returns from press alone, so after a missing button the calling test still
        // runs on.
        engine::Node* button = node(name);
        ASSERT_NE(button, nullptr) << name;
        test::TouchDriver::tapNode(button);
    }

    // Ticks that leave the frame count exact.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            tick();
    }

    // The range the layout timeline last played, as "start-end", with "+" while it plays.
    std::string played() const
    {
        // While FillOut runs this gives "20-30+", and "20-30" once it has stopped.
        engine::ActionTimeline* timeline = m_ui->getTimeline();
        return std::to_string(timeline->getStartFrame()) + "-" + std::to_string(timeline->getEndFrame()) +
               (timeline->isPlaying() ? "+" : "");
    }

    static int prop(const char* key) { return DataMgr::getInstance()->getProp(key); }

    static engine::Node* overlay(engine::Node* parent, const std::string& name)
    {
        // Looks at direct children alone, and the first match in child order wins.
        for (engine::Node* child : parent->getChildren()) {
            if (child->getName() == name)
                return child;
        }
        return nullptr;
    }

    // A plain pointer that keeps nothing alive. A stage built again has another display, so it
    // must be set anew.
    GameUI* m_ui = nullptr;
};

} // namespace hudtest
