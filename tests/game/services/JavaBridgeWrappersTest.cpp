/*
 * Drives the game's C++ service wrappers against a JavaBridge that records each lookup and answers
 * with what a test has installed. A wrapper names a class, method and signature, passes its
 * arguments, and turns a missing or wrongly typed answer into its own fallback. The opposite
 * direction is tested by calling the native entry points directly and counting the notifications
 * they post, from the game's thread and from a worker. Bridge, notification center and director
 * are shared singletons, so tests clear call records and remove observers where leftovers would
 * matter.
 */
#include "engine/platform/FileSystem.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "game/data/GameConstants.h"
#include "game/services/AdsBridge.h"
#include "game/services/JavaEntryPoints.h"
#include "game/services/JniUtils.h"
#include "game/services/Notification.h"
#include "game/services/PackageUtil.h"
#include "game/services/Platform.h"
#include "game/services/ServiceKeys.h"
#include "game/services/Share.h"
#include "game/services/Umeng.h"
#include "tests/game/services/ServicesFixture.h"

#include <functional>
#include <map>
#include <thread>

using engine::JavaArgs;
using engine::JavaBridge;
using engine::JavaValue;
using servicestest::ServicesTest;

namespace {

// Pairs a wrapper call with the lookup it must produce. The label names the wrapper, which can
// differ from the Java method: shareToFacebook looks up systemShare.
struct JavaOp {
    const char* label;
    std::function<void()> run;
    const char* classPath;
    const char* method;
    const char* signature;
};

// Every Java-backed operation with the method it must look up.
std::vector<JavaOp> javaOps()
{
    const char* four = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    return {
        {"showBanner", [] { AdsBridge::showBanner(true, "gdt"); }, JavaClass::ADS_MGR, "showBanner",
         "(ZLjava/lang/String;)V"},
        {"hideBanner", [] { AdsBridge::hideBanner("gdt"); }, JavaClass::ADS_MGR, "hideBanner", "(Ljava/lang/String;)V"},
        {"interstitialReady", [] { AdsBridge::interstitialReady("gdt"); }, JavaClass::ADS_MGR, "interstitialReady",
         "(Ljava/lang/String;)Z"},
        {"showInterstitial", [] { AdsBridge::showInterstitial("gdt"); }, JavaClass::ADS_MGR, "showInterstitial",
         "(Ljava/lang/String;)V"},
        {"version", [] { PackageUtil::version(); }, JavaClass::PACKAGE_UTIL, "versionName", "()Ljava/lang/String;"},
        {"packageName", [] { PackageUtil::packageName(); }, JavaClass::PACKAGE_UTIL, "packageName",
         "()Ljava/lang/String;"},
        {"versionCode", [] { PackageUtil::versionCode(); }, JavaClass::PACKAGE_UTIL, "versionCode", "()I"},
        {"installed", [] { PackageUtil::installed("a.b"); }, JavaClass::PACKAGE_UTIL, "installed",
         "(Ljava/lang/String;)Z"},
        {"openUrl", [] { __Platform::openUrl("http://x/"); }, JavaClass::COMMON, "openUrl", "(Ljava/lang/String;)V"},
        {"openApp", [] { __Platform::openApp("a.b"); }, JavaClass::COMMON, "openApp", "(Ljava/lang/String;)Z"},
        {"getUserApiLevel", [] { __Platform::getUserApiLevel(); }, JavaClass::COMMON, "getUserApiLevel", "()I"},
        {"systemShare", [] { __Share::systemShare("t", "m", "l", "f"); }, JavaClass::SHARE, "systemShare", four},
        {"shareToFacebook", [] { __Share::shareToFacebook("t", "m", "l", "f"); }, JavaClass::SHARE, "systemShare",
         four},
        {"shareToWeiXin", [] { __Share::shareToWeiXin("t", "m", "l", "f"); }, JavaClass::SHARE, "shareToWXWithWebpage",
         four},
        {"wechatImage", [] { __Share::wechatImage("t", "m", "l", "f"); }, JavaClass::SHARE, "wechatImage", four},
        {"copyMgr", [] { __Share::copyMgr("t"); }, JavaClass::SHARE, "copyMgr", "(Ljava/lang/String;)V"},
        {"followWecaht", [] { __Share::followWecaht("acc"); }, JavaClass::SHARE, "followWecaht",
         "(Ljava/lang/String;)Z"},
        {"addQQGroup", [] { __Share::addQQGroup("123"); }, JavaClass::SHARE, "addQQGroup", "(Ljava/lang/String;)Z"},
        {"localNotification", [] { __Notification::localNotification("t", 5, ""); }, JavaClass::NOTIFICATION_UTIL,
         "localNotification", "(Ljava/lang/String;J)V"},
    };
}

} // namespace

