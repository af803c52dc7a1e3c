// The stage map of the sample pack, mid-story: its build from the loading screen's hand-over
// to the first drawn frame, and a frame while the map scrolls, each a whole director frame with
// drawing; then the process's memory over 100,000 frames of the map, scrolled up and down
// through its whole length and held still in turns. Needs the pack: RES_ROOT names the built
// resource tree.
#include "engine/platform/FileSystem.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Renderer.h"
#include "engine/render/TransformedCopy.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/ScrollView.h"
#include "game/app/SearchPaths.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/map/SelectLayer.h"
#include "game/map/SelectScene.h"
#include "game/resources/TexturesMgr.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The director is moved by this fixed step and not by the wall clock, so a count of frames is also
// a length of time: 180 frames are 3 seconds of the game however fast they run.
constexpr float FRAME = 1.0f / 60;

void frame()
{
    engine::Director::getInstance().mainLoop(FRAME);
}

// The groups the loading screen brings for the map, loaded before anything is timed.
void loadGroups()
{
    bool done = false;
    // Kept alive while it observes: frames drain the pool it came from.
    engine::Scene* owner = engine::Scene::create();
    owner->retain();
    engine::NotificationCenter::getInstance().addObserver(
        owner, [&done](engine::Ref*) { done = true; }, NOTIFICATION_RES_ASYNC_OVER);
    TexturesMgr::getInstance()->load({"purchase", "set", "stage", "select_bg_01", "select_bg_02"});
    for (int i = 0; i < 600 && !done; ++i) {
        engine::TextureCache::getInstance().waitUntilDecoded();
        frame();
    }
    engine::NotificationCenter::getInstance().removeAllObservers(owner);
    owner->release();
}

// Twenty stages won, a branch of each fork on the way open.
void midStory()
{
    DynamicData* save = DynamicData::getInstance();
    for (int sid = 1; sid <= 20; ++sid) {
        save->setStageUnlock(sid);
        save->stageComplete(sid);
    }
    save->setStageUnlock(21);
    save->setStageUnlock(26);
    save->setLastStageSid(21);
}

// Looks exactly two levels below the running scene and gives null when no map is there. The caller
// uses the result directly, so the map's scene must be running by then.
SelectLayer* runningMap()
{
    for (engine::Node* child : engine::Director::getInstance().getRunningScene()->getChildren())
        for (engine::Node* layer : child->getChildren())
            if (auto* map = dynamic_cast<SelectLayer*>(layer))
                return map;
    return nullptr;
}

void BM_MapBuild(benchmark::State& state)
{
    for (auto _ : state) {
        // The timed part covers creating the map's scene and its fade, the replacement and the one
        // frame that follows.
        engine::Director::getInstance().replaceScene(
            engine::TransitionFade::create(1.5f, SelectScene::createScene(false), engine::Color3B::WHITE));
        frame();
        state.PauseTiming();
        // The fade of 1.5 s takes 90 frames; 100 untimed ones carry it past its end, so the next
        // turn replaces a settled map and not a running transition.
        for (int i = 0; i < 100; ++i)
            frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapBuild)->Unit(benchmark::kMillisecond);

void BM_MapScrollFrame(benchmark::State& state)
{
    engine::Director::getInstance().replaceScene(SelectScene::createScene(false));
    for (int i = 0; i < 180; ++i)
        frame();
    engine::ScrollView* scroll = runningMap()->getSelectScroll();
    // The container's y runs from low to 0, low being the view height less the content height.
    // With content 3136 high, low is -2000 and the scroll starts in the middle, at -1000.
    const float low = 1136 - scroll->getInnerContainerSize().height;
    float y = low / 2;
    float step = 12;
    for (auto _ : state) {
        y += step;
        // The turn comes after the limit is crossed, and that position is still shown for one
        // frame: from -5 the container goes to 7, then back to -5.
        if (y > 0 || y < low)
            step = -step;
        scroll->setInnerContainerPosition(engine::Vec2(-200, y));
        frame();
    }
}
BENCHMARK(BM_MapScrollFrame)->Unit(benchmark::kMillisecond);

// Resident memory in MB.
double residentMB()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void printMapMemory()
{
    constexpr int FRAMES = 100000, REPORT_EVERY = 10000;
    engine::Director::getInstance().replaceScene(SelectScene::createScene(false));
    for (int i = 0; i < 180; ++i)
        frame();
    engine::ScrollView* scroll = runningMap()->getSelectScroll();
    const float low = 1136 - scroll->getInnerContainerSize().height;
    float y = 0, step = -3;
    double least = 1e9, most = 0;
    std::printf("map memory over %d frames (resident MB; kept picture copies MB):", FRAMES);
    for (int i = 1; i <= FRAMES; ++i) {
        // Ten seconds of scrolling, then ten held still.
        if ((i / 600) % 2 == 0) {
            y += step;
            if (y > 0 || y < low)
                step = -step;
            scroll->setInnerContainerPosition(engine::Vec2(-200, y));
        }
        frame();
        if (i % REPORT_EVERY == 0) {
            const double now = residentMB();
            least = std::min(least, now);
            most = std::max(most, now);
            std::printf(" %.1f (%.1f)", now, static_cast<double>(engine::TransformedCopy::keptBytes()) / (1 << 20));
        }
    }
    std::printf("\nmap memory from frame %d on: %.1f to %.1f MB (target: flat)\n", REPORT_EVERY, least, most);
}

} // namespace

int main(int argc, char** argv)
{
    const char* root = std::getenv("RES_ROOT");
    if (!root || !std::filesystem::exists(std::string(root) + "/csv/Stage01.csv")) {
        std::fprintf(stderr, "set RES_ROOT to the built content pack (build/res)\n");
        return 1;
    }
    const std::filesystem::path writable = std::filesystem::temp_directory_path() / "bench_map_select";
    std::filesystem::remove_all(writable);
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
    loadGroups();
    midStory();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printMapMemory();
    std::filesystem::remove_all(writable);
    return 0;
}
