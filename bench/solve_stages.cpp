// Solves every stage of the content pack (RES_ROOT, else the res folder beside the build's
// bench folder) and prints, per stage, the time, the states expanded and the hint's length
// against the stage's SpecifiedStep. Without a pack it solves a few built-in pictures.
//
//     bench_solve_stages [--benchmark_filter=...]
#include "engine/platform/Data.h"
#include "engine/platform/FileSystem.h"
#include "game/data/EncryptUtil.h"
#include "game/data/StageMgr.h"
#include "game/data/TableReader.h"
#include "game/stage/StageAlgorithm.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Pairs each stage's configuration with its blocks and runs StageAlgorithm on the pair. pictures()
// takes the stages from a content pack, or falls back to three generated grids with a colour table
// written to the temp folder. main registers one benchmark per picture, then solves each once more
// for the printed table. The registered callbacks refer to elements of main's vector, so that
// vector must stay alive and unchanged until the benchmarks have run.
struct Picture {
    StageCfg cfg;
    std::vector<BlockObj::Obj> objs;
};

// The file name comes from the stage's three numbers, padded to two digits: 1, 2 and 3 give
// StageObj_01_02_03.csv.
std::vector<BlockObj::Obj> readObjs(const StageCfg& cfg)
{
    char name[64];
    std::snprintf(name, sizeof name, "StageObj_%02d_%02d_%02d.csv", cfg.Collection, cfg.Chapter, cfg.Stage);
    const TableReader table(EncryptUtil::loadCsv(name, true, true), name);
    std::vector<BlockObj::Obj> objs;
    // Row 0 holds the column names, so blocks start at row 1.
    for (unsigned row = 1; row < table.size(); ++row) {
        BlockObj::Obj obj;
        obj.ID = table.cell(row, "ID");
        obj.ColorID = table.cell(row, "ColorID");
        obj.adjacents = table.numberedRun(row, "Adjacent%d");
        obj.IsExchg = table.flagCell(row, "IsExchg");
        obj.InPart = table.intCell(row, "InPart");
        objs.push_back(std::move(obj));
    }
    return objs;
}

// A w x h grid of blocks, each touching its four neighbours, coloured in bands that the
// primaries cross, with a few exchange marks.
Picture grid(int sid, int w, int h)
{
    static const char* const colours[] = {"red", "blue", "white", "grey", "yellow"};
    Picture picture;
    picture.cfg.Sid = sid;
    picture.cfg.Stage = sid;
    picture.cfg.Parts = 1;
    // The step limit is only a figure for the table's comparison column: 6 for 3 x 3, 7 for 4 x 3
    // and 8 for 4 x 4.
    picture.cfg.SpecifiedStep = w + h;
    // Ids count from 1, row by row: in a grid 4 wide, x = 2, y = 1 is block 7.
    const auto id = [w](int x, int y) { return std::to_string(y * w + x + 1); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            BlockObj::Obj obj;
            obj.ID = id(x, y);
            // At x = 2, y = 1 the index is (4 + 3 + 2) % 5 = 4, yellow.
            obj.ColorID = colours[(x * 2 + y * 3 + (x * y) % 3) % 5];
            // Block 1 is marked in every grid; 4 x 4 also marks block 14, at x = 1, y = 3, where 7
            // + 15 = 22.
            obj.IsExchg = (x * 7 + y * 5) % 11 == 0;
            obj.InPart = 1;
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                // Drops neighbours beyond the border, so links are always mutual. In the 3 x 3
                // grid, block 1 keeps only 2 and 4.
                if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h)
                    obj.adjacents.push_back(id(x + dx, y + dy));
            }
            picture.objs.push_back(std::move(obj));
        }
    }
    return picture;
}

