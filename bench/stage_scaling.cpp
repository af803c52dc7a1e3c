// Stage play as pictures grow: the generated stages of 50, 200, 800 and 3200 blocks
// (`content_tool --scaling`, built into <build>/bench-stages; the pack itself from RES_ROOT or
// <build>/res). Per size: the build (Stage1::create, with the layout cached and with the cache
// purged as a restart does), the first frame after replacing a stage of the same size (its
// teardown included), idle and dye frames of the wide picture as built (scaled down) and with
// its panel put back to scale 1 (taken in turns over 20 rounds, their ratio the median of the
// rounds'), the dye of the first block's region (the call and its slowest frame), and the
// solver; then each size against the one before and the frames against one plain copy of the
// frame buffer, measured here.
//
//     bench_stage_scaling [runs]      (medians; default 7 runs of each build)
#include "engine/core/Ref.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "game/app/SearchPaths.h"
#include "game/data/EncryptUtil.h"
#include "game/data/GameConstants.h"
#include "game/data/StageMgr.h"
#include "game/data/TableReader.h"
#include "game/resources/TexturesMgr.h"
#include "game/stage/Stage1.h"
#include "game/stage/StageAlgorithm.h"
#include "game/ui/UIHelper.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The game time handed to the director for each frame, whatever the frame really took. Animations
// so run through the same steps on a slow machine as on a fast one, and counts of frames convert
// to game time: 60 of them are one second.
constexpr float FRAME = 1.0f / 60;
// Part of every generated file name: stage 1 is read from StageObj_99_01_01.csv and its pictures
// from the group blocks_99_01_01. The number has to agree with the files in bench-stages, or main
// finds no stage to measure.
constexpr int COLLECTION = 99;
// Frames of one dye: the 0.28 s recolour and the 0.30 s reveal, then a little rest.
constexpr int DYE_FRAMES = 40;
// Idle frames for each scale over all rounds, shared out by whole division: 120 over 20 rounds
// gives 6 a round. It must not fall below ROUNDS, as a round without idle samples would leave
// median nothing to pick from.
constexpr int IDLE_FRAMES = 120;
constexpr int ROUNDS = 20;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its own copy because nth_element reorders the values. With an even count the upper of the
// two middle values is returned: of 20 values, the eleventh smallest. The list must not be empty.
double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void frame()
{
    engine::Director::getInstance().mainLoop(FRAME);
}

std::string tableName(const StageCfg& cfg)
{
    char name[64];
    std::snprintf(name, sizeof name, "StageObj_%02d_%02d_%02d.csv", cfg.Collection, cfg.Chapter, cfg.Stage);
    return name;
}

// Describes a generated stage without any row in the pack's stage table. Stage 2 becomes Sid 9902
// with the group blocks_99_01_02, and tableName derives its table from the same three numbers.
StageCfg scalingCfg(int stage)
{
    StageCfg cfg;
    cfg.Sid = 9900 + stage;
    cfg.Collection = COLLECTION;
    cfg.Chapter = 1;
    cfg.Stage = stage;
    cfg.SpecifiedStep = 99;
    cfg.Parts = 1;
    char group[32];
    std::snprintf(group, sizeof group, "blocks_%02d_%02d_%02d", cfg.Collection, cfg.Chapter, cfg.Stage);
    cfg.ResGroup = group;
    return cfg;
}

