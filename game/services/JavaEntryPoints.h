#pragma once

#include "game/services/JniUtils.h"

#include <string>

// The native methods the app's Java part calls, exported under their JNI names. They act on
// the calling thread, which must be the engine's main thread. Java strings and maps are
// handed back as their C++ values.
extern "C" {
void Java_com_framework_common_Share_nativeShareSuccessNotification();
std::string Java_com_framework_common_Share_nativeGetWritablePath();
void Java_com_framework_common_MainActivity_nativeExitGame();
void Java_com_quelm_baiduad_BaiduAD_nativeOnADClosed();
void Java_com_quelm_gdt_GDT_nativeOnADClosed();
JavaHashMap Java_com_framework_common_GlobalDefine_nativeGetConfig();
bool Java_com_framework_common_Common_isNativeAdEnable();
}
