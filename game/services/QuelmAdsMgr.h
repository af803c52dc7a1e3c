#pragma once

#include "engine/net/HttpClient.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Node;
}

// Cross-promotion of the maker's other apps: the promoted-app records of the online
// parameters, which app is shown next, its icon downloaded once into the writable path, and
// the store link a tap opens.
class QuelmAdsMgr {
public:
    struct AppInfo {
        std::string appId;
        std::string appName;
        std::string iosUrl;
        std::string androidUrlEn;
        std::string androidUrlCn;
        std::string schemeUrl;
        std::string packageName;
        std::string resUrlEn;
        std::string resUrlCn;
        std::vector<std::string> msgEn;
        std::vector<std::string> msgCn;
        bool empty = true; // the no-app value
    };

    static QuelmAdsMgr* getInstance();

    void load();
    bool loadNextIconFile();
    bool haveQuelmAds();
    // Adds a full-screen promotion of the current app to parent when haveQuelmAds() is true.
    bool showQuelmAdsUI(engine::Node* parent, engine::Node* extra, int zOrder);
    std::string getIconFile();
    std::string getAdsMsg();
    void doDownload();
    bool haveLocalIconFile();
    AppInfo getShowAppInfo();
    void doHttpRequest(const engine::HttpClient::Callback& onCompleted);
    void onHttpRequestImageCompleted(engine::HttpClient* client, const engine::HttpResponse* response);

    std::string getResUrl();
    bool isHadInstallApp(const AppInfo& app);
    unsigned getAppIndex(const AppInfo& app);
    AppInfo getLastAppInfo();
    void addCurVedioIndex();
    bool isCanGift();
    void setHaveGift();

    // A random message of app in the device language, or "".
    static std::string randomMessage(const AppInfo& app);
    // writable path + the last path name of app's icon link of the device language + ".png";
    // "" for a link that is no web link or gives no safe file name.
    static std::string iconFileOf(const AppInfo& app);
    // Records the tap and opens app's store page of the device language.
    static void openStore(const AppInfo& app);

    const AppInfo& getCurAppInfo() const { return m_curApp; }
    unsigned getCurIndex() const { return m_index; }
    // Icon downloads give up after timeoutSeconds and refuse bodies over sizeLimit bytes.
    void setIconDownloadLimits(double timeoutSeconds, std::size_t sizeLimit);

private:
    QuelmAdsMgr();
    static std::string resUrlOf(const AppInfo& app);
    // writable path + the URL's last path name + ".png"; "" for a URL that gives no safe name.
    static std::string iconFileFor(const std::string& url);
    static bool saveIcon(const std::vector<uint8_t>& body, const std::string& path);

    AppInfo m_curApp;
    std::vector<AppInfo> m_allApps;
    unsigned m_index = 0;
    // Icon files whose download is on its way.
    std::set<std::string> m_downloading;
    double m_timeoutSeconds = 30;
    std::size_t m_sizeLimit = 2 * 1024 * 1024;
};
