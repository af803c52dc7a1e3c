/*
 * Starts the game's application on temporary folders and checks what launching, leaving and
 * returning do. The fixture writes the tables, stands in for the Java notification call and counts
 * background posts, then launches and runs one tick, so a test begins with the app already
 * started. The tests call enterBackground and enterForeground, shift the wall clock or a stored
 * time to fake an absence, and read the outcome from the recorded reminders, the post count, the
 * settings store and the director.
 */
#include "engine/java/JavaBridge.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "game/app/AppDelegate.h"
#include "game/data/EncryptUtil.h"
#include "game/data/GameConstants.h"
#include "game/ui/UIHelper.h"
#include "tests/game/app/AppTables.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Three days in seconds: 3 * 24 * 3600.
constexpr double DAY3 = 259200;

struct Reminder {
    std::string text;
    long long seconds;
};

class AppTest : public ::testing::Test {
protected:
    AppTest() : m_harness(m_resources.path())
    {
        EncryptUtil::writeToFile(engine::Data::fromString("TID,CN,EN,KO,JP\r\n"
                                                          "TID_UI_NOTICE_WORDS1,c1,Come back 1,k1,j1\r\n"
                                                          "TID_UI_NOTICE_WORDS2,c2,Come back 2,k2,j2\r\n"
                                                          "TID_UI_NOTICE_WORDS3,c3,Come back 3,k3,j3\r\n"
                                                          "TID_UI_NOTICE_WORDS4,c4,Come back 4,k4,j4\r\n"
                                                          "TID_UI_NOTICE_WORDS5,c5,Come back 5,k5,j5\r\n"),
                                 m_resources.file("csv/Texts.csv"), true);
        apptest::writeRequiredTables(m_resources);
        // Records the call in place of the Java method. The signature's String and long (J) arrive
        // as std::string and long long; std::get throws if an argument holds another type.
        engine::JavaBridge::getInstance().install(
            "com/framework/common/NotificationUtil", "localNotification", "(Ljava/lang/String;J)V",
            [this](const engine::JavaArgs& args) {
                m_reminders.push_back({std::get<std::string>(args.at(0)), std::get<long long>(args.at(1))});
                return engine::JavaValue{};
            });
        engine::NotificationCenter::getInstance().addObserver(
            &m_observer, [this](engine::Ref*) { ++m_backgroundPosts; }, NOTIFICATION_DIDENTER_BACKGROUND);
        // What a save killed before its rename leaves behind.
        std::ofstream(m_harness.writablePath() + "dynamic_data.tmp.AbC123") << "half";
        // The tables, the Java handler and the leftover file have to be in place before this
        // point, since the launch is what the tests observe.
        app_library_init();
        m_app = engine::Application::getInstance();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(m_app->launch());
        m_harness.tick();
    }
    // The callback captures the fixture, so it has to be gone before the members it counts into
    // are destroyed.
    ~AppTest() override { engine::NotificationCenter::getInstance().removeAllObservers(&m_observer); }

    void moveClock(double seconds)
    {
        engine::Clock& clock = engine::Clock::getInstance();
        clock.setWallSeconds(clock.nowSeconds() + seconds);
    }
    double storedNoticeTime() { return engine::KeyValueStore::getInstance().getDouble("LAST_NOTICE_TIME", 0); }

    struct Observer : engine::Ref {
        Observer() { retain(); } // lives on the stack of the fixture
    } m_observer;
    // Must stay declared before m_harness, which is constructed from its path; members are built
    // in declaration order.
    test::TempDir m_resources;
    test::AppHarness m_harness;
    engine::Application* m_app = nullptr;
    std::vector<Reminder> m_reminders;
    int m_backgroundPosts = 0;
};

