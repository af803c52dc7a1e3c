#pragma once

#include <string>

// Kinds of rewarded video; the system names none and plays none.
enum class VideoType : int {};

// Ads of the app's Java part, by network name ("gad", "gdt", "baidu", "360", ...).
class AdsBridge {
public:
    static void showBanner(bool show, const std::string& network);
    static void hideBanner(const std::string& network);
    static bool interstitialReady(const std::string& network);
    static void showInterstitial(const std::string& network);

    // No Java counterpart in this system.
    static void init(const std::string& network);
    static void initVideo();
    static void playVideo(VideoType type);
    static bool isVideoReady(VideoType type);
};