std::vector<BlockObj::Obj> readObjs(const StageCfg& cfg)
{
    const TableReader table(EncryptUtil::loadCsv(tableName(cfg), true, true), tableName(cfg));
    std::vector<BlockObj::Obj> objs;
    // Row 0 is passed over, so a table of 51 rows gives 50 blocks. The result serves both as the
    // block count and as the solver's input.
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

// The pack's shared groups, as the loading screen loads them before a stage.
void loadSharedGroups()
{
    // The observer below writes to this local through a reference, so it has to be removed before
    // the function returns.
    bool done = false;
    // Kept for the length of the loading: frames drain the pool meanwhile.
    engine::Scene* owner = engine::Scene::create();
    engine::RefGuard<engine::Scene> keep(owner);
    engine::NotificationCenter::getInstance().addObserver(
        owner, [&done](engine::Ref*) { done = true; }, NOTIFICATION_RES_ASYNC_OVER);
    TexturesMgr::getInstance()->load({"purchase", "game", "game_bg"});
    // Gives up after 600 frames, ten seconds of game time, so a notification that does not come
    // cannot hang the benchmark.
    for (int i = 0; i < 600 && !done; ++i) {
        engine::TextureCache::getInstance().waitUntilDecoded();
        frame();
    }
    engine::NotificationCenter::getInstance().removeAllObservers(owner);
}

Stage1* runningStage()
{
    // Looks at the direct children of the running scene and no deeper. The scene given to
    // replaceScene must already be the running one, so measure calls this after its frames have
    // run.
    for (engine::Node* child : engine::Director::getInstance().getRunningScene()->getChildren()) {
        if (auto* stage = dynamic_cast<Stage1*>(child))
            return stage;
    }
    return nullptr;
}

// One scale's results for one stage size, in milliseconds. They are medians over all rounds except
// slowestDye, which is the single worst dye frame and so shows a hitch that the medians hide.
struct Frames {
    double idle = 0;
    double dye = 0;
    double dyeCall = 0;    // the median Stage::dyeObj call
    double dyeSlowest = 0; // the median of each dye's slowest frame
    double slowestDye = 0;
};

// Scaled against unscaled, one ratio a round: their median and spread.
struct Ratios {
    // Scaled time over unscaled time: 1.2 means that the scaled picture takes a fifth longer, and
    // a value below 1 that it is the quicker one.
    double idle = 0, idleLow = 0, idleHigh = 0;
    double dye = 0, dyeLow = 0, dyeHigh = 0;
};

// Raw samples of one scale. measureFrames keeps one set for the whole run and another for each
// round; the round's set fills just idle and dye, which is all that its ratios need.
struct FrameTimes {
    std::vector<double> idle, dye, dyeCalls, dyeSlowest;
};

void spread(std::vector<double> values, double& middle, double& low, double& high)
{
    middle = median(values);
    low = *std::min_element(values.begin(), values.end());
    high = *std::max_element(values.begin(), values.end());
}

// Idle frames and dyes of the first block's region back and forth, the picture as built and put
// back to scale 1 taken in turns, round after round (the first frames after each change of scale
// not counted), so that both see the same machine; each round gives one ratio of the two.
void measureFrames(Stage1* stage, engine::Node* panel, Frames& scaled, Frames& unscaled, Ratios& ratios)
{
    // Without a panel there is nothing to scale: both modes then time the same picture and the
    // ratios should come out near 1.
    const float builtScale = panel ? panel->getScale() : 1;
    // Index 0 is the picture as built and index 1 the one at scale 1, the same order as mode,
    // thisRound and out below.
    FrameTimes times[2];
    std::vector<double> idleRatios, dyeRatios;
    BlockObj* block = stage->getObjs().front();
    // The block's own colour is copied before the first dye, so the second dye can bring it back.
    // Each pair of dyes ends in the starting colour, which gives the next mode and round the same
    // work.
    const std::string colours[] = {"orange", block->getObj().ColorID};
    // Stores the time in the round's list and also returns it, so that the caller can add the same
    // sample to the list of the whole run.
    const auto timedFrame = [](std::vector<double>& into) {
        const auto start = Clock::now();
        frame();
        into.push_back(msSince(start));
        return into.back();
    };
    for (int round = 0; round < ROUNDS; ++round) {
        FrameTimes thisRound[2];
        for (int mode = 0; mode < 2; ++mode) {
            if (panel)
                panel->setScale(mode == 0 ? builtScale : 1);
            for (int i = 0; i < 3; ++i)
                frame();
            for (int i = 0; i < IDLE_FRAMES / ROUNDS; ++i)
                times[mode].idle.push_back(timedFrame(thisRound[mode].idle));
            for (int dye = 0; dye < 2; ++dye) {
                // The call is timed apart from the frames that follow it, so work done at once in
                // dyeObj is not mixed with the cost of animating and drawing the change.
                const auto start = Clock::now();
                stage->dyeObj(block, colours[dye]);
                times[mode].dyeCalls.push_back(msSince(start));
                double slowest = 0;
                // Forty steps of a sixtieth are about 0.67 s, longer than the recolour or the
                // reveal. The quiet frames at the end count too, so they pull the dye median down
                // but leave the slowest frame as it is.
                for (int i = 0; i < DYE_FRAMES; ++i) {
                    const double ms = timedFrame(thisRound[mode].dye);
                    times[mode].dye.push_back(ms);
                    slowest = std::max(slowest, ms);
                }
                times[mode].dyeSlowest.push_back(slowest);
            }
        }
        // Each ratio compares two medians taken moments apart. If the machine slows and a round
        // reads 0.60 ms against 0.50 instead of 0.36 against 0.30, the ratio is still 1.2.
        idleRatios.push_back(median(thisRound[0].idle) / median(thisRound[1].idle));
        dyeRatios.push_back(median(thisRound[0].dye) / median(thisRound[1].dye));
    }
    // The panel leaves as it came, at the scale the stage was built with.
    if (panel)
        panel->setScale(builtScale);
    Frames* out[2] = {&scaled, &unscaled};
    for (int mode = 0; mode < 2; ++mode) {
        out[mode]->idle = median(times[mode].idle);
        out[mode]->dye = median(times[mode].dye);
        out[mode]->dyeCall = median(times[mode].dyeCalls);
        out[mode]->dyeSlowest = median(times[mode].dyeSlowest);
        out[mode]->slowestDye = *std::max_element(times[mode].dye.begin(), times[mode].dye.end());
    }
    spread(idleRatios, ratios.idle, ratios.idleLow, ratios.idleHigh);
    spread(dyeRatios, ratios.dye, ratios.dyeLow, ratios.dyeHigh);
}

// One row of the printed tables. main keeps the rows in order of stage number, as each is compared
// with the one before it.
struct Size {
    int blocks = 0;
    double build = 0;
    double coldBuild = 0;
    double firstFrame = 0;
    int dyedBlocks = 0; // the region of the first block
    Frames scaled;
    Frames unscaled;
    Ratios ratios;
    float panelScale = 1;
    double solve = 0;
};

Size measure(const StageCfg& cfg, int runs)
{
    Size size;
    size.blocks = static_cast<int>(readObjs(cfg).size());
    engine::Director& director = engine::Director::getInstance();
    std::vector<double> builds, coldBuilds, firstFrames;
    // The first build warms the caches and replaces a stage of another size: not counted.
    for (int run = 0; run <= runs; ++run) {
        // Odd runs are cold and even ones warm. With 7 runs, runs 1, 3, 5 and 7 purge the layout
        // cache and 2, 4 and 6 find it filled by the run before. At least 2 runs are needed, or
        // there would be no warm build to take a median of.
        const bool cold = run % 2 == 1;
        if (cold)
            engine::LayoutLoader::purgeCache();
        auto start = Clock::now();
        engine::Scene* scene = StageMgr::createScene(cfg);
        const double built = msSince(start);
        // The clock starts again so that the build stays out of this figure: it covers the change
        // of scene and the first frame. Warm and cold runs both go into firstFrames.
        start = Clock::now();
        director.replaceScene(scene);
        frame();
        const double first = msSince(start);
        if (run == 0)
            continue;
        (cold ? coldBuilds : builds).push_back(built);
        firstFrames.push_back(first);
    }
    size.build = median(builds);
    size.coldBuild = median(coldBuilds);
    size.firstFrame = median(firstFrames);

    // Settle: the music starts and touches open after a second.
    for (int i = 0; i < 60; ++i)
        frame();
    Stage1* stage = runningStage();
    engine::Node* panel = UIHelper::getChild(stage->getCsbNode(), "Panel_1");
    size.panelScale = panel ? panel->getScale() : 1;
    std::vector<BlockObj*> region;
    // The region is collected into the vector and counted before the dyes begin, so the printed
    // size belongs to the colours the stage was built with.
    stage->setObjSmameAdjasByColor(region, stage->getObjs().front());
    size.dyedBlocks = static_cast<int>(region.size());
    measureFrames(stage, panel, size.scaled, size.unscaled, size.ratios);

    const std::vector<BlockObj::Obj> objs = readObjs(cfg);
    std::vector<double> solves;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        // A new solver for each run, so that no run profits from the work of the last. Its
        // construction is part of the time, while reading the table is not.
        StageAlgorithm solver(objs, cfg);
        solver.doStepAlgorithm();
        solves.push_back(msSince(start));
    }
    size.solve = median(solves);
    return size;
}

