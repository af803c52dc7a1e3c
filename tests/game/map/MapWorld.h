#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/data/StageMgr.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/map/SelectScene.h"
#include "game/map/StartLayer.h"
#include "game/resources/TexturesMgr.h"
#include "game/ui/UIHelper.h"
#include "tests/support/PackTest.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace maptest {

// The map of the sample pack, built straight from the progress store a test writes first, with
// the texture groups the loading screen would have brought.
class MapWorld : public test::PackTest {
protected:
    void SetUp() override
    {
        PackTest::SetUp();
        if (IsSkipped())
            return;
        engine::Renderer::getInstance().install();
        bool done = false;
        // Kept alive while it observes: ticks drain the pool it came from.
        engine::Scene* owner = engine::Scene::create();
        owner->retain();
        engine::NotificationCenter::getInstance().addObserver(
            owner, [&done](engine::Ref*) { done = true; }, NOTIFICATION_RES_ASYNC_OVER);
        TexturesMgr::getInstance()->load({"purchase", "set", "stage", "select_bg_01", "select_bg_02"});
        for (int i = 0; i < 600 && !done; ++i) {
            engine::TextureCache::getInstance().waitUntilDecoded();
            tick();
        }
        engine::NotificationCenter::getInstance().removeAllObservers(owner);
        owner->release();
        ASSERT_TRUE(done) << "the map's texture groups never loaded";
    }

public:
    // --- the save, as stage play leaves it (public: test tables write it) -------------------
    static DynamicData* save() { return DynamicData::getInstance(); }
    static void unlock(std::initializer_list<int> sids)
    {
        for (int sid : sids)
            save()->setStageUnlock(sid);
    }
    static void complete(std::initializer_list<int> sids)
    {
        for (int sid : sids) {
            save()->setStageUnlock(sid);
            save()->stageComplete(sid);
        }
    }
    // Stages 1..last-1 won in order, last unlocked and current: a map entry after those wins
    // with nothing left to reveal.
    static void playedUpTo(int last)
    {
        for (int sid = 1; sid < last; ++sid)
            complete({sid});
        unlock({last});
        save()->setLastStageSid(last);
    }
    // What a first win of sid that unlocked its first next stage leaves (the map not yet seen).
    static void firstWin(int sid)
    {
        const StageCfg cfg = StageMgr::getInstance()->getCFG(sid);
        save()->setLastCompleted(sid);
        save()->newComplete(sid);
        save()->stageComplete(sid);
        save()->setNewCompleteForks(cfg.IsForks);
        if (cfg.IsForks) {
            save()->setNewCompleteForksStage(sid);
            save()->setLastForksChoiceSid(sid);
            return;
        }
        save()->setLastStageSid(sid);
        if (cfg.Next.empty() || save()->isStageUnlock(cfg.Next.front()))
            return;
        save()->setStageUnlock(cfg.Next.front());
        save()->setNewStage(cfg.Next.front());
        save()->setNewUnlock(true);
        save()->setLastStageSid(cfg.Next.front());
    }

protected:
    // --- the map ------------------------------------------------------------------------------
    SelectLayer* openMap(bool withTitle = false)
    {
        runScene(SelectScene::createScene(withTitle));
        return map();
    }
    static engine::Node* sceneLayer()
    {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene))
            scene = fade->getInScene();
        for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>()) {
            if (dynamic_cast<SelectScene*>(child))
                return child;
        }
        return nullptr;
    }
    template <class T>
    static T* layerChild()
    {
        engine::Node* layer = sceneLayer();
        for (engine::Node* child : layer ? layer->getChildren() : std::vector<engine::Node*>()) {
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        }
        return nullptr;
    }
    static SelectLayer* map() { return layerChild<SelectLayer>(); }
    static StartLayer* title() { return layerChild<StartLayer>(); }
    // The first child of the map layer that is a T (screens over the map, tutorials).
    template <class T>
    static T* overlay()
    {
        for (engine::Node* child : map() ? map()->getChildren() : std::vector<engine::Node*>()) {
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        }
        return nullptr;
    }
    static engine::Button* button(int sid, bool fork = false) { return map()->getBT(sid, fork); }
    static engine::Node* effect() { return UIHelper::getChild(map(), "StageBTEeffectNode"); }
    // Whether a button shows that sprite frame in its normal state.
    static bool shows(engine::Button* b, const std::string& frame)
    {
        return b && b->getNormalFrame() &&
               b->getNormalFrame() == engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    }

    // The map's own taps: at the button, as a player's finger.
    static void tapButton(engine::Button* b) { test::TouchDriver::tapNode(b); }

    // Paths of the sounds started since the last call.
    static std::vector<std::string> soundsPlayed()
    {
        std::vector<std::string> paths;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance().calls())
            if (call.op == "play")
                paths.push_back(call.path);
        engine::AudioEngine::getInstance().clearCalls();
        return paths;
    }
    static int countSound(const std::vector<std::string>& paths, const std::string& file)
    {
        return static_cast<int>(std::count_if(paths.begin(), paths.end(), [&file](const std::string& path) {
            return path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0;
        }));
    }

    // MAP_SHOTS=<folder> keeps a picture of the frame, to look at.
    static void shot(const std::string& name)
    {
        if (const char* folder = std::getenv("MAP_SHOTS"))
            engine::Renderer::getInstance().getFrameBuffer().saveToPNG(std::string(folder) + "/" + name + ".png",
                                                                       false);
    }
};

} // namespace maptest
