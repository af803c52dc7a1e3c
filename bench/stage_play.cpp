// The sample pack's largest stage: its build from the stage-table row to the first drawn frame,
// and the frames of a dye (the 0.28 s recolour and the 0.30 s reveal), each a whole director
// frame with drawing. Needs the pack: RES_ROOT names the built resource tree.
#include "engine/platform/FileSystem.h"
#include "engine/platform/NotificationCenter.h"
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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr float FRAME = 1.0f / 60;

void frame()
{
    engine::Director::getInstance().mainLoop(FRAME);
}

int objectCount(const StageCfg& cfg)
{
    char name[64];
    std::snprintf(name, sizeof name, "StageObj_%02d_%02d_%02d.csv", cfg.Collection, cfg.Chapter, cfg.Stage);
    return static_cast<int>(EncryptUtil::loadCsv(name, true, true).size()) - 1;
}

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
    engine::Scene* owner = engine::Scene::create();
    engine::NotificationCenter::getInstance().addObserver(owner, [&done](engine::Ref*) { done = true; },
                                                         NOTIFICATION_RES_ASYNC_OVER);
    StageMgr::getInstance()->loadRes(cfg);
    for (int i = 0; i < 600 && !done; ++i) {
        engine::TextureCache::getInstance().waitUntilDecoded();
        frame();
    }
    engine::NotificationCenter::getInstance().removeAllObservers(owner);
}

Stage1* runningStage()
{
    for (engine::Node* child : engine::Director::getInstance().getRunningScene()->getChildren()) {
        if (auto* stage = dynamic_cast<Stage1*>(child))
            return stage;
    }
    return nullptr;
}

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
    for (int i = 0; i < 60; ++i)
        frame();
    Stage1* stage = runningStage();
    BlockObj* block = stage->getObjs().front();
    const std::string colours[] = {block->getObj().ColorID, "__bench"};
    int turn = 1;
    int framesLeft = 0;
    for (auto _ : state) {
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

} // namespace

int main(int argc, char** argv)
{
    const char* root = std::getenv("RES_ROOT");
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
    director.runWithScene(engine::Scene::create());
    frame();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(writable);
    return 0;
}
