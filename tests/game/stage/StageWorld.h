/*
 * Turns short descriptions of stages into the tables, layouts and pictures that the game loads,
 * then plays the stage through the director and simulated touches. SetUp writes what the stages
 * share; a test calls writeStages next and play after that, because the stage is built from those
 * files. From then on taps and advanced time change the stage, and the remaining helpers read
 * colours, sounds, animations and particle bursts. Names tie the pieces together: a block's id has
 * to be the same in the object table, the layout and the lookups.
 */
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/texture/SpriteFrameCache.h"
#include "game/data/StageMgr.h"
#include "game/stage/BlockObj.h"
#include "game/stage/GameUI.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"
#include "tests/game/stage/ResFiles.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace stagetest {

// One block of a test stage: a 40 x 40 picture ("sq.png" opaque, "tri.png" opaque only above
// its rising diagonal) at a design position.
struct BlockDef {
    BlockDef(std::string id_, std::string colour_, std::vector<std::string> adjacents_, float x_, float y_)
        : id(std::move(id_)), colour(std::move(colour_)), adjacents(std::move(adjacents_)), x(x_), y(y_)
    {
    }
    // The setters return the same object so that they can be chained inside a block list. The
    // reference may point to a temporary, which lasts only until the full expression ends; the
    // list takes its copy before that.
    BlockDef& inPart(int p)
    {
        part = p;
        return *this;
    }
    BlockDef& marked()
    {
        exchg = true;
        return *this;
    }
    BlockDef& pic(std::string name)
    {
        picture = std::move(name);
        return *this;
    }
    BlockDef& slot(std::string name)
    {
        puzzleSlot = std::move(name);
        return *this;
    }

    // Written to the ID and NameInCsb columns and as the sprite's node name. It goes into CSV and
    // JSON unescaped, so it must hold no comma, quote or line break.
    std::string id;
    std::string colour;
    // Ids of the neighbours, written for this block only. Nothing adds the reverse link, so a
    // mutual pair needs an entry on both blocks.
    std::vector<std::string> adjacents;
    float x = 0;
    float y = 0;
    int part = 1;
    bool exchg = false;
    // Has to name a frame of the atlas that SetUp describes in blocks.plist.
    std::string picture = "sq.png";
    // Name of the marker in StageDef::markers that the piece belongs to; empty for an ordinary
    // block.
    std::string puzzleSlot;
};

// One row of the stage table together with its blocks. The constructor takes the usual values;
// forks, successors, puzzle flag, markers and left-out sprites are set as fields before
// writeStages.
struct StageDef {
    StageDef(int sid_, int steps_, int parts_, std::vector<BlockDef> blocks_)
        : sid(sid_), steps(steps_), parts(parts_), blocks(std::move(blocks_))
    {
    }

    // Also serves as the Stage column and as the number in the file names, so two stages of one
    // list must not share it.
    int sid = 1;
    int steps = 5;
    int parts = 1;
    std::vector<BlockDef> blocks;
    // Sids of the successors. The table has room for three, and further entries are not written.
    std::vector<int> next;
    bool forks = false;
    bool storyEnd = false;
    bool puzzle = false;
    // Layout nodes other than the blocks: name and position.
    std::vector<std::pair<std::string, engine::Vec2>> markers;
    // Rows whose sprite the layout leaves out.
    std::vector<std::string> missingSprites;
};

// Primaries red, blue and yellow mix into purple, green and orange; cyan is a primary that mixes
// with nothing; white and grey are plain.
inline std::string colourTable()
{
    // A mixed colour names its two parts in Member1 and Member2, as purple does with red and blue.
    // The PrimaryColor columns give the far end of a primary's pulse: red moves between 250 and
    // 120 in its red channel. Every MoveUpSound has to be listed in soundIds as well, or it gets
    // no row in the sound table.
    return csv({"ID,BlockColor,ColorR,ColorG,ColorB,IsPrimary,Member1,Member2,PrimaryColorR,PrimaryColorG,"
                "PrimaryColorB,MoveUpSound",
                "red,1,250,0,0,1,,,120,0,0,SND_UP_RED", "blue,2,0,0,250,1,,,0,0,120,SND_UP_BLUE",
                "yellow,3,250,250,0,1,,,120,120,0,SND_UP_YELLOW", "purple,4,128,0,128,0,red,blue,0,0,0,SND_UP_PURPLE",
                "green,5,0,200,0,0,blue,yellow,0,0,0,SND_UP_GREEN",
                "orange,6,250,128,0,0,yellow,red,0,0,0,SND_UP_ORANGE", "white,7,255,255,255,0,,,0,0,0,SND_UP_WHITE",
                "grey,8,128,128,128,0,,,0,0,0,SND_UP_GREY", "cyan,9,0,250,250,1,,,0,120,120,SND_UP_CYAN"});
}

