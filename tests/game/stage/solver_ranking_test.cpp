/*
 * Checks the two halves of the solver's choice of moves: which offered moves stay in the list of
 * better steps, and how a single move is measured. Both tests run tables of cases through a new
 * StageAlgorithm per case, so nothing kept or rated earlier affects the next one. The first feeds
 * hand-made steps to refreshBetterSteps and needs no blocks; the second lets rate work on real
 * blocks and compares the fields.
 */
#include "tests/game/stage/solver_fixture.h"

using namespace solvertest;
using Step = StageAlgorithm::BetterStep;

namespace {

// The dyer is a fixed "x", since the keeping test tells steps apart by dyedID alone and the
// measuring test compares the dyer with the case's own field.
Step step(const char* id, int surplus, bool sameAdj, int sameCount, bool nearSame, int nearCount)
{
    Step s;
    s.dyerID = "x";
    s.dyedID = id;
    s.surplusColor = surplus;
    s.haveSameAdj = sameAdj;
    s.sameAdjCount = sameCount;
    s.haveNearSame = nearSame;
    s.nearSameCount = nearCount;
    return s;
}

struct KeepCase {
    const char* name;
    std::vector<Step> offered;
    std::vector<std::string> kept;
};

} // namespace

TEST_F(SolverTest, KeepingRule)
{
    // The cases follow the order of the criteria: fewer colours left, then a same-coloured
    // neighbour and its count, and the near fields only where neither step has such a neighbour.
    // In FewerColoursReplacesAll, a enters with 3 colours, b ties on count 5 and is appended, then
    // c with 2 colours clears both although its other fields are all lower.
    const std::vector<KeepCase> cases = {
        {"WinningMoveClosesTheList", {step("a", 1, false, 0, false, 0), step("b", 1, true, 9, true, 9)}, {"a"}},
        {"FewerColoursReplacesAll",
         {step("a", 3, true, 5, true, 5), step("b", 3, true, 5, false, 0), step("c", 2, false, 0, false, 0)},
         {"c"}},
        {"MoreColoursDropped", {step("a", 2, false, 0, false, 0), step("b", 3, true, 9, true, 9)}, {"a"}},
        {"SameNeighbourBeatsNone", {step("a", 2, false, 0, true, 5), step("b", 2, true, 0, false, 0)}, {"b"}},
        {"NoSameNeighbourDropped", {step("a", 2, true, 0, false, 0), step("b", 2, false, 0, true, 9)}, {"a"}},
        {"HigherSameCountReplaces", {step("a", 2, true, 2, true, 1), step("b", 2, true, 3, false, 0)}, {"b"}},
        // A tie appends even where the fields not compared differ.
        {"EqualSameCountAppends",
         {step("a", 2, true, 3, true, 1), step("b", 2, true, 3, false, 0), step("c", 2, true, 3, true, 7)},
         {"a", "b", "c"}},
        {"LowerSameCountDropped", {step("a", 2, true, 3, false, 0), step("b", 2, true, 2, true, 9)}, {"a"}},
        {"NearBeatsNotNear", {step("a", 2, false, 0, false, 0), step("b", 2, false, 0, true, 1)}, {"b"}},
        {"NotNearDropped", {step("a", 2, false, 0, true, 1), step("b", 2, false, 0, false, 0)}, {"a"}},
        {"NeitherNearKeepsTheFirst", {step("a", 2, false, 0, false, 0), step("b", 2, false, 0, false, 0)}, {"a"}},
        {"HigherNearCountReplaces", {step("a", 2, false, 0, true, 1), step("b", 2, false, 0, true, 2)}, {"b"}},
        {"EqualNearCountAppends", {step("a", 2, false, 0, true, 2), step("b", 2, false, 0, true, 2)}, {"a", "b"}},
        {"LowerNearCountDropped", {step("a", 2, false, 0, true, 2), step("b", 2, false, 0, true, 1)}, {"a"}},
        // Only the last kept move is compared: c beats b, which tied with a.
        {"ComparedWithTheLastOnly",
         {step("a", 2, true, 3, true, 9), step("b", 2, true, 3, false, 0), step("c", 2, true, 4, false, 0)},
         {"c"}},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        StageAlgorithm solver({}, row(1));
        for (const Step& s : c.offered)
            solver.refreshBetterSteps(s);
        // Ties are compared in order too: they have to stay in the order in which they were
        // offered.
        std::vector<std::string> kept;
        for (const Step& s : solver.getBetterSteps())
            kept.push_back(s.dyedID);
        EXPECT_EQ(kept, c.kept);
    }
}

// The dyer is the block that is lifted and the dyed one the block it is dropped on.
struct RateCase {
    const char* name;
    std::vector<BlockObj::Obj> blocks;
    const char* dyer;
    const char* dyed;
    Step expected;
};

TEST_F(SolverTest, MeasuresOfAMove)
{
    // A line a - b - c - d.
    const std::vector<BlockObj::Obj> line = {block("a", "white", {"b"}), block("b", "grey", {"a", "c"}),
                                             block("c", "white", {"b", "d"}), block("d", "grey", {"c"})};
    // a (marked) - b - c.
    const std::vector<BlockObj::Obj> exchange = {marked("a", "white", {"b"}), block("b", "grey", {"a", "c"}),
                                                 block("c", "white", {"b"})};
    // For a on b in the line, b turns white, which leaves white and grey (2 colours) and a white
    // region a, b, c (count 3). For b on the marked a, the two swap: a turns grey with no grey
    // neighbour, while b turns white beside c, so the count of 2 comes from the lifted block.
    const std::vector<RateCase> cases = {
        // b joins a and c: the region's own blocks neighbour each other and count.
        {"RegionCountsItsOwnBlocks", line, "a", "b", step("b", 2, true, 3, true, 1)},
        {"TwoStepsAway", line, "a", "d", step("d", 2, true, 2, true, 1)},
        {"NoSameNeighbour",
         {block("a", "red", {"b"}), block("b", "blue", {"a"})},
         "a",
         "b",
         step("b", 2, false, 0, true, 1)},
        // The swap changes the lifted block too; its counts are added where its own flags hold.
        {"ExchangeAddsTheLiftedBlock", exchange, "a", "b", step("b", 2, true, 2, true, 2)},
        {"ExchangeLiftedFlagsGrantTheirs", exchange, "b", "a", step("a", 2, true, 2, true, 2)},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        StageAlgorithm solver(c.blocks, row(1));
        const Step got = solver.rate(c.dyer, c.dyed);
        EXPECT_EQ(got.dyerID, c.dyer);
        EXPECT_EQ(got.dyedID, c.expected.dyedID);
        EXPECT_EQ(got.unused, "");
        EXPECT_EQ(got.surplusColor, c.expected.surplusColor);
        EXPECT_EQ(got.haveSameAdj, c.expected.haveSameAdj);
        EXPECT_EQ(got.sameAdjCount, c.expected.sameAdjCount);
        EXPECT_EQ(got.haveNearSame, c.expected.haveNearSame);
        EXPECT_EQ(got.nearSameCount, c.expected.nearSameCount);
    }
}
