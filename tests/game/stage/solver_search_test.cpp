#include "tests/game/stage/solver_fixture.h"

using namespace solvertest;

namespace {

struct SearchCase {
    const char* name;
    int parts;
    std::vector<BlockObj::Obj> blocks;
    std::vector<std::string> solution;
    std::string partsColor;
};

std::vector<SearchCase> searchCases()
{
    return {
        // Two kept moves at the start each lead to a two-move solution; the first one found
        // bounds the search and the second branch is never followed.
        {"FirstOfTwoEqualSolutions",
         1,
         {block("a", "white", {"b"}), block("b", "grey", {"a", "c"}), block("c", "white", {"b", "d"}),
          block("d", "grey", {"c"})},
         {"a>b", "a>d"},
         ""},
        // Red on blue mixes into purple, so no single move wins.
        {"PrimariesMix", 1, {block("a", "red", {"b"}), block("b", "blue", {"a"})}, {"a>b", "a>b"}, ""},
        // The marked block swaps colours with the region it meets instead of dyeing it.
        {"ExchangeSwaps",
         1,
         {marked("a", "white", {"b"}), block("b", "grey", {"a", "c"}), block("c", "white", {"b"})},
         {"a>b", "a>b"},
         ""},
        // Equal totals for "10" and "2": ids are tried as text, so "10" is chosen; a move that
        // leaves a part without the chosen colour is never kept.
        {"TenBeforeTwo",
         2,
         {block("p", "2", {"q"}, 1), block("q", "10", {"p"}, 1), block("r", "10", {"s"}, 2), block("s", "2", {"r"}, 2)},
         {"q>p", "r>s"},
         "10"},
        // Grey, tried first, needs three moves in all, white two: the fewest in total wins.
        {"FewestMovesInTotal",
         2,
         {block("p", "grey", {"q"}, 1), block("q", "white", {"p"}, 1), block("r", "white", {"s"}, 2),
          block("s", "grey", {"r", "t"}, 2), block("t", "white", {"s"}, 2)},
         {"q>p", "r>s"},
         "white"},
        // A part that is one colour already offers no move, so every colour fails.
        {"PartAlreadyOneColour",
         2,
         {block("p", "white", {"q"}, 1), block("q", "white", {"p"}, 1), block("r", "white", {"s"}, 2),
          block("s", "grey", {"r"}, 2)},
         {},
         ""},
        {"AlreadyOneColour", 1, {block("a", "grey", {"b"}), block("b", "grey", {"a"})}, {}, ""},
    };
}

} // namespace

TEST_F(SolverTest, SolutionsOfTheSearch)
{
    for (const SearchCase& c : searchCases()) {
        SCOPED_TRACE(c.name);
        StageAlgorithm solver(c.blocks, row(c.parts));
        solver.doStepAlgorithm();
        EXPECT_EQ(moves(solver.getPartsTips()), c.solution);
        EXPECT_EQ(solver.getBestSteps(), static_cast<int>(c.solution.size()));
        EXPECT_EQ(solver.getPartsColor(), c.partsColor);
        if (!c.solution.empty() && c.parts == 1) {
            const StageAlgorithm::Position end = solver.play(solver.getPartsTips().front());
            for (const std::string& colour : end.colours)
                EXPECT_EQ(colour, end.colours.front());
        }
    }
}

// The bound of the first solution stops every later state that cannot be shorter: only the
// start and the first branch's state are expanded.
TEST_F(SolverTest, BoundCutsEqualBranches)
{
    StageAlgorithm solver(searchCases().front().blocks, row(1));
    solver.doStepAlgorithm();
    EXPECT_EQ(solver.getExpandedStates(), 2u);
}

TEST_F(SolverTest, SharedColoursOrderedAsText)
{
    StageAlgorithm solver({block("p", "2", {}, 1), block("q", "10", {}, 1), block("x", "red", {}, 1),
                           block("y", "blue", {}, 1), block("r", "10", {}, 2), block("s", "2", {}, 2),
                           block("z", "purple", {}, 2)},
                          row(2));
    solver.doStepAlgorithm();
    // purple is mixable in part 1 and present in part 2; red and blue only in part 1.
    EXPECT_EQ(solver.getPartsSameColors(), (std::vector<std::string>{"10", "2", "purple"}));
}

// Exchanges here lead back to a state met on the way down before any solution is known; the
// search would repeat itself there for ever. It ends, and still finds a solution elsewhere.
TEST_F(SolverTest, SearchEndsWhereExchangesRepeatAState)
{
    StageAlgorithm solver({marked("a", "grey", {}), marked("b", "blue", {}), block("c", "red", {"e"}),
                           marked("d", "blue", {}), marked("e", "red", {"c"})},
                          row(1));
    solver.doStepAlgorithm();
    ASSERT_EQ(moves(solver.getPartsTips()), (std::vector<std::string>{"b>c", "a>c", "a>c", "a>b", "a>b"}));
    const StageAlgorithm::Position end = solver.play(solver.getPartsTips().front());
    EXPECT_EQ(end.colours, std::vector<std::string>(5, end.colours.front()));
}

TEST_F(SolverTest, BlockOutsideThePartsIsADataError)
{
    EXPECT_EXIT(
        {
            StageAlgorithm solver({block("p", "white", {}, 1), block("q", "grey", {}, 3)}, row(2));
            solver.doStepAlgorithm();
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "InPart 3");
}
