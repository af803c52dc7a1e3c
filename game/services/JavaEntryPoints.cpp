/*
 * Receives calls from Java and passes them into the game. Events without a result are queued for
 * the game's thread, where they become notifications or end the engine. Calls that return a value
 * run directly on the calling thread, since Java waits for the answer. The function names are the
 * link to Java: changing a package, class or method on one side alone breaks the lookup.
 */
#include "game/services/JavaEntryPoints.h"

#include "engine/java/Jni.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "game/data/GameConstants.h"
#include "game/services/JniUtils.h"
#include "game/services/ServiceKeys.h"
#include "game/services/UmengConfigMgr.h"

#include <string>

namespace {

void postOnGameThread(const char* name)
{
    // The closure owns a copy of the name, so it does not depend on the caller's pointer when it
    // runs later.
    engine::MainThreadQueue::getInstance().runOnMainThread(
        [notification = std::string(name)] { engine::NotificationCenter::getInstance().post(notification); });
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_framework_common_Share_nativeShareSuccessNotification(JNIEnv*, jclass)
{
    postOnGameThread(NOTIFICATION_SHARE_SUCCESSFUL);
}

JNIEXPORT jstring JNICALL Java_com_framework_common_Share_nativeGetWritablePath(JNIEnv* env, jclass)
{
    return engine::jni::newString(env, engine::FileSystem::getInstance().getWritablePath());
}

JNIEXPORT void JNICALL Java_com_framework_common_MainActivity_nativeExitGame(JNIEnv*, jclass)
{
    engine::MainThreadQueue::getInstance().runOnMainThread([] { engine::Director::getInstance().end(); });
}

JNIEXPORT void JNICALL Java_com_quelm_baiduad_BaiduAD_nativeOnADClosed(JNIEnv*, jclass)
{
    // Both ad networks post the same notification, so listeners learn that an interstitial closed
    // but not whose it was.
    postOnGameThread(NOTIFICATION_INTERSTITIAL_CLOSE);
}

JNIEXPORT void JNICALL Java_com_quelm_gdt_GDT_nativeOnADClosed(JNIEnv*, jclass)
{
    postOnGameThread(NOTIFICATION_INTERSTITIAL_CLOSE);
}

JNIEXPORT jobject JNICALL Java_com_framework_common_GlobalDefine_nativeGetConfig(JNIEnv* env, jclass)
{
    const Json::Value config = ServiceKeys::javaSdkConfig();
    // May be null when the map could not be built, so the Java caller can receive null. Otherwise
    // it is a local reference in env, valid as the return value of this call.
    jobject map = JniUtils::hashMapFromDictionary(env, &config);
    ENGINE_LOG_DEBUG("JavaEntryPoints", "config load end!");
    return map;
}

JNIEXPORT jboolean JNICALL Java_com_framework_common_Common_isNativeAdEnable(JNIEnv*, jclass)
{
    return UmengConfigMgr::getInstance()->isADEnabled() ? JNI_TRUE : JNI_FALSE;
}

} // extern "C"
