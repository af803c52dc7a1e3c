#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/NotificationCenter.h"
#include "game/services/AdsBridge.h"
#include "game/services/JavaEntryPoints.h"
#include "game/services/Notification.h"
#include "game/services/PackageUtil.h"
#include "game/services/Platform.h"
#include "game/services/Share.h"
#include "tests/game/services/ServicesFixture.h"

#include <functional>
#include <map>

// The app's Java part is built apart from this library and finds it, and is found by it, by
// name. The names below are spelled out on purpose: a test that took them from the game's own
// constants would follow a rename that breaks the shipped Java side.

using servicestest::ServicesTest;

namespace {

TEST_F(ServicesTest, JavaClassesAreLookedUpByTheirShippedPaths)
{
    struct Case {
        const char* classPath;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"com/framework/common/AdsMgr", [] { AdsBridge::hideBanner("gdt"); }},
        {"com/framework/common/PackageUtil", [] { PackageUtil::packageName(); }},
        {"com/framework/common/Common", [] { __Platform::getUserApiLevel(); }},
        {"com/framework/common/Share", [] { __Share::copyMgr("t"); }},
        {"com/framework/common/NotificationUtil", [] { __Notification::localNotification("t", 5, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classPath);
        engine::JavaBridge::getInstance().clearCalls();
        c.run();
        const auto& calls = engine::JavaBridge::getInstance().calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].classPath, c.classPath);
    }
}

// Observed by name, and counted once the entry point's work has reached the game's thread.
TEST_F(ServicesTest, EntryPointsPostTheShippedNotificationNames)
{
    struct Counter : engine::Ref {
        std::map<std::string, int> posts;
    };
    Counter* counter = new Counter;
    auto& center = engine::NotificationCenter::getInstance();
    for (const char* name : {"NOTIFICATION_SHARE_SUCCESSFUL", "NOTIFICATION_INTERSTITIAL_CLOSE"})
        center.addObserver(
            counter, [counter, name](engine::Ref*) { ++counter->posts[name]; }, name);

    Java_com_framework_common_Share_nativeShareSuccessNotification(nullptr, nullptr);
    Java_com_quelm_baiduad_BaiduAD_nativeOnADClosed(nullptr, nullptr);
    Java_com_quelm_gdt_GDT_nativeOnADClosed(nullptr, nullptr);
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(counter->posts, (std::map<std::string, int>{{"NOTIFICATION_SHARE_SUCCESSFUL", 1},
                                                          {"NOTIFICATION_INTERSTITIAL_CLOSE", 2}}));
    center.removeAllObservers(counter);
    counter->release();
}

} // namespace