// No Java method is installed here, so each lookup misses, yet the bridge still records what was
// asked for. One table can thus check the wrappers without faking answers.
TEST_F(ServicesTest, EveryJavaOperationLooksUpItsOneStaticMethod)
{
    for (const JavaOp& op : javaOps()) {
        SCOPED_TRACE(op.label);
        // The record is shared and grows with each call. Uncleared, the second entry would find
        // two calls, with the first entry's lookup still at index 0.
        JavaBridge::getInstance().clearCalls();
        op.run();
        const auto& calls = JavaBridge::getInstance().calls();
        // ASSERT rather than EXPECT, because reading calls[0] from an empty record would be out of
        // bounds. A failure ends the test, leaving later table entries unchecked.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].classPath, op.classPath);
        EXPECT_EQ(calls[0].method, op.method);
        EXPECT_EQ(calls[0].signature, op.signature);
        EXPECT_FALSE(calls[0].found);
    }
}

// A miss has to give the game a value it can go on with, and that value depends on the wrapper:
// empty text for names, -1 for the version code, 1 for the API level, false for yes-or-no answers.
TEST_F(ServicesTest, WithoutJavaSideEveryOperationGivesItsFallback)
{
    EXPECT_EQ(PackageUtil::version(), "");
    EXPECT_EQ(PackageUtil::packageName(), "");
    EXPECT_EQ(PackageUtil::versionCode(), -1);
    EXPECT_FALSE(PackageUtil::installed("com.any"));
    EXPECT_FALSE(__Platform::openApp("com.any"));
    EXPECT_EQ(__Platform::getUserApiLevel(), 1);
    EXPECT_FALSE(AdsBridge::interstitialReady("gad"));
    EXPECT_FALSE(__Share::followWecaht("acc"));
    EXPECT_FALSE(__Share::addQQGroup("123"));
}

TEST_F(ServicesTest, JavaAnswersArePassedThrough)
{
    install(JavaClass::PACKAGE_UTIL, "versionName", "()Ljava/lang/String;",
            [](const JavaArgs&) { return std::string("2.1"); });
    install(JavaClass::PACKAGE_UTIL, "packageName", "()Ljava/lang/String;",
            [](const JavaArgs&) { return std::string("com.me"); });
    // Zero is a real answer and must stay apart from the fallback -1; a wrapper treating 0 as
    // failure would be caught below.
    javaVersionCode(0);
    javaInstalled({"com.there"});
    javaApiLevel(23);
    install(JavaClass::COMMON, "openApp", "(Ljava/lang/String;)Z", [](const JavaArgs&) { return true; });
    // A jboolean arriving as a non-zero byte is true.
    install(JavaClass::SHARE, "followWecaht", "(Ljava/lang/String;)Z", [](const JavaArgs&) { return 2; });
    install(JavaClass::SHARE, "addQQGroup", "(Ljava/lang/String;)Z", [](const JavaArgs&) { return 0; });
    javaReadyNetworks({"gdt"});

    EXPECT_EQ(PackageUtil::version(), "2.1");
    EXPECT_EQ(PackageUtil::packageName(), "com.me");
    EXPECT_EQ(PackageUtil::versionCode(), 0);
    EXPECT_TRUE(PackageUtil::installed("com.there"));
    EXPECT_FALSE(PackageUtil::installed("com.elsewhere"));
    EXPECT_TRUE(__Platform::openApp("com.there"));
    EXPECT_EQ(__Platform::getUserApiLevel(), 23);
    EXPECT_TRUE(__Share::followWecaht("acc"));
    EXPECT_FALSE(__Share::addQQGroup("123"));
    EXPECT_TRUE(AdsBridge::interstitialReady("gdt"));
    EXPECT_FALSE(AdsBridge::interstitialReady("gad"));
}

