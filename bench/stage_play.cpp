// The sample pack's largest stage: its build from the stage-table row to the first drawn frame,
// and the frames of a dye (the 0.28 s recolour and the 0.30 s reveal), each a whole director
// frame with drawing; a screenshot of that frame (encoded and written whole, as the headless
// runner's RGB shots and the share picture's RGBA); then the median dye frame, as drawn and with
// a full redraw, against one plain copy of the frame buffer, measured in turn, and the median
// screenshot. Needs the pack:
// RES_ROOT names the built resource tree.
#include "engine/core/Ref.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/texture/TextureCache.h"
#include "game/app/SearchPaths.h"
#include "game/data/EncryptUtil.h"
#include "game/data/GameConstants.h"
#include "game/data/StageMgr.h"
#include "game/stage/Stage1.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A fixed step, so that frame counts stand for game time: 60 frames are one second, however long
// they take to draw.
constexpr float FRAME = 1.0f / 60;

void frame()
{
    engine::Director::getInstance().mainLoop(FRAME);
}

// The table's rows less the one with the column names.
int objectCount(const StageCfg& cfg)
{
    char name[64];
    std::snprintf(name, sizeof name, "StageObj_%02d_%02d_%02d.csv", cfg.Collection, cfg.Chapter, cfg.Stage);
    return static_cast<int>(EncryptUtil::loadCsv(name, true, true).size()) - 1;
}

// Reads the object table of each stage to compare their sizes. Starting from -1 lets even a stage
// without blocks be chosen, and the strict comparison keeps the earlier stage on a tie.
StageCfg largestStage()
{
    StageCfg largest;
    int most = -1;
    for (const StageCfg& cfg : StageMgr::getInstance()->getStages()) {
        const int blocks = objectCount(cfg);
        if (blocks > most) {
            most = blocks;
            largest = cfg;
        }
    }
    return largest;
}

// The stage's texture groups, loaded before anything is timed.
void loadGroups(const StageCfg& cfg)
{
    bool done = false;
    // Kept for the length of the loading: frames drain the pool meanwhile.
    engine::Scene* owner = engine::Scene::create();
    engine::RefGuard<engine::Scene> keep(owner);
    engine::NotificationCenter::getInstance().addObserver(
        owner, [&done](engine::Ref*) { done = true; }, NOTIFICATION_RES_ASYNC_OVER);
    StageMgr::getInstance()->loadRes(cfg);
    for (int i = 0; i < 600 && !done; ++i) {
        engine::TextureCache::getInstance().waitUntilDecoded();
        frame();
    }
    engine::NotificationCenter::getInstance().removeAllObservers(owner);
}

// Looks only at the direct children of the running scene and gives null when no stage is among
// them. Its callers use the result directly, so they first run frames on the new scene.
Stage1* runningStage()
{
    for (engine::Node* child : engine::Director::getInstance().getRunningScene()->getChildren()) {
        if (auto* stage = dynamic_cast<Stage1*>(child))
            return stage;
    }
    return nullptr;
}

// The first call picks the stage, loads its textures and prints it; later calls return the same
// row. Loading runs director frames, so the view, the renderer and a running scene must be set up
// first, as main does.
const StageCfg& cfg()
{
    static const StageCfg largest = [] {
        StageCfg found = largestStage();
        loadGroups(found);
        std::printf("largest stage: Sid %d, %d blocks\n", found.Sid, objectCount(found));
        return found;
    }();
    return largest;
}

// Each iteration builds a whole new stage and draws its first frame, with no frames between for
// the stage to settle.
void BM_StageBuild(benchmark::State& state)
{
    for (auto _ : state) {
        engine::Director::getInstance().replaceScene(StageMgr::createScene(cfg()));
        frame();
    }
}
BENCHMARK(BM_StageBuild)->Unit(benchmark::kMillisecond);

void BM_DyeFrame(benchmark::State& state)
{
    engine::Director::getInstance().replaceScene(StageMgr::createScene(cfg()));
    // One second of director time, so that the stage is running and past its first moments before
    // a block is dyed.
    for (int i = 0; i < 60; ++i)
        frame();
    Stage1* stage = runningStage();
    BlockObj* block = stage->getObjs().front();
    // The block's own colour is copied here before the first dye. Dyeing takes the two in turn,
    // starting with the second, so that each dye really changes the colour.
    const std::string colours[] = {block->getObj().ColorID, "__bench"};
    int turn = 1;
    int framesLeft = 0;
    for (auto _ : state) {
        // A dye lasts 19 frames, about 0.317 s, which just covers the 0.30 s reveal. Then the next
        // one starts with the clock paused, so the measured time is that of the frames alone.
        if (framesLeft == 0) {
            state.PauseTiming();
            stage->dyeObj(block, colours[turn]);
            turn = 1 - turn;
            framesLeft = 19;
            state.ResumeTiming();
        }
        frame();
        --framesLeft;
    }
}
BENCHMARK(BM_DyeFrame)->Unit(benchmark::kMillisecond);