// Growth against the previous size: 12 after 3 gives "( 4.0x)". A previous value of 0, which main
// passes for the first size, gives seven blanks, as wide as that text, so the columns stay in
// line.
std::string ratio(double value, double previous)
{
    char text[32];
    if (previous > 0)
        std::snprintf(text, sizeof text, "(%4.1fx)", value / previous);
    else
        std::snprintf(text, sizeof text, "       ");
    return text;
}

double frameBufferCopyMs()
{
    const engine::Canvas& frameBuffer = engine::Renderer::getInstance().getFrameBuffer();
    // The vector is filled with zeros here, so its memory has been touched before the clock starts
    // and the copies do not pay for first use.
    std::vector<uint32_t> copy(static_cast<std::size_t>(frameBuffer.getWidth()) * frameBuffer.getHeight());
    std::vector<double> times;
    for (int i = 0; i < 200; ++i) {
        const auto start = Clock::now();
        std::memcpy(copy.data(), frameBuffer.getPixels(), copy.size() * 4);
        // Nothing reads the copy, so the compiler could drop the memcpy altogether. These two
        // calls make it treat the memory as used.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        times.push_back(msSince(start));
    }
    return median(times);
}

// Goes two levels up from the running program's real path: <build>/bench/program leads to <build>,
// whatever the working directory is. An empty string means that the folder does not exist.
std::string besideBuild(const char* folder)
{
    const fs::path beside = fs::canonical("/proc/self/exe").parent_path().parent_path() / folder;
    return fs::exists(beside) ? beside.string() : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    // Never fewer than 2 runs, one cold and one warm. Text that is not a number reads as 0 and
    // becomes 2 as well.
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 7;
    const char* rootEnv = std::getenv("RES_ROOT");
    // A RES_ROOT that is set but empty still counts as given: the build's own pack is not tried,
    // and the check below ends the program.
    const std::string root = rootEnv ? rootEnv : besideBuild("res");
    const std::string stages = besideBuild("bench-stages");
    if (root.empty() || !fs::exists(root + "/csv/Stage01.csv") || stages.empty()) {
        std::fprintf(stderr, "needs the built pack (RES_ROOT or <build>/res) and <build>/bench-stages\n");
        return 1;
    }
    engine::setLogEnabled(false);
    const fs::path writable = fs::temp_directory_path() / "bench_stage_scaling";
    fs::create_directories(writable);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setWritablePath(writable.string() + "/");
    files.setResourceRoot(root);
    std::vector<std::string> paths = resourceSearchPaths();
    for (const char* folder : {"/csv", "/res/texture", "/layout/stage"})
        paths.push_back(stages + folder);
    files.setSearchPaths(paths);

    engine::Director& director = engine::Director::getInstance();
    engine::GLView* view = engine::GLViewHeadless::create("bench");
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::EXACT_FIT);
    director.setOpenGLView(view);
    engine::Renderer::getInstance().install();
    // An empty scene to start from: loading the shared groups needs frames to run, and measure
    // replaces whatever scene is running.
    director.runWithScene(engine::Scene::create());
    frame();
    loadSharedGroups();

    std::vector<Size> sizes;
    // Stages are tried from 1 upwards until a table is not found, so the generated ones must be
    // numbered without gaps. Another size needs no change here.
    for (int stage = 1;; ++stage) {
        const StageCfg cfg = scalingCfg(stage);
        if (files.fullPathForFilename(tableName(cfg)).empty())
            break;
        // The stage's own block pictures are registered before measure, so reading this list is
        // not part of any build time.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(cfg.ResGroup + ".plist");
        sizes.push_back(measure(cfg, runs));
        std::fprintf(stderr, "measured %d blocks\n", sizes.back().blocks);
    }
    // An empty scene takes the last stage's place, and one frame carries the change out before the
    // copy is timed.
    director.replaceScene(engine::Scene::create());
    frame();
    const double copy = frameBufferCopyMs();

    std::printf("\nmedians in ms; (Nx) = against the size before\n");
    std::printf("%6s %17s %17s %17s %7s %17s %8s %7s %8s %17s\n", "blocks", "build", "build, cold", "first frame",
                "scale", "idle", "unscaled", "ratio", "solve", "");
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Size& s = sizes[i];
        const Size* p = i > 0 ? &sizes[i - 1] : nullptr;
        // The ratio column is the median of the rounds' ratios, not the quotient of the two
        // columns beside it, so the two can differ slightly.
        std::printf("%6d %8.2f %s %8.2f %s %8.2f %s %7.3f %8.3f %s %8.3f %7.2f %8.2f %s\n", s.blocks, s.build,
                    ratio(s.build, p ? p->build : 0).c_str(), s.coldBuild,
                    ratio(s.coldBuild, p ? p->coldBuild : 0).c_str(), s.firstFrame,
                    ratio(s.firstFrame, p ? p->firstFrame : 0).c_str(), s.panelScale, s.scaled.idle,
                    ratio(s.scaled.idle, p ? p->scaled.idle : 0).c_str(), s.unscaled.idle, s.ratios.idle, s.solve,
                    ratio(s.solve, p ? p->solve : 0).c_str());
    }
    std::printf("\n%6s %17s %8s %7s %10s %10s %12s %12s\n", "blocks", "dye", "unscaled", "ratio", "slowest", "unscaled",
                "idle/copy", "dye/copy");
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Size& s = sizes[i];
        const Size* p = i > 0 ? &sizes[i - 1] : nullptr;
        // The last two columns divide by the copy time: a dye frame of 0.9 ms beside a copy of 0.3
        // ms prints as 3.0x, a figure easier to compare between machines than milliseconds.
        std::printf("%6d %8.3f %s %8.3f %7.2f %10.2f %10.2f %11.1fx %11.1fx\n", s.blocks, s.scaled.dye,
                    ratio(s.scaled.dye, p ? p->scaled.dye : 0).c_str(), s.unscaled.dye, s.ratios.dye,
                    s.scaled.slowestDye, s.unscaled.slowestDye, s.scaled.idle / copy, s.scaled.dye / copy);
    }
    std::printf("\nscaled / unscaled, the median of %d alternating rounds (lowest - highest)\n", ROUNDS);
    std::printf("%6s %22s %22s\n", "blocks", "idle", "dye");
    for (const Size& s : sizes) {
        std::printf("%6d %6.2f (%5.2f - %5.2f) %6.2f (%5.2f - %5.2f)\n", s.blocks, s.ratios.idle, s.ratios.idleLow,
                    s.ratios.idleHigh, s.ratios.dye, s.ratios.dyeLow, s.ratios.dyeHigh);
    }
    std::printf("\nthe dye of the first block's region (as built; medians of %d dyes): the call, its slowest frame "
                "and that frame over an idle one\n",
                2 * ROUNDS);
    std::printf("%6s %8s %10s %12s %10s %10s\n", "blocks", "region", "call", "slowest", "over idle", "worst");
    for (const Size& s : sizes) {
        // "over idle" is the median slowest frame less the median idle frame, that is what a dye
        // adds at its peak: 4.2 ms over an idle 0.9 gives 3.3. "worst" is the slowest frame of all
        // the dyes.
        std::printf("%6d %8d %10.3f %12.3f %10.3f %10.3f\n", s.blocks, s.dyedBlocks, s.scaled.dyeCall,
                    s.scaled.dyeSlowest, s.scaled.dyeSlowest - s.scaled.idle, s.scaled.slowestDye);
    }
    std::printf("\nframe-buffer copy (memcpy of %dx%d pixels): %.3f ms\n", engine::Canvas::FRAME_WIDTH,
                engine::Canvas::FRAME_HEIGHT, copy);
    // The targets are printed for the reader to compare; no figure is tested against them and the
    // exit code does not depend on them.
    std::printf("targets: build of 800 blocks under 30 ms; each 4x step in blocks at most 5x; "
                "scaled frames within 1.2x of unscaled; the dye of a 542-block region under 5 ms\n");
    fs::remove_all(writable);
    return 0;
}