// The list is built once and shared. SetUp makes a table row and a file for each entry, so a new
// colour needs its lift sound added here.
inline const std::vector<std::string>& soundIds()
{
    static const std::vector<std::string> ids = {"TID_SOUND_BLOCK_DOWN",
                                                 "TID_SOUND_BLOCK_INVALID",
                                                 "TID_SOUND_COLOR_DYE",
                                                 "TID_SOUND_GAME_PROP",
                                                 "TID_SOUND_GAME_SUCCESS",
                                                 "TID_SOUND_GAME_FAIL",
                                                 "TID_SOUND_GAME_BGM",
                                                 "TID_SOUND_CLICK",
                                                 "SND_UP_RED",
                                                 "SND_UP_BLUE",
                                                 "SND_UP_YELLOW",
                                                 "SND_UP_PURPLE",
                                                 "SND_UP_GREEN",
                                                 "SND_UP_ORANGE",
                                                 "SND_UP_WHITE",
                                                 "SND_UP_GREY",
                                                 "SND_UP_CYAN"};
    return ids;
}

// A small resource root with everything a stage reads, and the stage driven through the
// director and the engine's input.
class StageWorld : protected ResFiles, public test::AppHarnessTest {
protected:
    // ResFiles is the first base, so its directory exists before the harness constructor receives
    // the root. With the bases swapped, root() would read a member that is not yet constructed.
    StageWorld() : test::AppHarnessTest(ResFiles::root()) {}

