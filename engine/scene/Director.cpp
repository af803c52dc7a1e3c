/*
 * Drives one frame per mainLoop call and owns the hand-over between scenes. A requested scene is
 * parked with a reference of its own and swapped in at the start of a later frame, so no scene is
 * torn down by the swap while its own actions or timers run. That reference travels from the
 * pending slot to the running slot, and is released once the scene has left.
 */
#include "engine/scene/Director.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionFade.h"

#include <malloc.h>

namespace engine {

Director& Director::getInstance()
{
    // Never destroyed: nodes held by other singletons may outlive any exit-time order.
    static Director* director = new Director();
    return *director;
}

Director::Director() : m_scheduler(std::make_unique<Scheduler>()), m_actionManager(std::make_unique<ActionManager>()) {}

Director::~Director() = default;

void Director::setOpenGLView(GLView* view)
{
    if (view == m_view) {
        return;
    }
    if (view) {
        view->retain();
    }
    if (m_view) {
        m_view->release();
    }
    m_view = view;
}

Size Director::getVisibleSize() const
{
    return m_view ? m_view->getVisibleSize() : Size(DESIGN_WIDTH, DESIGN_HEIGHT);
}

void Director::runWithScene(Scene* scene)
{
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    // A second request before the swap displaces the first, which is released without ever
    // entering.
    if (!scene || scene == m_nextScene) {
        return;
    }
    scene->retain();
    if (m_nextScene) {
        m_nextScene->release();
    }
    m_nextScene = scene;
}

void Director::swapToNextScene()
{
    Scene* next = m_nextScene;
    // Cleared before any scene handler runs, so a replaceScene made from onEnter or onExit is
    // queued for the next frame instead of being lost.
    m_nextScene = nullptr;
    Scene* old = m_runningScene;

    if (auto* transition = dynamic_cast<TransitionFade*>(next)) {
        // The old scene keeps running under the fade, which takes over our reference to it.
        transition->setOutScene(old);
        m_runningScene = transition;
        transition->onEnter();
        transition->onEnterTransitionDidFinish();
        return;
    }

    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    m_runningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    // Released only after the new scene has entered; old is null on the very first swap.
    if (old) {
        old->release();
        m_sceneLeft = true;
    }
}

void Director::finishTransition(TransitionFade* transition, Scene* in)
{
    if (m_runningScene != transition) {
        return; // a fade inside another fade: the outer one hands over
    }
    // Taken before the transition is cleaned up and released, so the incoming scene survives
    // whatever the transition lets go.
    in->retain();
    m_runningScene = in;
    transition->onExitTransitionDidStart();
    transition->onExit();
    transition->cleanup();
    transition->release();
    m_sceneLeft = true;
}

void Director::stopAnimation()
{
    m_animating = false;
}

void Director::startAnimation()
{
    // Without this check, a call while already running would zero the next frame's dt.
    if (m_animating) {
        return;
    }
    m_animating = true;
    m_nextDeltaZero = true;
}

void Director::end()
{
    m_ended = true;
    KeyValueStore::getInstance().flush();
}

void Director::mainLoop(float dt)
{
    MainThreadQueue::getInstance().bindToCurrentThread();
    if (!m_animating || m_ended) {
        AutoreleasePool::getInstance().drain();
        return;
    }
    ++m_totalFrames;
    m_deltaTime = m_nextDeltaZero ? 0 : dt;
    m_nextDeltaZero = false;
    // Both are stamped before the swap, so an action added in a scene's onEnter counts as added
    // this frame and first steps in the next.
    m_scheduler->beginFrame(m_totalFrames);
    m_actionManager->beginFrame(m_totalFrames);

    if (m_nextScene) {
        swapToNextScene();
    }
    if (m_inputPump) {
        m_inputPump();
    }
    m_actionManager->update(m_deltaTime);
    m_scheduler->update(m_deltaTime);
    MainThreadQueue::getInstance().runPending();
    if (m_frameDrawer) {
        m_frameDrawer(m_runningScene);
    }
    // Drained before the trim below, so memory freed by the pool can be handed back too.
    AutoreleasePool::getInstance().drain();
    if (m_sceneLeft) {
        // The scene that went freed its pictures: hand the pages back, or the process keeps
        // the peak of every scene it has shown.
        m_sceneLeft = false;
        malloc_trim(0);
    }
}

} // namespace engine
