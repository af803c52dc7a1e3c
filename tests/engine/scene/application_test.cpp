/*
 * Follows an application from launch through its frames to the background and to its exit code.
 * RecordingApp logs the lifecycle calls in order, and the tests compare that log with what the
 * director, the clock and the stored file show. runApplication() drives the frames and hands each
 * frame's index to a callback; it stops at the given number of frames or, with a number of 0, when
 * the director ends.
 */
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

using engine::Application;
using engine::Director;

namespace {

// Logs its lifecycle calls. Constructing one makes it the current application instance, and
// launchResult selects whether the launch succeeds; a failed launch puts no scene on.
class RecordingApp : public Application {
public:
    void initGLContextAttrs() override
    {
        calls.push_back("attrs");
        engine::GLContextAttrs attrs;
        // Read back after the launch, to show that what this hook sets is kept.
        attrs.depthBits = 16;
        setGLContextAttrs(attrs);
    }
    bool applicationDidFinishLaunching() override
    {
        calls.push_back("launch");
        if (launchResult) {
            Director::getInstance().runWithScene(engine::Scene::create());
        }
        return launchResult;
    }
    void applicationDidEnterBackground() override
    {
        calls.push_back("background");
        engine::KeyValueStore::getInstance().setBool("left", true); // no flush of its own
    }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }

    std::vector<std::string> calls;
    bool launchResult = true;
};

// Adds nothing to the harness; it only gives these tests their own suite name.
class ApplicationTest : public test::AppHarnessTest {};

} // namespace

TEST_F(ApplicationTest, LaunchesOnceAndRunsFramesAtTheAnimationInterval)
{
    RecordingApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    const double start = engine::Clock::getInstance().monotonicSeconds();
    std::vector<uint64_t> seen;
    EXPECT_EQ(engine::runApplication(app, 30, [&](uint64_t frame) { seen.push_back(frame); }), 0);

    EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch"}));
    EXPECT_EQ(Application::getGLContextAttrs().depthBits, 16);
    EXPECT_EQ(seen.size(), 30u);
    // Frame indices start at 0, so the 30th frame is number 29.
    EXPECT_EQ(seen.back(), 29u);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), 30u);
    // 30 frames at 60 per second move the clock by 0.5 s; the tolerance only absorbs rounding.
    EXPECT_NEAR(engine::Clock::getInstance().monotonicSeconds() - start, 0.5, 1e-4);
    EXPECT_NE(Director::getInstance().getRunningScene(), nullptr);

    EXPECT_TRUE(app.launch()); // a second launch does nothing
    EXPECT_EQ(app.calls.size(), 2u);
}

TEST_F(ApplicationTest, RunStopsWhenTheDirectorEndsAndFailsWhenLaunchFails)
{
    RecordingApp app;
    const int code = engine::runApplication(app, 0, [](uint64_t frame) {
        // The callback comes before its frame is counted: ending at index 4 leaves the frames 0 to
        // 3, a total of 4.
        if (frame == 4) {
            Director::getInstance().end();
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), 4u);

    // The first app still exists, yet the newer one becomes the current instance.
    RecordingApp failing;
    failing.launchResult = false;
    // A failed launch gives exit code 1, whereas ending through the director gives 0.
    EXPECT_EQ(engine::runApplication(failing, 10), 1);
    EXPECT_EQ(Application::getInstance(), &failing);
}

TEST_F(ApplicationTest, BackgroundRunsTheHandlerThenFlushesTheStore)
{
    RecordingApp app;
    app.launch();
    const std::string file = engine::FileSystem::getInstance().getWritablePath() + engine::KeyValueStore::FILE_NAME;
    app.enterBackground();
    // The handler stored this key without flushing, so finding it on disk shows that the flush
    // comes after the handler.
    EXPECT_NE(engine::FileSystem::getInstance().getStringFromFile(file).find("left"), std::string::npos);
    app.enterForeground();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch", "background", "foreground"}));
}
