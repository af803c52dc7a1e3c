#pragma once

#include <jni.h>

// The native methods the app's Java part calls: static natives of its classes, exported under
// their JNI names. Work that touches the game (notifications, the engine's end) runs on the
// game's thread: called from another thread, it is handed over and runs in the next frame.
// Java results are made in the caller's environment.
extern "C" {
JNIEXPORT void JNICALL Java_com_framework_common_Share_nativeShareSuccessNotification(JNIEnv* env, jclass cls);
JNIEXPORT jstring JNICALL Java_com_framework_common_Share_nativeGetWritablePath(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_framework_common_MainActivity_nativeExitGame(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_quelm_baiduad_BaiduAD_nativeOnADClosed(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL Java_com_quelm_gdt_GDT_nativeOnADClosed(JNIEnv* env, jclass cls);
JNIEXPORT jobject JNICALL Java_com_framework_common_GlobalDefine_nativeGetConfig(JNIEnv* env, jclass cls);
JNIEXPORT jboolean JNICALL Java_com_framework_common_Common_isNativeAdEnable(JNIEnv* env, jclass cls);
}
