/*
 * Runs the solver inside a real stage and checks what it leaves behind. SolverStage switches the
 * solver on before the stage is initialised; solverScene wraps it in a scene, and once that runs,
 * the tests read the hint and step count files from the writable path or wait for the change to
 * stage 51. The last test uses no scene: it plays random moves by the stage's own rules and
 * compares every block with the solver's replay.
 */
#include "engine/platform/FileSystem.h"
#include "game/stage/StageAlgorithm.h"
#include "tests/game/stage/StageWorld.h"

#include <json/json.h>

#include <cstdio>
#include <fstream>
#include <random>

using namespace stagetest;

namespace {

// A stage built with the solver on, as a developer build makes it.
class SolverStage : public Stage1 {
public:
    // The constructor sets the solver flag before init runs, so init already sees it. A failed
    // init deletes the stage and gives null; otherwise the stage is autoreleased and the caller
    // does not own it.
    static SolverStage* create(const StageCfg& cfg)
    {
        auto* stage = new SolverStage();
        if (!stage->init(cfg)) {
            delete stage;
            return nullptr;
        }
        stage->autorelease();
        return stage;
    }

    // One move by the stage's own rules: lifter's region dropped on target.
    bool playMove(BlockObj* lifter, BlockObj* target)
    {
        // Selecting the block directly skips the tap and its hit test, so only the rules of the
        // drop itself are exercised.
        m_selectedObj = lifter;
        return doTouchBlock(target);
    }

protected:
    SolverStage() { m_isAlgorithm = true; }
};

// a - b - c - d: white, grey, white, grey; solved by a>b, a>d.
std::vector<BlockDef> lineBlocks()
{
    // a>b turns b white and joins a, b and c; a>d then dyes the last grey block. That makes two
    // moves, the "2" expected in the step table.
    return {BlockDef("a", "white", {"b"}, 100, 300), BlockDef("b", "grey", {"a", "c"}, 160, 300),
            BlockDef("c", "white", {"b", "d"}, 220, 300), BlockDef("d", "grey", {"c"}, 280, 300)};
}

class SolverStageTest : public StageWorld {
protected:
    // The row for sid must have been written with writeStages first, because the stage is built
    // from it.
    engine::Scene* solverScene(int sid)
    {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(SolverStage::create(StageMgr::getInstance()->getCFG(sid)));
        return scene;
    }

    std::string written(const std::string& name) const
    {
        return engine::FileSystem::getInstance().getStringFromFile(writablePath() + name);
    }

    Json::Value writtenJson(const std::string& name) const
    {
        Json::Value value;
        EncryptUtil::parseJson(written(name), value);
        return value;
    }
};

} // namespace

TEST_F(SolverStageTest, EnteringWritesHintAndStepCount)
{
    struct Case {
        const char* name;
        const char* before; // "stepAlgorithm.json" before the run; nullptr: no file
        // JsonCpp lists member names in sorted order, so 01 comes before 09 here although the file
        // of OtherStagesKept has them the other way round.
        Json::Value::Members keys;
    };
    const std::vector<Case> cases = {
        {"NoTable", nullptr, {"stage_01_01_01"}},
        {"EmptyTable", "", {"stage_01_01_01"}},
        {"OtherStagesKept", R"({"stage_01_01_09": "4", "stage_01_01_01": "7"})", {"stage_01_01_01", "stage_01_01_09"}},
        {"NotAnObject", "[1, 2]", {"stage_01_01_01"}},
    };
    writeStages({StageDef(1, 5, 1, lineBlocks())});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string table = writablePath() + "stepAlgorithm.json";
        // Clears the table left by the previous case. A null before then means no file at all,
        // while "" creates an empty one.
        std::remove(table.c_str());
        if (c.before)
            std::ofstream(table) << c.before;
        if (engine::Director::getInstance().getRunningScene())
            engine::Director::getInstance().replaceScene(solverScene(1));
        else
            runScene(solverScene(1));
        tick();

        const Json::Value steps = writtenJson("stepAlgorithm.json");
        ASSERT_TRUE(steps.isObject());
        EXPECT_EQ(steps.getMemberNames(), c.keys);
        // Written as text, not as a number.
        EXPECT_TRUE(steps["stage_01_01_01"].isString());
        EXPECT_EQ(steps["stage_01_01_01"].asString(), "2");
        // Holds only for OtherStagesKept: the solved stage's "7" becomes "2" and the other entry
        // keeps its "4".
        if (steps.isMember("stage_01_01_09")) {
            EXPECT_EQ(steps["stage_01_01_09"].asString(), "4");
        }

        const Json::Value tips = writtenJson("tips_01_01_01");
        ASSERT_TRUE(tips.isArray());
        // The size is asserted first so that both moves exist before they are read; their order is
        // the order of play.
        ASSERT_EQ(tips.size(), 2u);
        EXPECT_EQ(tips[0]["dyerID"].asString(), "a");
        EXPECT_EQ(tips[0]["dyedID"].asString(), "b");
        EXPECT_EQ(tips[1]["dyerID"].asString(), "a");
        EXPECT_EQ(tips[1]["dyedID"].asString(), "d");
    }
}

TEST_F(SolverStageTest, NoSolutionWritesNothing)
{
    writeStages({StageDef(1, 5, 1, {BlockDef("a", "grey", {"b"}, 100, 300), BlockDef("b", "grey", {"a"}, 160, 300)})});
    runScene(solverScene(1));
    EXPECT_FALSE(engine::FileSystem::getInstance().isFileExist(writablePath() + "stepAlgorithm.json"));
    EXPECT_FALSE(engine::FileSystem::getInstance().isFileExist(writablePath() + "tips_01_01_01"));
}