// Answers are not converted between texts and numbers: the text "7" does not become version code
// 7, nor the number 7 a package name. A boolean may arrive as a number, as 2 and 0 do in the test
// above, but an empty JavaValue counts as no answer.
TEST_F(ServicesTest, AnAnswerOfTheWrongTypeGivesTheFallback)
{
    install(JavaClass::PACKAGE_UTIL, "versionCode", "()I", [](const JavaArgs&) { return std::string("7"); });
    install(JavaClass::PACKAGE_UTIL, "packageName", "()Ljava/lang/String;", [](const JavaArgs&) { return 7; });
    install(JavaClass::PACKAGE_UTIL, "installed", "(Ljava/lang/String;)Z", [](const JavaArgs&) { return JavaValue{}; });
    EXPECT_EQ(PackageUtil::versionCode(), -1);
    EXPECT_EQ(PackageUtil::packageName(), "");
    EXPECT_FALSE(PackageUtil::installed("x"));
}

// In JNI a failed method lookup leaves an exception pending, which has to be cleared before the
// next lookup. Misses and hits therefore alternate here, and each result must depend on its own
// lookup alone, even when the same method was missing earlier.
TEST_F(ServicesTest, AMissingMethodLeavesNothingPendingForTheNextCall)
{
    EXPECT_EQ(PackageUtil::versionCode(), -1);
    EXPECT_EQ(PackageUtil::packageName(), "");
    install(JavaClass::PACKAGE_UTIL, "packageName", "()Ljava/lang/String;",
            [](const JavaArgs&) { return std::string("com.me"); });
    EXPECT_EQ(PackageUtil::packageName(), "com.me");
    EXPECT_EQ(PackageUtil::versionCode(), -1);
    javaVersionCode(12);
    EXPECT_EQ(PackageUtil::versionCode(), 12);
}

TEST_F(ServicesTest, ArgumentsReachJavaInOrderAndType)
{
    AdsBridge::showBanner(true, "gdt");
    AdsBridge::showBanner(false, "gad");
    __Notification::localNotification("come back", 259200, "ignored");
    __Share::systemShare("T", "M", "L", "F.png");
    __Share::shareToFacebook("T2", "M2", "L2", "F2.png");
    __Share::shareToWeiXin("T3", "M3", "L3", "F3.png");

    // Read after all six calls, so indexes follow call order: 0 and 1 are the banners, 2 the
    // notification, 3 to 5 the shares. Arguments are recorded even though the lookups miss.
    const auto& calls = JavaBridge::getInstance().calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].args, (JavaArgs{true, std::string("gdt")}));
    EXPECT_EQ(calls[1].args, (JavaArgs{false, std::string("gad")}));
    // Two arguments arrive although the wrapper took three: the last text is not passed on. The
    // number is spelled 259200LL because J in the signature stands for Java's 64-bit long.
    EXPECT_EQ(calls[2].args, (JavaArgs{std::string("come back"), 259200LL}));
    const auto texts = [](const char* a, const char* b, const char* c, const char* d) {
        return JavaArgs{std::string(a), std::string(b), std::string(c), std::string(d)};
    };
    EXPECT_EQ(calls[3].method, "systemShare");
    EXPECT_EQ(calls[3].args, texts("T", "M", "L", "F.png"));
    // Facebook goes through the system share sheet with the same texts.
    EXPECT_EQ(calls[4].method, "systemShare");
    EXPECT_EQ(calls[4].args, texts("T2", "M2", "L2", "F2.png"));
    EXPECT_EQ(calls[5].method, "shareToWXWithWebpage");
    EXPECT_EQ(calls[5].args, texts("T3", "M3", "L3", "F3.png"));
}

