/*
 * Gathers the build's service identifiers into one JSON object for the Java side and hands out the
 * analytics key separately.
 */
#include "game/services/ServiceKeys.h"

// Every value is a compile definition from the build (game/CMakeLists.txt), "" by default.

Json::Value ServiceKeys::javaSdkConfig()
{
    Json::Value config(Json::objectValue);
    config["ADGDT_APP_ID"] = ADGDT_APP_ID;
    config["ADGDT_BANNER_ID"] = ADGDT_BANNER_ID;
    config["ADGDT_INTERSTITIAL_ID"] = ADGDT_INTERSTITIAL_ID;
    config["ADMOB_BANNER_ID"] = ADMOB_BANNER_ID;
    config["ADMOB_INTERSTITIAL_ID"] = ADMOB_INTERSTITIAL_ID;
    config["CHARTBOOST_ID"] = CHARTBOOST_ID;
    config["CHARTBOOST_SIGNATURE"] = CHARTBOOST_SIGNATURE;
    config["BAIDU_APP_ID"] = BAIDU_APP_ID;
    config["BAIDU_INTERSTITIAL_ID"] = BAIDU_INTERSTITIAL_ID;
    config["BAIDU_BANNER_ID"] = ""; // the network's banner is not used
    // Setting and key share this spelling with three Ns. JSON keys match by exact text, so a
    // rename must reach whatever reads the object too.
    config["QIHU_BANNNER_ID"] = QIHU_BANNNER_ID;
    config["QIHU_INTERSTITIAL_ID"] = QIHU_INTERSTITIAL_ID;
    config["KTPLAY_KEY"] = KTPLAY_KEY;
    config["KTPLAY_SECRET"] = KTPLAY_SECRET;
    config["WECHAT_APP_ID"] = WECHAT_APP_ID;
    return config;
}

const char* ServiceKeys::analyticsAppKey()
{
    return UMENG_APP_KEY;
}
