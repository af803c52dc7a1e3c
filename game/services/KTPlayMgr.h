#pragma once

#include <string>
#include <vector>

// The outside social and leaderboard service. The service itself is not reached in this
// system: its calls do nothing. What is kept here is whether it may be used on this device and
// a rotation over remote interstitial ids.
class KTPlayMgr {
public:
    static KTPlayMgr* getInstance();

    // The service runs below Android API level 24.
    static bool isCanUseKT();

    void load();
    int getCurInterstitialIndex() const;
    void nextInterstitial();
    std::string getCurInterstitialID() const;

    static void setNotificationEnabled(bool enabled);
    static void requestInterstitialNotification();
    static void showInterstitialNotification();
    static void setActivityStatusChangedCallback();
    static void loginKTPlay();
    static bool isLoggedInKTPlay();
    static void showKTPlay();
    static void reportScore(long long score, const std::string& platformId);
    static void retrieveGlobalLeaderboard(const std::string& platformId);
    static void retrieveMyRank(const std::string& platformId);
    static void retrieveBehindMeRank(const std::string& platformId, long long fromRank);

private:
    KTPlayMgr();

    std::vector<std::string> m_interstitialIds;
};
