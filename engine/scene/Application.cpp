/*
 * Carries a game from launch to its last frame: runApplication launches the application object,
 * then ticks it until the director ends or the frame limit is reached. Each tick moves a manual
 * clock before it runs the director's frame. The current application and the GL attributes are
 * file-level state reached through static methods.
 */
#include "engine/scene/Application.h"

#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

Application* g_instance = nullptr;
GLContextAttrs g_glContextAttrs;

} // namespace

Application::Application()
{
    if (g_instance) {
        ENGINE_LOG("app", "a second application object replaces the first");
    }
    g_instance = this;
}

Application::~Application()
{
    // Destroying an application that a second one has replaced must not clear the second one's
    // pointer.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

Application* Application::getInstance()
{
    return g_instance;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs)
{
    g_glContextAttrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs()
{
    return g_glContextAttrs;
}

bool Application::launch()
{
    if (m_launched) {
        return m_launchResult;
    }
    // Set before the handlers run, so a nested launch() returns false, the result so far, instead
    // of launching again.
    m_launched = true;
    MainThreadQueue::getInstance().bindToCurrentThread();
    initGLContextAttrs();
    m_launchResult = applicationDidFinishLaunching();
    return m_launchResult;
}

void Application::tick(float dt)
{
    Clock& clock = Clock::getInstance();
    if (clock.isManual()) {
        clock.advance(dt);
    }
    Director::getInstance().mainLoop(dt);
}

void Application::enterBackground()
{
    applicationDidEnterBackground();
    KeyValueStore::getInstance().flush();
}

void Application::enterForeground()
{
    applicationWillEnterForeground();
}

int runApplication(Application& app, uint64_t maxFrames, const std::function<void(uint64_t frame)>& beforeFrame)
{
    if (!app.launch()) {
        return 1;
    }
    Director& director = Director::getInstance();
    // An end() inside beforeFrame is still followed by its tick, which then only drains the pool.
    for (uint64_t frame = 0; !director.isEnded() && (maxFrames == 0 || frame < maxFrames); ++frame) {
        if (beforeFrame) {
            beforeFrame(frame);
        }
        app.tick(director.getAnimationInterval());
    }
    return 0;
}

} // namespace engine
