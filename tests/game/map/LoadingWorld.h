#pragma once

#include "engine/platform/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/texture/TextureCache.h"
#include "game/map/LoadingUI.h"
#include "tests/game/stage/StageWorld.h"
#include "tests/support/Play.h"

#include <string>
#include <vector>

namespace maptest {

// The loading screen over the stage fixture's resource root, with the screen's layouts, its
// texts and sounds, and a texture table whose groups are small pictures.
class LoadingWorld : public stagetest::StageWorld {
protected:
    // Every group the loading screen can ask for, and the stages' own group "grp".
    static const std::vector<std::string>& groups()
    {
        static const std::vector<std::string> all = {
            "purchase", "set",        "stage",      "select_bg_01", "select_bg_02", "game",       "game_bg",
            "grp",      "collection", "picture_01", "picture_02",   "picture_03",   "picture_04", "picture_05"};
        return all;
    }

    void SetUp() override
    {
        StageWorld::SetUp();
        std::string sounds = "ID,File,Event\r\n";
        std::vector<std::string> ids = stagetest::soundIds();
        ids.insert(ids.end(), {"TID_SOUND_LOADING", "TID_SOUND_SCENE_CHANGE"});
        for (const std::string& id : ids) {
            sounds += id + ",sfx/" + id + ".wav,\r\n";
            plain("sfx/" + id + ".wav", "RIFF");
        }
        plain("GameSound.csv", sounds);

        std::vector<std::string> texts = {"TID,CN,EN,KO,JP"};
        for (int i = 1; i <= 7; ++i)
            texts.push_back("FAIL_TIPS_" + std::to_string(i) + ",,tip " + std::to_string(i) + ",,");
        std::string table;
        for (const std::string& line : texts)
            table += line + "\r\n";
        encrypted("Texts.csv", table);

        // Background frames of two widths, so the fill-the-width scale tells them apart.
        png("loding.png", 120, 10, [](int, int) -> uint8_t { return 255; });
        plain("loding.plist", R"({"texture": "loding.png", "frames": {
            "loding_bg_1.png": {"x": 0, "y": 0, "w": 40, "h": 10},
            "loding_bg_2.png": {"x": 40, "y": 0, "w": 80, "h": 10}}})");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("loding.plist");
        plain("loading_ui.csb", R"({"node": {"children": [
            {"kind": "Sprite", "name": "LodingBg", "picture": "loding_bg_1.png", "position": [320, 0]},
            {"kind": "Text", "name": "TipsText", "text": "", "position": [320, 200]},
            {"name": "ActionNode", "position": [320, 600]}]}})");
        plain("loading_ui_node.csb", R"({"timeline": {"duration": 30,
            "animations": [{"name": "Run", "start": 0, "end": 30}]}})");

        std::string textures = "ID,Type,Format\r\n";
        for (const std::string& group : groups()) {
            textures += group + (group == "grp" ? ",plist," : ",png,") + "\r\n";
            png(group + ".png", 2, 2, [](int, int) -> uint8_t { return 255; });
        }
        plain("textures.csv", textures);
        // The stages' own group brings back the block frames the loading screen dropped.
        plain("grp.plist", R"({"texture": "blocks.png", "frames": {
            "sq.png": {"x": 0, "y": 0, "w": 40, "h": 40},
            "tri.png": {"x": 40, "y": 0, "w": 40, "h": 40}}})");

        // Stages 7 to 9 win the pictures of the book's tests.
        std::vector<stagetest::StageDef> stages;
        for (int sid = 1; sid <= 9; ++sid)
            stages.emplace_back(sid, 5, 1,
                                std::vector<stagetest::BlockDef>{stagetest::BlockDef("a", "red", {}, 100, 300)});
        writeStages(stages);
    }

    // The screen of a loading scene just run (it entered on that frame).
    LoadingUI* enter(int kind, int stageId, bool fromStart)
    {
        engine::Scene* scene = LoadingUI::createScene(kind, stageId, fromStart);
        runScene(scene);
        return dynamic_cast<LoadingUI*>(scene->getChildren().at(0));
    }

    // One frame with every picture already requested decoded first, so loads complete on the
    // frame after they start.
    void decodedTick()
    {
        engine::TextureCache::getInstance().waitUntilDecoded();
        tick();
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            decodedTick();
    }

    static bool cached(const std::string& group)
    {
        return engine::TextureCache::getInstance().getTextureForKey(group + ".png") != nullptr;
    }

    // Frames from entering: the load 1.5 s in, the minimum time 1 s after it.
    static constexpr int LOAD_FRAME = 90;
    static constexpr int MIN_TIME_FRAME = LOAD_FRAME + 60;
};

} // namespace maptest
