/*
 * Forwards banner and interstitial calls to static methods of one Java class, while the video
 * calls and init do nothing.
 */
#include "game/services/AdsBridge.h"

#include "game/services/JavaCall.h"

void AdsBridge::showBanner(bool show, const std::string& network)
{
    // The signature must match the argument list in order and type: Z takes show, the String takes
    // network, and V means no result.
    JavaCall::callVoid(JavaClass::ADS_MGR, "showBanner", "(ZLjava/lang/String;)V", {show, network});
}

void AdsBridge::hideBanner(const std::string& network)
{
    JavaCall::callVoid(JavaClass::ADS_MGR, "hideBanner", "(Ljava/lang/String;)V", {network});
}

bool AdsBridge::interstitialReady(const std::string& network)
{
    // The false fallback makes a failed call read as "not ready", so AdsMgr goes on to the next
    // network.
    return JavaCall::callBool(JavaClass::ADS_MGR, "interstitialReady", "(Ljava/lang/String;)Z", {network}, false);
}

void AdsBridge::showInterstitial(const std::string& network)
{
    JavaCall::callVoid(JavaClass::ADS_MGR, "showInterstitial", "(Ljava/lang/String;)V", {network});
}

void AdsBridge::init(const std::string&) {}

void AdsBridge::initVideo() {}

void AdsBridge::playVideo(VideoType) {}

bool AdsBridge::isVideoReady(VideoType)
{
    return false;
}
