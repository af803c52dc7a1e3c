#pragma once

#include <string>

// Links, apps and system facts of the app's Java part.
class __Platform {
public:
    static void openUrl(const std::string& url);
    static bool openApp(const char* packageId); // whether the app was opened
    static int getUserApiLevel();               // 1 without a Java side

    // No Java counterpart in this system.
    static void init();
    static void showGCLeaderboard();
    static void reportScore(long long score, const std::string& leaderboardId);
};
