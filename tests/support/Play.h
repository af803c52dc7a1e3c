#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Clock.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventKeyboard.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TransitionFade.h"
#include "engine/texture/TextureCache.h"
#include "game/data/DataMgr.h"
#include "game/map/CollectMgr.h"
#include "game/map/LoadingUI.h"
#include "game/map/PictureUI.h"
#include "game/map/SelectLayer.h"
#include "game/map/StoryUI.h"
#include "game/stage/BlockObj.h"
#include "game/stage/Stage.h"
#include "game/stage/Stage1.h"
#include "game/stage/TipsMgr.h"
#include "game/ui/UIHelper.h"

#include <json/json.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The game played as a player plays it: input through the engine's input queue, time through
// its manual clock, one director frame at a time. Shared by the road tests, the playthrough and
// its benchmark. A step that does not go as a player expects tells the fault hook why and
// returns false (or nothing); tests turn that into a failure, the benchmark stops.
namespace play {

constexpr int FRAMES_PER_SECOND = 60;
constexpr float FRAME_SECONDS = 1.0f / FRAMES_PER_SECOND;

using FaultHook = std::function<void(const std::string& why)>;

inline FaultHook& faultHook()
{
    static FaultHook hook = [](const std::string& why) { std::fprintf(stderr, "play: %s\n", why.c_str()); };
    return hook;
}

inline bool fault(const std::string& why)
{
    faultHook()(why);
    return false;
}

// When set, every frame's director time in seconds (the benchmark's measure).
inline std::vector<double>*& frameTimes()
{
    static std::vector<double>* times = nullptr;
    return times;
}

// When set, told after every frame of its director time in seconds.
inline std::function<void(double seconds)>& frameObserver()
{
    static std::function<void(double)> observer;
    return observer;
}

// One frame: the pictures asked for so far decoded first (they load on worker threads, and these
// frames run far faster than real time), the manual clock moved, the director's frame.
inline void frame()
{
    engine::TextureCache::getInstance().waitUntilDecoded();
    engine::Clock& clock = engine::Clock::getInstance();
    if (clock.isManual())
        clock.advance(FRAME_SECONDS);
    std::vector<double>* times = frameTimes();
    const std::function<void(double)>& observer = frameObserver();
    if (times || observer) {
        const auto start = std::chrono::steady_clock::now();
        engine::Director::getInstance().mainLoop(FRAME_SECONDS);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (times)
            times->push_back(seconds);
        if (observer)
            observer(seconds);
    } else {
        engine::Director::getInstance().mainLoop(FRAME_SECONDS);
    }
}

inline void frames(int n)
{
    for (int i = 0; i < n; ++i)
        frame();
}

// Whole frames, rounded to the nearest.
inline void wait(double seconds)
{
    frames(static_cast<int>(std::llround(seconds / FRAME_SECONDS)));
}

// Frames until ready() or the time is up; whether it became ready.
template <class Ready>
bool waitFor(Ready ready, double seconds)
{
    for (int i = 0; i < static_cast<int>(seconds * FRAMES_PER_SECOND); ++i) {
        if (ready())
            return true;
        frame();
    }
    return ready();
}

// --- input ---------------------------------------------------------------------------------------
// Down in one frame, up in the next.
inline void tap(const engine::Vec2& at)
{
    engine::InputQueue::getInstance().touchBegan(0, at);
    frame();
    engine::InputQueue::getInstance().touchEnded(0, at);
    frame();
}

// Down at from, `steps` moves one a frame ending at to, up there in the frame after.
inline void drag(const engine::Vec2& from, const engine::Vec2& to, int steps)
{
    engine::InputQueue::getInstance().touchBegan(0, from);
    frame();
    for (int i = 1; i <= steps; ++i) {
        engine::InputQueue::getInstance().touchMoved(0, from + (to - from) * (static_cast<float>(i) / steps));
        frame();
    }
    engine::InputQueue::getInstance().touchEnded(0, to);
    frame();
}

inline void back()
{
    engine::InputQueue::getInstance().keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    engine::InputQueue::getInstance().keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    frame();
}

inline engine::Vec2 centreOf(const engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// A tap on the middle of the node's content box.
inline bool tapNode(const engine::Node* node, const std::string& what)
{
    if (!node)
        return fault("nothing to tap: " + what);
    tap(centreOf(node));
    return true;
}

// A tap on the node named `name` at any depth under root.
inline bool tapNamed(engine::Node* root, const std::string& name)
{
    return tapNode(root ? UIHelper::getChild(root, name) : nullptr, name);
}

// --- scenes --------------------------------------------------------------------------------------
// The running scene once no fade is running; null during a fade.
inline engine::Scene* settledScene()
{
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    return dynamic_cast<engine::TransitionFade*>(running) ? nullptr : running;
}

// The scene the running scene is, or fades into.
inline engine::Scene* comingScene()
{
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(running))
        return fade->getInScene();
    return running;
}

// The first child of type T of node.
template <class T>
T* childOf(engine::Node* node)
{
    for (engine::Node* child : node ? node->getChildren() : std::vector<engine::Node*>()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

// The stage of the settled scene.
inline Stage1* stage()
{
    return childOf<Stage1>(settledScene());
}

// The loading screen of the running scene or of the scene it fades into.
inline LoadingUI* loading()
{
    return childOf<LoadingUI>(comingScene());
}

// --- blocks --------------------------------------------------------------------------------------
// The block a touch at p goes to: the first in table order whose own pixels are there (only
// jigsaw pieces while pieces is set, as the jigsaw takes them).
inline BlockObj* blockAt(Stage* stage, const engine::Vec2& p, bool pieces = false)
{
    engine::Touch touch(0, p);
    for (BlockObj* block : stage->getObjs()) {
        if ((!pieces || block->isPuzzle()) && block->containsTouch(&touch))
            return block;
    }
    return nullptr;
}

// A world point that the stage's own hit test gives to block, searched outwards from the middle
// of its sprite.
inline std::optional<engine::Vec2> pointOn(Stage* stage, BlockObj* block, bool pieces = false)
{
    if (!block) {
        fault("no such block");
        return std::nullopt;
    }
    engine::Sprite* sprite = block->getObj().node;
    const engine::Size size = sprite->getContentSize();
    const float x = size.width / 2, y = size.height / 2;
    for (float dy = 0; dy < size.height / 2; dy += 2) {
        for (float dx = 0; dx < size.width / 2; dx += 2) {
            for (const engine::Vec2 local : {engine::Vec2(x + dx, y + dy), engine::Vec2(x - dx, y - dy),
                                             engine::Vec2(x + dx, y - dy), engine::Vec2(x - dx, y + dy)}) {
                const engine::Vec2 world = sprite->convertToWorldSpace(local);
                if (blockAt(stage, world, pieces) == block)
                    return world;
            }
        }
    }
    fault("block " + block->getObj().ID + " cannot be touched");
    return std::nullopt;
}

inline bool tapBlock(Stage* stage, const std::string& id)
{
    const std::optional<engine::Vec2> at = pointOn(stage, stage->getBlockObj(id));
    if (!at)
        return fault("no point of block " + id);
    tap(*at);
    return true;
}

// The stage's stored solution (its hint file), tapped move by move on the blocks' own pixels:
// the region to lift, then the region to drop it on once the lift has settled.
inline bool winByHints(Stage1* stage)
{
    if (!waitFor([stage] { return stage->isCanTouch(); }, 12))
        return fault("stage " + std::to_string(stage->getCfg().Sid) + " never became touchable");
    const Json::Value moves = TipsMgr::getInstance()->getTipsValue();
    if (!moves.isArray() || moves.empty())
        return fault("stage " + std::to_string(stage->getCfg().Sid) + " has no stored solution");
    // Each tap once the stage takes touches again (in hint mode the next move shows 0.85 s after a drop).
    const auto ready = [stage] { return waitFor([stage] { return stage->isCanTouch(); }, 3); };
    for (const Json::Value& move : moves) {
        if (!ready() || !tapBlock(stage, move["dyerID"].asString()))
            return fault("the lift of " + move["dyerID"].asString() + " in stage " +
                         std::to_string(stage->getCfg().Sid));
        wait(0.4);
        if (!ready() || !tapBlock(stage, move["dyedID"].asString()))
            return fault("the drop on " + move["dyedID"].asString() + " in stage " +
                         std::to_string(stage->getCfg().Sid));
        wait(0.5);
    }
    if (!stage->isWin())
        return fault("stage " + std::to_string(stage->getCfg().Sid) + " is not won by its stored solution");
    return true;
}

// --- the story page ------------------------------------------------------------------------------
// Enter on the story page of sid (a heart spent), the stage's collection picture, when it has
// one, flipped open and closed by a tap, and the loading screen for the stage.
inline bool enterFromStoryPage(StoryUI* page, int sid)
{
    if (!page || page->getCfg().Sid != sid)
        return fault("no story page of stage " + std::to_string(sid));
    const int hearts = DataMgr::getInstance()->getHeart();
    if (!tapNamed(page, "EnterBT"))
        return false;
    if (DataMgr::getInstance()->getHeart() != hearts - 1)
        fault("Enter did not spend one heart");
    if (CollectMgr::getInstance()->isCollectSid(sid)) {
        if (!waitFor([page] { return UIHelper::getChild(page, "PictureUI") != nullptr; }, 4))
            return fault("no picture of stage " + std::to_string(sid));
        auto* picture = static_cast<PictureUI*>(UIHelper::getChild(page, "PictureUI"));
        if (!waitFor([picture] { return picture->isCanClose(); }, 3))
            return fault("the picture cannot be closed");
        tap(engine::Vec2(320, 1000));
    }
    if (!waitFor([] { return loading() != nullptr; }, 3))
        return fault("no loading screen after the story page");
    if (loading()->getKind() != 3 || loading()->getStageId() != sid)
        fault("the loading screen is not for stage " + std::to_string(sid));
    return true;
}

} // namespace play