    void SetUp() override
    {
        // Has to come before the sprite frames are loaded below, since that load finds its file by
        // name through FileSystem.
        useRoot(root());
        encrypted("GameColor.csv", colourTable());
        std::string sounds = "ID,File,Event\r\n";
        for (const std::string& id : soundIds()) {
            // The id is also the file name, and count rebuilds the same path from it. The file
            // holds just four bytes, enough to exist but without any samples.
            sounds += id + ",sfx/" + id + ".wav,\r\n";
            plain("sfx/" + id + ".wav", "RIFF");
        }
        // The extra row is the only one with an Event. It is not in soundIds, so no file is
        // written for it.
        plain("GameSound.csv", sounds + "SND_SHINE,sfx/SND_SHINE.wav,BlockShineEvent\r\n");
        // One picture holds both frames side by side, and the split at x = 40 must agree with the
        // frames in blocks.plist. In the right half, pixel (70, 10) is opaque because 30 > 10, and
        // (50, 30) is transparent because 10 is not above 30.
        png("blocks.png", 80, 40, [](int x, int y) -> uint8_t {
            if (x < 40)
                return 255;
            // The triangle frame: opaque where its x (from the left) exceeds its y (from the top).
            return x - 40 > y ? 255 : 0;
        });
        png("game_bg.png", 64, 32, [](int, int) -> uint8_t { return 255; });
        plain("blocks.plist", R"({"texture": "blocks.png", "frames": {
            "sq.png": {"x": 0, "y": 0, "w": 40, "h": 40},
            "tri.png": {"x": 40, "y": 0, "w": 40, "h": 40}}})");
        plain("game_effect.csb", R"({"node": {"children": [
            {"kind": "Sprite", "name": "BgMountain", "picture": "sq.png", "position": [320, 100]},
            {"kind": "Button", "name": "ColorBT", "normal": "sq.png", "position": [600, 1080], "size": [40, 40]}]}})");
        // The layouts name frames and not picture files, so the atlas is loaded before any stage
        // is built.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("blocks.plist");
        // Starts the test with an empty log, so that soundsPlayed reports nothing from before it.
        engine::AudioEngine::getInstance().clearCalls();
    }

    static std::string stageName(int sid)
    {
        // Sid 7 gives 01_01_07. The two leading parts are fixed to match the Collection and
        // Chapter of 1 that writeStages puts in each row.
        char name[32];
        std::snprintf(name, sizeof name, "01_01_%02d", sid);
        return name;
    }

    // Writes the object table and layout of each stage and then one stage table for all of them.
    // The table is made from this list alone, so one call should name every stage the test needs.
    void writeStages(const std::vector<StageDef>& stages)
    {
        std::string table =
            "Sid,Collection,Chapter,Stage,SpecifiedStep,Parts,HavePuzzle,LastStage,IsForks,IsStoryEnd,ResGroup,Next1,"
            "Next2,Next3\r\n";
        for (const StageDef& stage : stages) {
            // The cells have to follow the header's order. StageDef(1, 5, 1, ...) with nothing
            // else set gives 1,1,1,1,5,1,0,0,0,0,grp,,, where LastStage is a constant 0.
            table += std::to_string(stage.sid) + ",1,1," + std::to_string(stage.sid) + "," +
                     std::to_string(stage.steps) + "," + std::to_string(stage.parts) + "," +
                     (stage.puzzle ? "1" : "0") + ",0," + (stage.forks ? "1" : "0") + "," +
                     (stage.storyEnd ? "1" : "0") + ",grp";
            // Three cells are written whatever the length of next, so that each row fits the
            // header: {2} gives ",2,,".
            for (std::size_t i = 0; i < 3; ++i)
                table += "," + (i < stage.next.size() ? std::to_string(stage.next[i]) : std::string());
            table += "\r\n";
            writeObjects(stage);
            writeLayout(stage);
        }
        encrypted("Stage01.csv", table);
    }

    void writeObjects(const StageDef& stage)
    {
        // The number of Adjacent columns follows the block with the most neighbours, plus one, so
        // even that row ends its list with an empty cell. If a lists b and b lists nothing, there
        // are two columns, and the white rows read a,a,white,b,,0,1, and b,b,white,,,0,1, with the
        // last cell empty.
        std::size_t longest = 0;
        for (const BlockDef& block : stage.blocks)
            longest = std::max(longest, block.adjacents.size());
        std::string text = "ID,NameInCsb,ColorID";
        for (std::size_t i = 1; i <= longest + 1; ++i)
            text += ",Adjacent" + std::to_string(i);
        text += ",IsExchg,InPart,PuzzleName\r\n";
        for (const BlockDef& block : stage.blocks) {
            text += block.id + "," + block.id + "," + block.colour;
            for (std::size_t i = 0; i <= longest; ++i)
                text += "," + (i < block.adjacents.size() ? block.adjacents[i] : std::string());
            // The std::string makes this a concatenation; two character pointers cannot be added.
            text += std::string(",") + (block.exchg ? "1" : "0") + "," + std::to_string(block.part) + "," +
                    block.puzzleSlot + "\r\n";
        }
        encrypted("StageObj_" + stageName(stage.sid) + ".csv", text);
    }

    void writeLayout(const StageDef& stage)
    {
        std::string children;
        for (const BlockDef& block : stage.blocks) {
            // The block stays in the object table and is left out of the layout only, which gives
            // the stage a row without a sprite.
            if (std::find(stage.missingSprites.begin(), stage.missingSprites.end(), block.id) !=
                stage.missingSprites.end())
                continue;
            children += std::string(children.empty() ? "" : ",") + R"({"kind": "Sprite", "name": ")" + block.id +
                        R"(", "picture": ")" + block.picture + R"(", "position": [)" + std::to_string(block.x) + ", " +
                        std::to_string(block.y) + "]}";
        }
        // Markers carry no kind, unlike the sprites. They share the list with the blocks, so the
        // comma again depends on whether anything was written before.
        for (const auto& [name, at] : stage.markers) {
            children += std::string(children.empty() ? "" : ",") + R"({"name": ")" + name + R"(", "position": [)" +
                        std::to_string(at.x) + ", " + std::to_string(at.y) + "]}";
        }
        plain("stage_" + stageName(stage.sid) + ".csb",
              R"({"node": {"children": [{"kind": "Panel", "name": "Panel_1", "size": [640, 1136], "children": [)" +
                  children + "]}]}}");
    }

    // Builds the stage of that Sid as the running scene and lets its touch come on.
    Stage1* play(int sid, double settle = 0.6)
    {
        // The config is looked up by Sid, so writeStages must have run. A settle of 0 shows the
        // stage from its start, and a longer one skips past its opening actions.
        runScene(StageMgr::createScene(StageMgr::getInstance()->getCFG(sid)));
        advance(settle);
        return runningStage();
    }

    static Stage1* runningStage()
    {
        // Only direct children of the scene are searched. Null means there is no running scene or
        // no Stage1 in it.
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!scene)
            return nullptr;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* stage = dynamic_cast<Stage1*>(child))
                return stage;
        }
        return nullptr;
    }

    // Taps the world point at the given offset (in the block's own points) from its centre: down
    // in one frame, up in the next.
    void tapBlock(Stage* stage, const std::string& id, engine::Vec2 offset = engine::Vec2::ZERO)
    {
        BlockObj* block = stage->getBlockObj(id);
        // A failed ASSERT leaves only this function; the test itself goes on. It also requires the
        // function to return void.
        ASSERT_NE(block, nullptr) << id;
        engine::Sprite* sprite = block->getObj().node;
        const engine::Size size = sprite->getContentSize();
        // On a 40 x 40 sprite an offset of (15, -15) becomes the local point (35, 5). The
        // conversion to world space uses the sprite's present transform, so the tap follows a
        // block that is lifted or turned.
        const engine::Vec2 local(size.width / 2 + offset.x, size.height / 2 + offset.y);
        test::TouchDriver::tap(sprite->convertToWorldSpace(local));
    }

    // One move: lift a, wait for the touch, drop on b.
    void move(Stage* stage, const std::string& a, const std::string& b)
    {
        // No time passes after the second tap, so a caller that wants to see the result of the
        // drop has to advance first.
        tapBlock(stage, a);
        advance(0.4);
        tapBlock(stage, b);
    }

    static std::string colourOf(Stage* stage, const std::string& id)
    {
        // The id must belong to a block of the stage, since the result of the lookup is used
        // directly.
        return stage->getBlockObj(id)->getObj().ColorID;
    }

    // Paths of the sounds started since the last call, in order.
    static std::vector<std::string> soundsPlayed()
    {
        // Reading empties the log, including the entries that are not plays. Tests also call this
        // and drop the result, to count only what follows.
        std::vector<std::string> paths;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance().calls()) {
            if (call.op == "play")
                paths.push_back(call.path);
        }
        engine::AudioEngine::getInstance().clearCalls();
        return paths;
    }

    static int count(const std::vector<std::string>& sounds, const std::string& id)
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "sfx/" + id + ".wav"));
    }

    // A display with a step text, a fill button (a plain node, so it takes no touches), its
    // animations and long-lived bursts, for tests that read what the stage asks of the display.
    void writeHud() const
    {
        // The three animations cover separate frame ranges, which is how lastPlayed tells them
        // apart. Write these files before play, so that they are there when the stage is built.
        plain("game_ui.csb", R"({"node": {"children": [
            {"kind": "Panel", "name": "StepPanel", "position": [220, 1000], "size": [200, 100], "children": [
                {"kind": "Text", "name": "StepText", "text": "", "position": [100, 50]}]},
            {"name": "FillBT", "position": [100, 60]}]},
          "timeline": {"duration": 80,
            "animations": [{"name": "In", "start": 0, "end": 10}, {"name": "FillOut", "start": 20, "end": 30},
                           {"name": "DyeingOut", "start": 40, "end": 50}]}})");
        for (const char* burst : {"particle_step.plist", "vnk_fill1.plist", "vnk_fill2.plist"})
            plain(burst, R"({"duration": 60, "life": 1, "maxParticles": 4})");
    }

    // Whether the named animation is the one the display's timeline played last.
    static bool lastPlayed(Stage* stage, const std::string& animation)
    {
        // The timeline is asked for its current start and end frame, so two animations with the
        // same range could not be told apart. Without a timeline the answer is false.
        engine::ActionTimeline* timeline = stage->getGameUI()->getTimeline();
        if (!timeline)
            return false;
        const engine::AnimationInfo info = timeline->getAnimationInfo(animation);
        return info.name == animation && timeline->getStartFrame() == info.startIndex &&
               timeline->getEndFrame() == info.endIndex;
    }

    // The burst made from the file among the node's children.
    static engine::ParticleSystem* burstIn(engine::Node* node, const std::string& file)
    {
        // Looks at direct children only and returns the first match. It relies on the burst's node
        // being named after its file.
        for (engine::Node* child : node->getChildren()) {
            if (auto* particle = dynamic_cast<engine::ParticleSystem*>(child); particle && child->getName() == file)
                return particle;
        }
        return nullptr;
    }
};

} // namespace stagetest