// Since a missed lookup is recorded too, an empty record proves that these functions do not even
// try to reach Java. One that gains a Java call has to move from here to javaOps().
TEST_F(ServicesTest, EmptyOperationsMakeNoJavaCall)
{
    AdsBridge::init("gdt");
    AdsBridge::initVideo();
    AdsBridge::playVideo(VideoType{});
    EXPECT_FALSE(AdsBridge::isVideoReady(VideoType{}));
    __Platform::init();
    __Platform::showGCLeaderboard();
    __Platform::reportScore(10, "lb");
    __Notification::registerUserNotificationSettings();
    __Umeng::start("key", "channel");
    __Umeng::applicationDidEnterBackground();
    __Umeng::applicationWillEnterForeground();
    __Umeng::setUserLevel(3);
    __Umeng::event("quelmAds", "app");
    __Umeng::startLevel("level_1");
    __Umeng::finishLevel("level_1");
    __Umeng::failLevel("level_1");
    EXPECT_TRUE(JavaBridge::getInstance().calls().empty());
}

// Uses TEST instead of TEST_F, so the fixture's setup does not run. Without a source, a parameter
// lookup must give empty text rather than fail, whatever the key.
TEST(UmengWithoutParameterSource, EveryParameterIsEmpty)
{
    for (const char* key : {"UM_CFG_AD", "QUELM_APP_URL", "UM_CFG_DOWNLOAD_QUELM_ADS_1", "no such key", ""}) {
        EXPECT_EQ(__Umeng::getConfigParam(key), "") << key;
    }
}

namespace {

// Counts the two notifications the entry points post, and the threads they arrive on.
struct Observer : engine::Ref {
    // Both ad entry points post the same notification, so one run of callEveryPostingEntryPoint()
    // adds 1 to shares and 2 to closes.
    int shares = 0, closes = 0;
    std::vector<std::thread::id> threads;

    // Both callbacks are registered under this object as target, which lets leave() drop them
    // together. They capture this, so the observer must outlive its registration.
    Observer()
    {
        auto& center = engine::NotificationCenter::getInstance();
        center.addObserver(
            this,
            [this](engine::Ref* object) {
                EXPECT_EQ(object, nullptr);
                ++shares;
                threads.push_back(std::this_thread::get_id());
            },
            NOTIFICATION_SHARE_SUCCESSFUL);
        center.addObserver(
            this,
            [this](engine::Ref* object) {
                EXPECT_EQ(object, nullptr);
                ++closes;
                threads.push_back(std::this_thread::get_id());
            },
            NOTIFICATION_INTERSTITIAL_CLOSE);
    }
    // The order matters: the callbacks hold a raw this pointer, so they are unregistered before
    // the reference from new is given up. The object may be gone after release(), which is why
    // tests read the counts before calling this.
    void leave()
    {
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        release();
    }
};

// Passes null for the JNI environment and class, so these entry points have to work without using
// either. The exit entry point is not among them because it ends the engine.
void callEveryPostingEntryPoint()
{
    Java_com_framework_common_Share_nativeShareSuccessNotification(nullptr, nullptr);
    Java_com_quelm_baiduad_BaiduAD_nativeOnADClosed(nullptr, nullptr);
    Java_com_quelm_gdt_GDT_nativeOnADClosed(nullptr, nullptr);
}

} // namespace

TEST_F(ServicesTest, EntryPointsPostTheirNotifications)
{
    Observer* observer = new Observer;
    callEveryPostingEntryPoint();
    EXPECT_EQ(observer->shares, 1);
    EXPECT_EQ(observer->closes, 2);
    observer->leave();
}

