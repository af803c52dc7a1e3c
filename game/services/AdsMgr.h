#pragma once

#include "game/services/AdsBridge.h"

#include <json/json.h>

#include <string>
#include <vector>

// The build channel's ad networks from the ads configuration, with banner and interstitial
// rotation over them; the Java side says which network is ready.
class AdsMgr {
public:
    struct ADConfig {
        std::string name; // handed to the Java side unchanged
        int priority = 0;
        int state = 0; // 1 primary, 2 fallback
    };

    static AdsMgr* getInstance();

    // Rebuilds the lists from a configuration keyed by ads parameter, then network name.
    void load(const Json::Value& config);
    void init();
    // The first ready network of list from index on (wrapping); index moves to it. "" when none.
    std::string getShowType(std::vector<ADConfig>& list, int& index, bool firstOnly);

    bool isInterstitialReady();
    void showInterstitial();
    void showBannner(int flag);
    void hiddenBanner();

    // Rewarded video is not offered in this system.
    void initVedio();
    void playVedioGetGifts();
    bool isVedioPlatform();
    bool isVedioReady();
    bool isCanPlayVideo();
    bool isRandVideo();
    void addCurVedioIndex();
    void setCurTypeIndex(VideoType type);

    int getInterstitialIndex() const { return m_interstitialIndex; }
    int getBannerIndex() const { return m_bannerIndex; }

private:
    AdsMgr();
    // The network an interstitial would be shown on now, or "".
    std::string readyInterstitial();

    int m_interstitialIndex = 0;
    int m_bannerIndex = 0;
    std::vector<ADConfig> m_primary;
    std::vector<ADConfig> m_fallback;
    std::vector<ADConfig> m_all;
    int m_videoIndex = 0;
    std::vector<VideoType> m_videoTypes;
};
