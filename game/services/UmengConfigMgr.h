#pragma once

#include <string>

// The remote switches: ads (and everything gated by them), the official-version update and
// the hub-app offer. The channel's record arrives as an online parameter of the analytics
// service; until one has been read every query runs on the defaults and tries to read it again.
class UmengConfigMgr {
public:
    struct Config {
        int adEnable = 0;
        int versionCode = 0;
        int mustUp = 0;
        std::string upUrl;
        std::string upDesCn;
        std::string upDesEn;
        bool needsLoading = true;
    };

    // The maker's hub app.
    static constexpr const char* QUELM_APP_PACKAGE = "com.quelm.brisfel";

    static UmengConfigMgr* getInstance();

    void load();

    bool isADEnabled();
    int getVersionCode();
    std::string getUpUrl();
    // The update text in the device language.
    std::string getUpdes();

    bool isCanShowOfficialDown();
    void downOfficialVersion();
    bool isMustUpOfficial();

    bool isCanDownQuelmApp();
    bool isInstllQuelmApp();
    void toDownloadQuelmApp();

private:
    UmengConfigMgr();
    void loadIfNeeded();
    // The record's update link, else the fallback parameter; "" unless it is a web link.
    std::string updateUrl();

    Config m_config;
    std::string m_quelmAppUrl;
};
