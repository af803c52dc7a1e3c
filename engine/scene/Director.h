#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GLView.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class ActionManager;
class Scene;
class Scheduler;
class TransitionFade;

// Runs the frame loop. Ticks come from outside (runner or test): each mainLoop(dt) is one
// frame in this order: scene swap, input events, actions, per-frame updates, timers,
// main-thread completions, draw, autorelease pool drain. The director never moves the
// clock; whoever ticks it advances the clock by the same dt.
class Director {
public:
    static constexpr float DESIGN_WIDTH = 640;
    static constexpr float DESIGN_HEIGHT = 1136;

    static Director& getInstance();

    void mainLoop(float dt);

    // --- view --------------------------------------------------------------------------
    GLView* getOpenGLView() const { return m_view; }
    void setOpenGLView(GLView* view);
    // The design size (exact fit shows all of it), 640x1136 until a view says otherwise.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getWinSize() const { return getVisibleSize(); }

    void setAnimationInterval(float seconds) { m_animationInterval = seconds; }
    float getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }

    // --- scenes ------------------------------------------------------------------------
    Scene* getRunningScene() const { return m_runningScene; }
    // Both take effect at the start of the next frame: the old scene exits and is released,
    // the new one enters (a transition hands over at its end instead).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);

    // --- loop control ------------------------------------------------------------------
    // While stopped a frame only drains the autorelease pool.
    void stopAnimation();
    // The first frame after a restart has dt 0.
    void startAnimation();
    bool isAnimating() const { return m_animating; }
    // Ends the main loop (the runner stops ticking) and flushes the key-value store.
    void end();
    bool isEnded() const { return m_ended; }

    // --- frame hooks -------------------------------------------------------------------
    // The input module installs the pump that delivers queued events; it checks
    // isInputEnabled() itself.
    void setInputPump(std::function<void()> pump) { m_inputPump = std::move(pump); }
    void setInputEnabled(bool enabled) { m_inputEnabled = enabled; }
    bool isInputEnabled() const { return m_inputEnabled; }
    // The renderer installs the drawer; without one nothing is drawn. The scene may be null.
    void setFrameDrawer(std::function<void(Scene* running)> drawer) { m_frameDrawer = std::move(drawer); }

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    uint64_t getTotalFrames() const { return m_totalFrames; }
    // dt of the frame being run (or of the last one).
    float getDeltaTime() const { return m_deltaTime; }

private:
    friend class TransitionFade;

    Director();
    ~Director();
    void swapToNextScene();
    // Called by a transition at its end: in becomes the running scene, already entered.
    void finishTransition(TransitionFade* transition, Scene* in);

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    GLView* m_view = nullptr;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    float m_animationInterval = 1.0f / 60;
    bool m_displayStats = false;
    bool m_animating = true;
    bool m_nextDeltaZero = false;
    bool m_ended = false;
    bool m_inputEnabled = true;
    std::function<void()> m_inputPump;
    std::function<void(Scene*)> m_frameDrawer;
    bool m_sceneLeft = false;
    uint64_t m_totalFrames = 0;
    float m_deltaTime = 0;
};

} // namespace engine