// RES_ROOT wins whenever it is set; the folder beside the build is tried only without it, and only
// if it contains csv. Either way, a root that yields no stages leads to the built-in grids.
std::vector<Picture> pictures()
{
    std::string root;
    if (const char* env = std::getenv("RES_ROOT"))
        root = env;
    else if (const fs::path beside = fs::canonical("/proc/self/exe").parent_path().parent_path() / "res";
             fs::exists(beside / "csv"))
        root = beside.string();
    engine::FileSystem& files = engine::FileSystem::getInstance();
    std::vector<Picture> found;
    if (!root.empty()) {
        // The root and search paths are set before the stage list is requested, since readObjs
        // opens its files by bare name.
        files.setResourceRoot(root);
        files.setSearchPaths({"csv", "json"});
        for (const StageCfg& cfg : StageMgr::getInstance()->getStages())
            found.push_back({cfg, readObjs(cfg)});
    }
    if (!found.empty())
        return found;
    std::printf("no content pack found: solving built-in pictures\n");
    const fs::path dir = fs::temp_directory_path() / "solve_stages_colours";
    fs::create_directories(dir);
    // The grids need colour definitions too. This table has three primaries, three mixes that name
    // their two members, and white and grey, which are neither.
    EncryptUtil::writeToFile(
        engine::Data::fromString("ID,BlockColor,ColorR,ColorG,ColorB,IsPrimary,Member1,Member2,PrimaryColorR,"
                                 "PrimaryColorG,PrimaryColorB,MoveUpSound\r\n"
                                 "red,1,250,0,0,1,,,0,0,0,\r\nblue,2,0,0,250,1,,,0,0,0,\r\n"
                                 "yellow,3,250,250,0,1,,,0,0,0,\r\npurple,4,128,0,128,0,red,blue,0,0,0,\r\n"
                                 "green,5,0,200,0,0,blue,yellow,0,0,0,\r\norange,6,250,128,0,0,yellow,red,0,0,0,\r\n"
                                 "white,7,255,255,255,0,,,0,0,0,\r\ngrey,8,128,128,128,0,,,0,0,0,\r\n"),
        (dir / "GameColor.csv").string(), true);
    // Points file lookup at the table just written, before any grid is solved.
    files.setResourceRoot(dir.string());
    files.setSearchPaths({""});
    return {grid(1, 3, 3), grid(2, 4, 3), grid(3, 4, 4)};
}

struct Result {
    double seconds = 0;
    uint64_t expanded = 0;
    int moves = 0;
};

// Builds a new solver on each call, so no search state carries over between runs. The time covers
// construction as well as the search.
Result solve(const Picture& picture)
{
    const auto start = std::chrono::steady_clock::now();
    StageAlgorithm solver(picture.objs, picture.cfg);
    solver.doStepAlgorithm();
    Result result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.expanded = solver.getExpandedStates();
    result.moves = solver.getBestSteps();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Picture> all = pictures();
    for (const Picture& picture : all) {
        // Registration must come before RunSpecifiedBenchmarks, which runs only what is registered
        // by then.
        benchmark::RegisterBenchmark(("solve/stage_" + std::to_string(picture.cfg.Sid)).c_str(),
                                     [&picture](benchmark::State& state) {
                                         // Declared outside the loop so the counters below can
                                         // report the last iteration's result.
                                         Result result;
                                         for (auto _ : state)
                                             result = solve(picture);
                                         state.counters["expanded"] = static_cast<double>(result.expanded);
                                         state.counters["moves"] = result.moves;
                                         state.counters["steps"] = picture.cfg.SpecifiedStep;
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%5s %7s %10s %10s %6s %6s\n", "stage", "blocks", "time ms", "expanded", "hint", "steps");
    double slowest = 0;
    for (const Picture& picture : all) {
        // A separate single solve, so the table lists every picture even when a benchmark filter
        // skipped some. Its times are one run each, not averages.
        const Result result = solve(picture);
        slowest = std::max(slowest, result.seconds);
        // The last column flags the outcome: 0 moves prints "no solution", 8 moves against 6 steps
        // prints "over", and 6 against 6 prints nothing.
        std::printf("%5d %7zu %10.3f %10llu %6d %6d%s\n", picture.cfg.Sid, picture.objs.size(), result.seconds * 1000,
                    static_cast<unsigned long long>(result.expanded), result.moves, picture.cfg.SpecifiedStep,
                    result.moves == 0                          ? "  no solution"
                    : result.moves > picture.cfg.SpecifiedStep ? "  over"
                                                               : "");
    }
    std::printf("slowest stage: %.3f ms (target: under 1 s each)\n", slowest * 1000);
    return 0;
}
