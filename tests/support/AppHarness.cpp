#include "tests/support/AppHarness.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

#include <cmath>
#include <cstdlib>

namespace test {

AppHarness::AppHarness(const std::string& resourceRoot) : m_resourceRoot(resourceRoot)
{
    if (m_resourceRoot.empty()) {
        const char* env = std::getenv("RES_ROOT");
        m_resourceRoot = env ? env : "";
    }
    engine::Clock::getInstance().setManual(EPOCH);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setWritablePath(m_writable.path());
    if (!m_resourceRoot.empty()) {
        files.setResourceRoot(m_resourceRoot);
    }
    setLanguage(engine::LanguageType::English);
    setRandomSeed(1);

    // A view already on the director is kept, so a later harness in the same process reuses it.
    engine::Director& director = engine::Director::getInstance();
    if (!director.getOpenGLView()) {
        engine::GLView* view = engine::GLViewHeadless::create("test");
        view->setDesignResolutionSize(engine::Director::DESIGN_WIDTH, engine::Director::DESIGN_HEIGHT,
                                      engine::ResolutionPolicy::EXACT_FIT);
        director.setOpenGLView(view);
    }
}

AppHarness::~AppHarness()
{
    // As a process does at exit: the writes in flight finish and their callbacks let go of what
    // they hold (a screen's shot), while the writable folder is still there.
    engine::BackgroundFileWriter::getInstance().wait();
    // What the last frame left in the pool goes with the test, so leak checks see only real leaks.
    engine::AutoreleasePool::getInstance().drain();
}

void AppHarness::tick()
{
    engine::Clock::getInstance().advance(TICK);
    engine::Director::getInstance().mainLoop(TICK);
}

void AppHarness::advance(double seconds)
{
    // TICK is a float slightly above 1/60, so 1.0 / TICK is about 59.999997 and truncation would
    // run 59 frames; rounding gives 60.
    const long long ticks = std::llround(seconds / TICK);
    for (long long i = 0; i < ticks; ++i) {
        tick();
    }
}

void AppHarness::runScene(engine::Scene* scene)
{
    engine::Director::getInstance().runWithScene(scene);
    tick();
}

void AppHarness::setLanguage(engine::LanguageType language)
{
    engine::Language::getInstance().set(language);
}

void AppHarness::setRandomSeed(uint64_t seed)
{
    engine::Random::getInstance().seed(seed);
}

} // namespace test
