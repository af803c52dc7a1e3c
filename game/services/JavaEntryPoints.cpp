#include "game/services/JavaEntryPoints.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "game/data/GameConstants.h"
#include "game/services/ServiceKeys.h"
#include "game/services/UmengConfigMgr.h"

extern "C" {

void Java_com_framework_common_Share_nativeShareSuccessNotification() {
    engine::NotificationCenter::getInstance().post(NOTIFICATION_SHARE_SUCCESSFUL);
}

std::string Java_com_framework_common_Share_nativeGetWritablePath() {
    return engine::FileSystem::getInstance().getWritablePath();
}

void Java_com_framework_common_MainActivity_nativeExitGame() { engine::Director::getInstance().end(); }

void Java_com_quelm_baiduad_BaiduAD_nativeOnADClosed() {
    engine::NotificationCenter::getInstance().post(NOTIFICATION_INTERSTITIAL_CLOSE);
}

void Java_com_quelm_gdt_GDT_nativeOnADClosed() {
    engine::NotificationCenter::getInstance().post(NOTIFICATION_INTERSTITIAL_CLOSE);
}

JavaHashMap Java_com_framework_common_GlobalDefine_nativeGetConfig() {
    const Json::Value config = ServiceKeys::javaSdkConfig();
    JavaHashMap map = JniUtils::hashMapFromDictionary(&config);
    ENGINE_LOG("JavaEntryPoints", "config load end!");
    return map;
}

bool Java_com_framework_common_Common_isNativeAdEnable() { return UmengConfigMgr::getInstance()->isADEnabled(); }

} // extern "C"