TEST_F(AppTest, LaunchSetsTheCanvasSearchPathsAndFirstScene)
{
    engine::Director& director = engine::Director::getInstance();
    ASSERT_NE(director.getOpenGLView(), nullptr);
    EXPECT_EQ(director.getOpenGLView()->getDesignResolutionSize(), engine::Size(640, 1136));
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 1.0f / 60);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_NE(director.getRunningScene(), nullptr);

    // The file system keeps each path with a closing "/".
    const std::vector<std::string> expected = {
        "csv/",          "json/",       "json/tips/",      "fonts/",  "sound/",
        "res/",          "res/common/", "res/texture/",    "layout/", "layout/res/",
        "layout/stage/", "layout/ui/",  "layout/particle/"};
    // Vector equality compares the order and the number of paths as well as their names.
    EXPECT_EQ(engine::FileSystem::getInstance().getSearchPaths(), expected);

    const engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
}

TEST_F(AppTest, LaunchClearsInterruptedSavesAndLetsAFileSizeLimitFailAWrite)
{
    EXPECT_FALSE(engine::FileSystem::getInstance().isFileExist(m_harness.writablePath() + "dynamic_data.tmp.AbC123"));
    // A null new action only reads the current one. By default SIGXFSZ ends the process; when it
    // is ignored, a write past the limit fails with an error instead.
    struct sigaction action {};
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
}

TEST_F(AppTest, BackgroundAndForegroundPostTheSameNameAndStopAnimationBetween)
{
    m_app->enterBackground();
    EXPECT_EQ(m_backgroundPosts, 1);
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    m_app->enterForeground();
    EXPECT_EQ(m_backgroundPosts, 2);
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
}

TEST_F(AppTest, ReminderIsScheduledOnlyAfterThreeDaysAndNeverOnTheFirstRun)
{
    // Times are kept in whole seconds.
    const double start = std::floor(engine::Clock::getInstance().nowSeconds());
    // The first leave stores the time but schedules nothing.
    m_app->enterBackground();
    EXPECT_DOUBLE_EQ(storedNoticeTime(), start);
    EXPECT_TRUE(m_reminders.empty());
    m_app->enterForeground();

    // One second short of the limit: 259199 seconds have passed. The stored time must stay at
    // start, or short visits would keep pushing the reminder away.
    moveClock(DAY3 - 1);
    m_app->enterBackground();
    m_app->enterForeground();
    EXPECT_TRUE(m_reminders.empty());
    EXPECT_DOUBLE_EQ(storedNoticeTime(), start);

    // Brings the total to exactly 259200 seconds, which already counts as three days.
    moveClock(1);
    // Draws the number the app is about to draw, then seeds again so that the app's draw repeats
    // it. A draw of 12 would give 12 % 5 + 1 = 3, so "Come back 3". Another draw before the app's
    // pick would break the match.
    engine::Random::getInstance().seed(7);
    const unsigned pick = engine::Random::getInstance().rand32() % 5 + 1;
    engine::Random::getInstance().seed(7);
    m_app->enterBackground();
    ASSERT_EQ(m_reminders.size(), 1u);
    EXPECT_EQ(m_reminders[0].text, "Come back " + std::to_string(pick));
    EXPECT_EQ(m_reminders[0].seconds, 259200);
    // Scheduling moves the stored time forward to this leave.
    EXPECT_DOUBLE_EQ(storedNoticeTime(), start + DAY3);
}

TEST_F(AppTest, LeavingSoonAfterAFollowPromptRestartsItsClockLaterClearsIt)
{
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const auto now = static_cast<time_t>(engine::Clock::getInstance().nowSeconds());

    store.setBool("is_following", true);
    // Moves the prompt's time back instead of the clock forward, so now stays the expected value
    // below. Three seconds counts as soon: the flag stays set and the time restarts at now.
    UIHelper::m_inFollowTime = now - 3;
    m_app->enterBackground();
    EXPECT_TRUE(store.getBool("is_following", false));
    EXPECT_EQ(UIHelper::m_inFollowTime, now);
    m_app->enterForeground();

    // The return cleared the flag (the visit was short); a new prompt arms it again.
    store.setBool("is_following", true);
    // Twelve seconds counts as later. The two cases leave open where between 3 and 12 the limit
    // lies.
    UIHelper::m_inFollowTime = now - 12;
    m_app->enterBackground();
    // The default is the opposite of the expected value, so a missing key would fail here; the
    // flag has to be stored as false.
    EXPECT_FALSE(store.getBool("is_following", true));
}

} // namespace
