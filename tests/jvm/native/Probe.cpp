// The JVM test's way into the library: static natives of jvmtest.Probe that drive the game
// (start-up, frames, background and foreground, time passing while away) and reach wrappers
// that the test cannot bring the game to call. Built only into the test's copy of the library.
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Language.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/texture/TextureCache.h"
#include "game/data/DataMgr.h"
#include "game/data/GameConstants.h"
#include "game/screens/ShopUI.h"
#include "game/services/AdsBridge.h"
#include "game/services/JavaCall.h"
#include "game/services/PackageUtil.h"
#include "game/services/Share.h"
#include "game/ui/UIHelper.h"

#include <jni.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

constexpr double EPOCH = 1.7e9;
constexpr float FRAME = 1.0f / 60;

// Copies a Java string, which must not be null, into a std::string. GetStringUTFChars returns null
// when it fails; the result is then empty and there is nothing to release.
std::string text(JNIEnv* env, jstring value)
{
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string out = chars ? chars : "";
    if (chars) {
        env->ReleaseStringUTFChars(value, chars);
    }
    return out;
}

// Waiting for the decoder first makes what a frame shows independent of how fast the worker
// threads are.
void frame()
{
    engine::TextureCache::getInstance().waitUntilDecoded();
    engine::Application::getInstance()->tick(FRAME);
}

// Counts share successes and whether each arrived on the game's thread.
struct ShareObserver : engine::Ref {
    // Atomic because a share may be announced on another thread while the test reads the counts.
    std::atomic<int> seen{0};
    std::atomic<int> offThread{0};
};
ShareObserver* g_shares = nullptr;

// Set by openShop() and read by tapGift(). A plain pointer that holds no reference of its own.
engine::Layer* g_shopLayer = nullptr;
} // namespace

