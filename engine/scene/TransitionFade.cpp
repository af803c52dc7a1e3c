/*
 * Plays a timed change between two scenes, then hands the incoming one to the director. onEnter()
 * starts the incoming scene and the frame updates, update() turns elapsed time into the layer's
 * opacity, and finish() or an early onExit() ends the fade. Both scene pointers own a reference,
 * given up through retire() or in the destructor.
 */
#include "engine/scene/TransitionFade.h"

#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

#include <algorithm>

namespace engine {

TransitionFade* TransitionFade::create(float seconds, Scene* scene, const Color3B& color)
{
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(seconds, scene, color)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionFade::initWithDuration(float seconds, Scene* scene, const Color3B& color)
{
    if (!scene || !Scene::init()) {
        return false;
    }
    m_duration = std::max(seconds, 0.0f);
    m_inScene = scene;
    m_inScene->retain();
    m_layer = LayerColor::create(Color4B(color, 0));
    addChild(m_layer);
    return true;
}

TransitionFade::~TransitionFade()
{
    if (m_inScene) {
        m_inScene->release();
    }
    if (m_outScene) {
        m_outScene->release();
    }
}

Scene* TransitionFade::getShownScene() const
{
    // With a duration of 1 the switch comes at 0.5 elapsed, where the opacity curve in update()
    // peaks at 255, so the colour covers the change.
    if (m_outScene && !m_finished && m_elapsed * 2 < m_duration) {
        return m_outScene;
    }
    return m_inScene;
}

void TransitionFade::onEnter()
{
    Scene::onEnter();
    Director::getInstance().setInputEnabled(false);
    m_inScene->onEnter();
    scheduleUpdate();
}

void TransitionFade::update(float dt)
{
    if (m_finished) {
        return;
    }
    m_elapsed += dt;
    // Same slack as the timers: float frame deltas must not cost the fade a frame.
    if (m_elapsed + 1e-6 >= m_duration) {
        finish();
        return;
    }
    // half is above zero here, since a zero duration has already finished. With a duration of 2,
    // both 0.5 and 1.5 elapsed give t = 0.5 and opacity 128.
    const double half = m_duration / 2;
    const double t = m_elapsed < half ? m_elapsed / half : 1 - (m_elapsed - half) / half;
    m_layer->setOpacity(static_cast<uint8_t>(std::clamp(t, 0.0, 1.0) * 255 + 0.5));
}

void TransitionFade::finish()
{
    // Set first, so that an onExit() following from the calls below does not switch input on a
    // second time.
    m_finished = true;
    m_layer->setOpacity(0);
    unscheduleUpdate();
    retire(m_outScene);
    m_inScene->onEnterTransitionDidFinish();
    Director::getInstance().setInputEnabled(true);
    Director::getInstance().finishTransition(this, m_inScene);
}

void TransitionFade::retire(Scene*& scene)
{
    if (!scene) {
        return;
    }
    Scene* leaving = scene;
    // Cleared before the handlers run, so a nested retire() or the destructor cannot release the
    // same reference again.
    scene = nullptr;
    if (leaving->isRunning()) {
        leaving->onExitTransitionDidStart();
        leaving->onExit();
    }
    leaving->cleanup();
    leaving->release();
}

void TransitionFade::onExit()
{
    Scene::onExit();
    // Cut short (another scene replaced the fade), or finished inside an outer fade: the
    // scenes it still holds leave with it. A finished fade's incoming scene normally belongs
    // to the director by now.
    retire(m_outScene);
    if (m_inScene != Director::getInstance().getRunningScene()) {
        retire(m_inScene);
    }
    if (!m_finished) {
        Director::getInstance().setInputEnabled(true);
    }
}

} // namespace engine
