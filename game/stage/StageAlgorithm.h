#pragma once

#include "game/data/StageCfg.h"
#include "game/stage/BlockObj.h"
#include "game/stage/TipsMgr.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The stage solver: a depth-first search for a short sequence of moves that makes a stage's
// picture one colour, played by the stage's own move rules (mixing, exchange marks and their
// spreading, the win and the per-part loss). Only the first block of each colour is lifted,
// each region of another colour is tried once, and a ranking keeps the best-rated moves of a
// state; the first solution found bounds the depth, and only a strictly shorter one replaces it.
// A stage of several parts is solved part by part for every colour that all parts can reach.
//
// The search runs on copies of the blocks' records alone (colour, marks, resolved adjacency),
// never on sprites, so that solving stays fast.
class StageAlgorithm {
public:
    // One rated candidate move.
    struct BetterStep {
        std::string dyerID;
        std::string dyedID;
        std::string unused;
        // Distinct colours left after the move.
        int surplusColor = 0;
        // The dyed block has a direct neighbour of its new colour.
        bool haveSameAdj = false;
        int sameAdjCount = 0;
        // A block within two adjacency steps of the dyed block has its new colour.
        bool haveNearSame = false;
        int nearSameCount = 0;
    };

    // The colours and marks of a working set, in block order.
    struct Position {
        std::vector<std::string> colours;
        std::vector<bool> marks;
    };

    // objs: the stage's blocks in table order; cfg: the stage's row.
    StageAlgorithm(const std::vector<BlockObj::Obj>& objs, StageCfg cfg);

    // Searches the whole picture (one part) or each part for every shared colour. A block whose
    // InPart lies outside 1..Parts of a stage of several parts is a data error.
    void doStepAlgorithm();
    // "stepAlgorithm.json" and the hint file into the writable path; nothing without a solution.
    void writeAlgorithmFile() const;

    // Moves of the solution found; 0 when there is none.
    int getBestSteps() const { return m_bestSteps; }
    // The solution, one list per part in part order.
    const std::vector<std::vector<DyeParts>>& getPartsTips() const { return m_partsTips; }
    // The colour every part ends in (several parts only).
    const std::string& getPartsColor() const { return m_partsColor; }
    // States expanded by the search so far.
    uint64_t getExpandedStates() const { return m_expanded; }

    enum class Kept { Dropped, Appended, Replaced };
    // The ranking's keeping rule: offers a rated move to the kept list of the current state,
    // comparing it with the last kept move only.
    Kept refreshBetterSteps(const BetterStep& step);
    const std::vector<BetterStep>& getBetterSteps() const { return m_betterSteps; }

    // The whole picture after the given moves from the start (a refused move changes nothing).
    Position play(const std::vector<DyeParts>& moves) const;
    // The rating of one move played on the whole picture from the start (an empty rating when
    // an id names no block).
    BetterStep rate(const std::string& dyerID, const std::string& dyedID) const;

    // The colours every part has or can mix from two of its primaries, ids ordered as text.
    std::vector<std::string> getPartsSameColors() const;

private:
    // A working set: blocks with their adjacency resolved to the first block of each listed ID
    // inside the set (ids that name no block are left out).
    struct Board {
        std::vector<std::string> ids;
        std::vector<std::vector<int>> adjs;
        std::vector<int> parts;
        std::vector<int> colours;
        std::vector<char> marks;
    };
    struct State {
        std::vector<int> colours;
        std::vector<char> marks;
        bool operator==(const State&) const = default;
    };

    // Moves of the deepest state searched.
    static constexpr int kMaxDepth = 256;

    Board makeBoard(const std::vector<BlockObj::Obj>& objs) const;
    void addColour(const std::string& id);
    int colourIndex(const std::string& id) const;
    int mixOf(int a, int b) const { return m_mixes[static_cast<std::size_t>(a) * m_colourNames.size() + b]; }
    int dyeColor(int dye, int block) const;
    static int findBlock(const Board& board, const std::string& id);

    void search(const Board& board);
    void doStep(const Board& board, const State& state, int steps, const std::vector<DyeParts>& path);
    void expand(const Board& board, const State& state, int steps, const std::vector<DyeParts>& path);
    void selectDyedObj(const Board& board, const State& state, int lifter, std::vector<std::vector<int>>& regions);
    void getdyeObjs(const Board& board, const State& state, int lifter, int target);
    // played: the position the move leads to, as its rating played it.
    void doDyeObj(const Board& board, int lifter, int target, int steps, std::vector<DyeParts> path, State& played,
                  bool accepted);

    // The move rules on a working set.
    bool playMove(const Board& board, State& state, int lifter, int target) const;
    void setObjSmameAdjasByColor(const Board& board, const State& state, int block, std::vector<int>& region,
                                 std::vector<char>& seen) const;
    std::vector<int> region(const Board& board, const State& state, int block) const;
    void dyeRegion(const Board& board, State& state, const std::vector<int>& region, int colour, bool raw) const;
    void dyeAfter(const Board& board, State& state, int block) const;
    bool isSuccess(const State& state) const;
    bool isLostByParts(const Board& board, const State& state) const;

    // The measures of the ranking.
    BetterStep createBetterStep(const Board& board, const State& state, int dyer, int dyed, bool changed) const;
    int getSurplusColor(const State& state) const;
    int getDyedAdjSameAdjs(const Board& board, const State& state, int block) const;
    std::vector<int> getDyedAdjAdjs(const Board& board, int block) const;
    static bool haveSelectSameDyer(const State& state, const std::vector<int>& list, int block);
    static int getDyedAdjHaveDyerSameAdjs(const State& state, const std::vector<int>& list, int block);

    // The multi-part colour tests.
    std::vector<int> getPartsOtherSameColors(const std::vector<int>& colours) const;
    bool haveColor(const State& state, int colour) const;
    std::vector<int> partsSameColors() const;

    std::vector<BlockObj::Obj> m_objs;
    StageCfg m_cfg;
    // Every colour a move can make: the stage's, the table's and the empty id, with the table's
    // answers for each (primary flag, the id a dye with it gives, the mix of every pair).
    std::vector<std::string> m_colourNames;
    std::map<std::string, int> m_colourIndex;
    std::vector<char> m_primary;
    std::vector<int> m_tableColour;
    std::vector<int> m_mixes;
    int m_emptyColour = 0;

    Board m_whole;
    std::vector<Board> m_partBoards;
    // The states from the start of the search down to the one being expanded.
    std::vector<const State*> m_pathStates;

    bool m_isParts = false;
    int m_partsColorIndex = -1;
    std::string m_partsColor;
    int m_bestSteps = 0;
    std::vector<DyeParts> m_bestTips;
    std::vector<BetterStep> m_betterSteps;
    // The position each kept move leads to, so that a kept move is not played a second time.
    std::vector<State> m_betterStates;
    std::vector<char> m_betterAccepted;
    std::vector<std::vector<DyeParts>> m_partsTips;
    uint64_t m_expanded = 0;
};