void BM_Screenshot(benchmark::State& state)
{
    engine::Director::getInstance().replaceScene(StageMgr::createScene(cfg()));
    for (int i = 0; i < 60; ++i)
        frame();
    // The shots overwrite one file in the writable folder, which main removes at the end.
    const std::string path = engine::FileSystem::getInstance().getWritablePath() + "shot.png";
    // No frame is drawn inside the loop, so each shot encodes the same picture. The benchmark's
    // argument chooses between RGB (0) and RGBA (1).
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Renderer::getInstance().getFrameBuffer().saveToPNG(path, state.range(0) != 0));
}
BENCHMARK(BM_Screenshot)->ArgName("alpha")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes its values by copy because nth_element reorders them. The list must not be empty. An even
// count gives the upper middle: of 1140 frames, the 571st smallest; of 15 shots, the exact middle
// one.
double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Dye frames and frame-buffer copies taken in turns (the frames of a dye, then as many copies),
// so that both see the same machine; the dye frames as the director draws them (only the tiles
// that changed), and, every other dye, with a full redraw of every frame.
void printDyeFrameAgainstCopy()
{
    engine::Director::getInstance().replaceScene(StageMgr::createScene(cfg()));
    for (int i = 0; i < 60; ++i)
        frame();
    Stage1* stage = runningStage();
    BlockObj* block = stage->getObjs().front();
    const std::string colours[] = {block->getObj().ColorID, "__bench"};
    const engine::Canvas& frameBuffer = engine::Renderer::getInstance().getFrameBuffer();
    std::vector<uint32_t> copy(static_cast<std::size_t>(frameBuffer.getWidth()) * frameBuffer.getHeight());
    std::vector<double> frames, fullFrames, copies;
    for (int dye = 0; dye < 120; ++dye) {
        const bool full = dye % 2 != 0;
        if (full)
            engine::Director::getInstance().setFrameDrawer(
                [](engine::Scene* scene) { engine::Renderer::getInstance().drawScene(scene); });
        stage->dyeObj(block, colours[1 - (dye / 2) % 2]);
        for (int i = 0; i < 19; ++i) {
            const auto start = std::chrono::steady_clock::now();
            frame();
            (full ? fullFrames : frames).push_back(msSince(start));
        }
        engine::Renderer::getInstance().install();
        for (int i = 0; i < 19; ++i) {
            const auto start = std::chrono::steady_clock::now();
            std::memcpy(copy.data(), frameBuffer.getPixels(), copy.size() * 4);
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
            copies.push_back(msSince(start));
        }
    }
    const double dyeFrame = median(frames), fullFrame = median(fullFrames), plainCopy = median(copies);
    std::printf("dye frame: median %.3f ms; frame-buffer copy: median %.3f ms; dye frame = %.1fx the copy "
                "(target: at most 3x)\n",
                dyeFrame, plainCopy, dyeFrame / plainCopy);
    std::printf("dye frame with a full redraw: median %.3f ms = %.1fx the copy\n", fullFrame, fullFrame / plainCopy);
    const std::string path = engine::FileSystem::getInstance().getWritablePath() + "shot.png";
    for (bool alpha : {false, true}) {
        std::vector<double> shots;
        for (int i = 0; i < 15; ++i) {
            const auto start = std::chrono::steady_clock::now();
            frameBuffer.saveToPNG(path, alpha);
            shots.push_back(msSince(start));
        }
        std::printf("screenshot (%s, encoded and written): median %.2f ms (target: under 15 ms)\n",
                    alpha ? "RGBA" : "RGB", median(shots));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const char* root = std::getenv("RES_ROOT");
    // One known table stands for the whole tree: if it is missing, the program stops with status 1
    // before anything is set up.
    if (!root || !std::filesystem::exists(std::string(root) + "/csv/Stage01.csv")) {
        std::fprintf(stderr, "set RES_ROOT to the built content pack (build/res)\n");
        return 1;
    }
    const std::filesystem::path writable = std::filesystem::temp_directory_path() / "bench_stage_play";
    std::filesystem::create_directories(writable);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setWritablePath(writable.string() + "/");
    files.setResourceRoot(root);
    files.setSearchPaths(resourceSearchPaths());
    engine::Director& director = engine::Director::getInstance();
    engine::GLView* view = engine::GLViewHeadless::create("bench");
    view->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::EXACT_FIT);
    director.setOpenGLView(view);
    engine::Renderer::getInstance().install();
    // The empty scene lets frames run before there is a stage; the texture loading in cfg()
    // depends on it.
    director.runWithScene(engine::Scene::create());
    frame();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after the benchmarks whatever filter was given, and before the folder is removed,
    // because its screenshots are written there. The targets it prints do not affect the exit
    // status.
    printDyeFrameAgainstCopy();
    std::filesystem::remove_all(writable);
    return 0;
}
