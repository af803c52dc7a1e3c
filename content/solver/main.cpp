// Writes the pack's hint files: every stage of a built pack is built with the stage solver on,
// which solves it as it enters and writes "tips_CC_HH_SS" and its entry of "stepAlgorithm.json"
// into the writable path; the hint files are then installed into the pack's "json/tips".
//
//     content_solver <res dir> <work dir>

#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/texture/SpriteFrameCache.h"
#include "game/app/SearchPaths.h"
#include "game/data/EncryptUtil.h"
#include "game/data/StageMgr.h"
#include "game/stage/Stage1.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A stage built in solver mode: the developer build's switch.
class SolverStage : public Stage1 {
public:
    static engine::Scene* createScene(const StageCfg& cfg)
    {
        auto* stage = new SolverStage();
        if (!stage->init(cfg)) {
            delete stage;
            return nullptr;
        }
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(stage);
        stage->release();
        return scene;
    }

private:
    SolverStage() { m_isAlgorithm = true; }
};

std::string hintName(const StageCfg& cfg)
{
    char name[32];
    std::snprintf(name, sizeof name, "tips_%02d_%02d_%02d", cfg.Collection, cfg.Chapter, cfg.Stage);
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <res dir> <work dir>\n", argv[0]);
        return 2;
    }
    const std::string res = argv[1];
    const std::string work = std::string(argv[2]) + "/";
    std::error_code code;
    // A fresh table of step counts for this pack.
    fs::remove_all(work, code);
    fs::create_directories(work, code);
    fs::create_directories(res + "/json/tips", code);

    engine::Clock::getInstance().setManual(0);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setResourceRoot(res);
    files.setWritablePath(work);
    files.setSearchPaths(resourceSearchPaths());
    engine::Director& director = engine::Director::getInstance();
    engine::GLView* view = engine::GLViewHeadless::create("content_solver");
    view->setDesignResolutionSize(engine::Director::DESIGN_WIDTH, engine::Director::DESIGN_HEIGHT,
                                  engine::ResolutionPolicy::EXACT_FIT);
    director.setOpenGLView(view);

    int unsolved = 0;
    for (const StageCfg& cfg : StageMgr::getInstance()->getStages()) {
        for (const std::string& list : {std::string("purchase.plist"), std::string("game.plist"),
                                        std::string("animation.plist"), cfg.ResGroup + ".plist"})
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(list);
        engine::Scene* scene = SolverStage::createScene(cfg);
        if (!scene) {
            std::fprintf(stderr, "content_solver: stage %d cannot be built\n", cfg.Sid);
            return 1;
        }
        if (director.getRunningScene())
            director.replaceScene(scene);
        else
            director.runWithScene(scene);
        // The stage enters, and so solves itself, in this frame.
        director.mainLoop(1.0f / 60);

        const std::string name = hintName(cfg);
        if (!files.isFileExist(work + name)) {
            std::fprintf(stderr, "content_solver: stage %d has no solution\n", cfg.Sid);
            ++unsolved;
            continue;
        }
        fs::copy_file(work + name, res + "/json/tips/" + name, fs::copy_options::overwrite_existing, code);
        if (code) {
            std::fprintf(stderr, "content_solver: cannot install %s: %s\n", name.c_str(), code.message().c_str());
            return 1;
        }
        const Json::Value hint = EncryptUtil::loadJson(name, false, false);
        std::printf("stage %2d  %-8s %u moves (steps %d)\n", cfg.Sid, name.c_str() + 5, hint.size(), cfg.SpecifiedStep);
    }
    return unsolved == 0 ? 0 : 1;
}