// Work asked for on a foreign thread must wait for the game's thread: nothing may have happened
// after the calls, and everything after one frame.
TEST_F(ServicesTest, EntryPointsCalledFromAnotherThreadActOnTheGameThreadInTheNextFrame)
{
    engine::Director& director = engine::Director::getInstance();
    director.mainLoop(0); // the game's thread is the one that runs frames
    Observer* observer = new Observer;
    // join() returns once the worker has made all four calls, so the zero counts below show that
    // the work was deferred, not that the thread was still starting.
    std::thread([] {
        callEveryPostingEntryPoint();
        Java_com_framework_common_MainActivity_nativeExitGame(nullptr, nullptr);
    }).join();
    EXPECT_EQ(observer->shares + observer->closes, 0);
    EXPECT_FALSE(director.isEnded());

    director.mainLoop(1.0f / 60);
    EXPECT_EQ(observer->shares, 1);
    EXPECT_EQ(observer->closes, 2);
    // Comparing with three copies of this thread's id checks the number of notifications and, at
    // once, that none of them arrived on the worker.
    EXPECT_EQ(observer->threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
    EXPECT_TRUE(director.isEnded());
    observer->leave();
}

TEST_F(ServicesTest, ExitEntryPointEndsTheEngine)
{
    EXPECT_FALSE(engine::Director::getInstance().isEnded());
    Java_com_framework_common_MainActivity_nativeExitGame(nullptr, nullptr);
    EXPECT_TRUE(engine::Director::getInstance().isEnded());
}

TEST(ServiceKeys, JavaConfigHoldsTheFifteenKeys)
{
    const Json::Value config = ServiceKeys::javaSdkConfig();
    const auto texts = JniUtils::dictionaryTexts(&config);
    const std::vector<std::string> keys = {"ADGDT_APP_ID",         "ADGDT_BANNER_ID",       "ADGDT_INTERSTITIAL_ID",
                                           "ADMOB_BANNER_ID",      "ADMOB_INTERSTITIAL_ID", "CHARTBOOST_ID",
                                           "CHARTBOOST_SIGNATURE", "BAIDU_APP_ID",          "BAIDU_INTERSTITIAL_ID",
                                           "BAIDU_BANNER_ID",      "QIHU_BANNNER_ID",       "QIHU_INTERSTITIAL_ID",
                                           "KTPLAY_KEY",           "KTPLAY_SECRET",         "WECHAT_APP_ID"};
    // Equal sizes plus a hit for each of the fifteen distinct names leave no room for an extra
    // key, so a key added to the config must be added here too.
    ASSERT_EQ(texts.size(), keys.size());
    for (const std::string& key : keys)
        EXPECT_EQ(texts.count(key), 1u) << key;
    EXPECT_EQ(texts.at("BAIDU_BANNER_ID"), "");
}

// Strings are copied and integers written in decimal, but a container gives only its kind, so
// {"x": 1} becomes "Dictionary" and its contents are lost. Null, real and boolean values share one
// marker text.
TEST(JniUtils, DictionaryValuesBecomeTexts)
{
    Json::Value dictionary(Json::objectValue);
    dictionary["text"] = "abc";
    dictionary["empty"] = "";
    dictionary["int"] = 42;
    dictionary["negative"] = -7;
    dictionary["nested"]["x"] = 1;
    dictionary["array"].append(1);
    dictionary["missing"] = Json::Value();
    dictionary["real"] = 1.5;
    dictionary["flag"] = true;
    const auto map = JniUtils::dictionaryTexts(&dictionary);
    const std::map<std::string, std::string> expected = {{"text", "abc"},
                                                         {"empty", ""},
                                                         {"int", "42"},
                                                         {"negative", "-7"},
                                                         {"nested", "Dictionary"},
                                                         {"array", "Array"},
                                                         {"missing", "Unknown Object"},
                                                         {"real", "Unknown Object"},
                                                         {"flag", "Unknown Object"}};
    EXPECT_EQ(map, expected);
    // A null dictionary is accepted and gives an empty map, so callers can pass one without
    // checking.
    EXPECT_TRUE(JniUtils::dictionaryTexts(nullptr).empty());
}