struct HandOver {
    const char* name;
    int solved;
    std::vector<int> next27;
    bool storyEnd28;
    bool handsOver;
};

// GoogleTest finds this by the type's namespace and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const HandOver& c, std::ostream* out)
{
    *out << c.name;
}

class SolverHandOverTest : public SolverStageTest, public ::testing::WithParamInterface<HandOver> {};

// The solver hands over to stage 51 two seconds after it ran, when the row after the solved
// stage leads on (stage 26 counts as 27, so it looks at row 28); stage 51 is played normally.
TEST_P(SolverHandOverTest, ToStage51)
{
    const HandOver& c = GetParam();
    std::vector<StageDef> rows;
    for (int sid : {25, 26, 27, 28, 51}) {
        StageDef stage(sid, 5, 1, lineBlocks());
        // Row 26 always leads on, which is what stage 25 looks at. Row 28 never gets a next stage,
        // so only its story ending can make it lead on; changing the links of row 27 must make no
        // difference to stage 26.
        if (sid == 26)
            stage.next = {27};
        if (sid == 27)
            stage.next = c.next27;
        stage.storyEnd = sid == 28 && c.storyEnd28;
        rows.push_back(stage);
    }
    writeStages(rows);

    runScene(solverScene(c.solved));
    // 1.95 s and then 0.1 s more bracket the two-second delay: the solver stage must still run at
    // the first check and may be gone at the second, so the running stage is fetched anew.
    advance(1.95);
    ASSERT_NE(runningStage(), nullptr);
    EXPECT_TRUE(runningStage()->isAlgorithm());
    advance(0.1);
    ASSERT_NE(runningStage(), nullptr);
    if (c.handsOver) {
        EXPECT_EQ(runningStage()->getCfg().Sid, 51);
        EXPECT_FALSE(runningStage()->isAlgorithm());
    } else {
        // Stage 26 took the Sid 27 in its own copy of the row.
        EXPECT_EQ(runningStage()->getCfg().Sid, 27);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SolverHandOverTest,
                         ::testing::Values(HandOver{"Stage26LooksPastRow27", 26, {28}, false, false},
                                           HandOver{"Stage26SeesTheEndingOfRow28", 26, {}, true, true},
                                           HandOver{"Stage25SeesRow26", 25, {}, false, true}),
                         [](const ::testing::TestParamInfo<HandOver>& info) { return std::string(info.param.name); });

// The solver's moves are the stage's own: mixing, swaps, marks that spread or clear, links
// listed on one side only and ids that name no block.
TEST_F(SolverStageTest, MovesMatchTheStage)
{
    // h lists g but g does not list h, and "zz" names no block. The marks sit on b, e and h, each
    // beside blocks of other colours.
    const std::vector<BlockDef> blocks = {
        BlockDef("a", "red", {"b", "e"}, 100, 300),
        BlockDef("b", "blue", {"a", "c"}, 160, 300).marked(),
        BlockDef("c", "yellow", {"b", "d", "zz"}, 220, 300),
        BlockDef("d", "white", {"c", "h"}, 280, 300),
        BlockDef("e", "red", {"a", "f"}, 100, 360).marked(),
        BlockDef("f", "grey", {"e", "g"}, 160, 360),
        BlockDef("g", "blue", {"f"}, 220, 360),
        BlockDef("h", "yellow", {"d", "g"}, 280, 360).marked(),
    };
    writeStages({StageDef(1, 5, 1, blocks)});
    // A fixed seed and a plain remainder give the same moves on every run and platform.
    std::mt19937 pick(5);
    std::size_t total = 0;
    // Pictures soon turn one colour; each round starts from a fresh build.
    for (int round = 0; round < 6; ++round) {
        SolverStage* stage = SolverStage::create(StageMgr::getInstance()->getCFG(1));
        ASSERT_NE(stage, nullptr);
        // Copied before the first move, since the stage changes its blocks as it plays. The order
        // is that of getObjs, so index b means the same block on both sides.
        std::vector<BlockObj::Obj> start;
        for (BlockObj* block : stage->getObjs())
            start.push_back(block->getObj());
        const StageAlgorithm solver(start, StageMgr::getInstance()->getCFG(1));
        std::vector<DyeParts> played;
        for (int attempt = 0; attempt < 30; ++attempt) {
            BlockObj* lifter = stage->getObjs()[pick() % blocks.size()];
            BlockObj* target = stage->getObjs()[pick() % blocks.size()];
            // Blocks of equal colour are skipped, which also rules out dropping a block on itself.
            if (lifter->getObj().ColorID == target->getObj().ColorID)
                continue;
            ASSERT_TRUE(stage->playMove(lifter, target));
            played.push_back({lifter->getObj().ID, target->getObj().ID});
            // The replay starts from the first position each time, so every check covers the whole
            // list of moves so far.
            const StageAlgorithm::Position position = solver.play(played);
            for (std::size_t b = 0; b < blocks.size(); ++b) {
                SCOPED_TRACE("round " + std::to_string(round) + ", move " + std::to_string(played.size()) + ", block " +
                             blocks[b].id);
                EXPECT_EQ(position.colours[b], stage->getObjs()[b]->getObj().ColorID);
                EXPECT_EQ(position.marks[b], stage->getObjs()[b]->getObj().IsExchg);
            }
        }
        total += played.size();
    }
    // At most 6 x 30 = 180 moves are possible; the lower limit makes sure the skipped pairs have
    // not left the comparison nearly empty.
    EXPECT_GE(total, 40u);
}