extern "C" {

// Has to run before the other natives that drive the game. The clock, language, folders and
// renderer are set before launch(), so that start-up already runs with them, and the observer is
// added before it too, so that a share during start-up is counted.
JNIEXPORT jboolean JNICALL Java_jvmtest_Probe_start(JNIEnv* env, jclass, jstring resourceRoot, jstring writablePath)
{
    engine::Clock::getInstance().setManual(EPOCH);
    engine::Language::getInstance().set(engine::LanguageType::English);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setResourceRoot(text(env, resourceRoot));
    files.setWritablePath(text(env, writablePath));
    engine::Renderer::getInstance().install();

    g_shares = new ShareObserver;
    engine::NotificationCenter::getInstance().addObserver(
        g_shares,
        [](engine::Ref*) {
            ++g_shares->seen;
            // Asked inside the callback, so it tells which thread delivers the notification. seen
            // is raised first, so offThread does not run ahead of it.
            if (!engine::MainThreadQueue::getInstance().isMainThread()) {
                ++g_shares->offThread;
            }
        },
        NOTIFICATION_SHARE_SUCCESSFUL);
    return engine::Application::getInstance()->launch() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_jvmtest_Probe_frames(JNIEnv*, jclass, jint count)
{
    // A count of zero or less runs no frame.
    for (jint i = 0; i < count; ++i) {
        frame();
    }
}

JNIEXPORT void JNICALL Java_jvmtest_Probe_waitForWrites(JNIEnv*, jclass)
{
    // Blocks until the background writes are done, so the test can then look at the files on disk.
    engine::BackgroundFileWriter::getInstance().wait();
}

JNIEXPORT void JNICALL Java_jvmtest_Probe_background(JNIEnv*, jclass)
{
    engine::Application::getInstance()->enterBackground();
}

JNIEXPORT void JNICALL Java_jvmtest_Probe_foreground(JNIEnv*, jclass)
{
    engine::Application::getInstance()->enterForeground();
}

JNIEXPORT void JNICALL Java_jvmtest_Probe_passTime(JNIEnv*, jclass, jdouble seconds)
{
    // Moves the clock alone and runs no frame: passTime(3600) right after start() makes it 1.7e9 +
    // 3600. Called between background() and foreground(), it is time spent away.
    engine::Clock::getInstance().advance(seconds);
}

JNIEXPORT jboolean JNICALL Java_jvmtest_Probe_isEnded(JNIEnv*, jclass)
{
    return engine::Director::getInstance().isEnded() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_jvmtest_Probe_sharesSeen(JNIEnv*, jclass)
{
    // -1 means that start() has not run, as opposed to 0, no share seen yet.
    return g_shares ? g_shares->seen.load() : -1;
}

JNIEXPORT jint JNICALL Java_jvmtest_Probe_sharesSeenOffThread(JNIEnv*, jclass)
{
    return g_shares ? g_shares->offThread.load() : -1;
}

JNIEXPORT void JNICALL Java_jvmtest_Probe_showBanner(JNIEnv* env, jclass, jboolean show, jstring network)
{
    // A jboolean is a byte, so any value but JNI_FALSE is taken as true.
    AdsBridge::showBanner(show != JNI_FALSE, text(env, network));
}

JNIEXPORT void JNICALL Java_jvmtest_Probe_shareToFacebook(JNIEnv* env, jclass, jstring title, jstring message,
                                                          jstring link, jstring imageFile)
{
    __Share::shareToFacebook(text(env, title), text(env, message), text(env, link), text(env, imageFile));
}

JNIEXPORT jstring JNICALL Java_jvmtest_Probe_packageName(JNIEnv* env, jclass)
{
    // The new string is a local reference, which the VM drops once the native has returned it to
    // Java.
    return env->NewStringUTF(PackageUtil::packageName().c_str());
}

JNIEXPORT jint JNICALL Java_jvmtest_Probe_versionCode(JNIEnv*, jclass)
{
    return PackageUtil::versionCode();
}

// The same from a thread of the library's own, which the VM has never seen.
JNIEXPORT jint JNICALL Java_jvmtest_Probe_versionCodeOnNativeThread(JNIEnv*, jclass)
{
    int code = 0;
    // join() comes before code is read, so a plain int is enough. A new native thread has no
    // JNIEnv until it is attached to the VM, so this exercises the wrapper where the caller has
    // not provided one.
    std::thread([&code] { code = PackageUtil::versionCode(); }).join();
    return code;
}

// A scene of its own with a shop on it, as the no-hearts paths open one: it runs from the next
// frame on.
JNIEXPORT jboolean JNICALL Java_jvmtest_Probe_openShop(JNIEnv*, jclass)
{
    ShopUI* shop = ShopUI::create();
    // Checked before anything else is made, so on failure the running scene and g_shopLayer stay
    // as they were.
    if (!shop) {
        return JNI_FALSE;
    }
    engine::Scene* scene = engine::Scene::create();
    g_shopLayer = engine::Layer::create();
    scene->addChild(g_shopLayer);
    g_shopLayer->addChild(shop, UIHelper::POPUP_Z);
    // tapGift() finds the button through g_shopLayer even before this scene runs, so let a frame
    // pass between the two calls.
    engine::Director::getInstance().replaceScene(scene);
    return JNI_TRUE;
}

// A finger on the shop's gift button, down in one frame and up in the next.
JNIEXPORT jboolean JNICALL Java_jvmtest_Probe_tapGift(JNIEnv*, jclass)
{
    // With no layer, no shop on it or no such button, the answer is JNI_FALSE and no frame is run.
    engine::Node* shop = g_shopLayer ? g_shopLayer->getChildByName("ShopUI") : nullptr;
    engine::Node* button = shop ? UIHelper::getChild(shop, "VideoBT") : nullptr;
    if (!button) {
        return JNI_FALSE;
    }
    const engine::Size size = button->getContentSize();
    // The middle of the button in world coordinates, as the input queue takes them: a 100 x 60
    // button is touched at its local point (50, 30).
    const engine::Vec2 at = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // Both events carry touch id 0, which makes them one finger, and each gets its own frame.
    // JNI_TRUE says only that the tap was sent, not that the shop acted on it.
    engine::InputQueue::getInstance().touchBegan(0, at);
    frame();
    engine::InputQueue::getInstance().touchEnded(0, at);
    frame();
    return JNI_TRUE;
}

JNIEXPORT jint JNICALL Java_jvmtest_Probe_hearts(JNIEnv*, jclass)
{
    return DataMgr::getInstance()->getHeart();
}

JNIEXPORT void JNICALL Java_jvmtest_Probe_loseHeart(JNIEnv*, jclass)
{
    DataMgr::getInstance()->lostHeart();
}

JNIEXPORT jint JNICALL Java_jvmtest_Probe_shareGiftCount(JNIEnv*, jclass)
{
    // Reads the stored count itself, under the shop's own key; 0 when nothing is stored.
    return engine::KeyValueStore::getInstance().getInt(ShopUI::SHARE_COUNTS_KEY, 0);
}

JNIEXPORT jint JNICALL Java_jvmtest_Probe_callInt(JNIEnv* env, jclass, jstring classPath, jstring method,
                                                  jstring signature, jint missing)
{
    // The argument list is empty, so signature has to name a method without parameters, such as
    // "()I". The temporary strings live until the call returns, which keeps their c_str() pointers
    // valid.
    return JavaCall::callInt(text(env, classPath).c_str(), text(env, method).c_str(), text(env, signature).c_str(), {},
                             missing);
}

} // extern "C"
