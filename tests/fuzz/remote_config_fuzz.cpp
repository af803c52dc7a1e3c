// The remote records: any text as the online parameter every manager asks for (switches, ads
// configuration, interstitial list, promoted app). Links kept are web links, and an icon file
// stays directly inside the writable path.
#include "engine/java/JavaBridge.h"
#include "engine/platform/Data.h"
#include "game/data/EncryptUtil.h"
#include "game/services/AdsMgr.h"
#include "game/services/KTPlayMgr.h"
#include "game/services/QuelmAdsMgr.h"
#include "game/services/ServiceLinks.h"
#include "game/services/Umeng.h"
#include "game/services/UmengConfigMgr.h"
#include "tests/fuzz/FuzzWorkspace.h"

namespace {

std::string g_param;

void setUp(const fuzz::Workspace& workspace)
{
    const std::string channels = "ID,Name,AdParameter,UmengConfigKey\r\n15,sample,ads_sample,UM_CFG_SAMPLE\r\n";
    EncryptUtil::writeToFile(engine::Data::fromString(channels), workspace.root() + "channel.csv", true);
    // Made while no parameter is set, so no promoted app (and no icon download) exists yet.
    __Umeng::setConfigParamSource(nullptr);
    UmengConfigMgr::getInstance();
    AdsMgr::getInstance();
    KTPlayMgr::getInstance();
    QuelmAdsMgr::getInstance();
    __Umeng::setConfigParamSource([](const std::string& key) {
        // One promoted-app record: the list ends at the first missing number.
        return key.rfind("UM_CFG_DOWNLOAD_QUELM_ADS_", 0) == 0 && key != "UM_CFG_DOWNLOAD_QUELM_ADS_1" ? "" : g_param;
    });
}

void checkLink(const std::string& url, const char* what)
{
    fuzz::check(url.empty() || ServiceLinks::isWebLink(url), what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    static const bool ready = (setUp(workspace), true);
    (void)ready;
    engine::JavaBridge::getInstance().clearCalls();
    g_param = fuzz::text(data, size);

    UmengConfigMgr& switches = *UmengConfigMgr::getInstance();
    switches.load();
    (void)switches.isADEnabled();
    (void)switches.getVersionCode();
    (void)switches.getUpdes();
    (void)switches.isMustUpOfficial();
    (void)switches.isCanShowOfficialDown();
    checkLink(switches.getUpUrl(), "the update link is a web link");

    Json::Value config;
    EncryptUtil::parseJson(g_param, config);
    AdsMgr& ads = *AdsMgr::getInstance();
    ads.load(config);
    (void)ads.isInterstitialReady();
    ads.showBannner(1);
    ads.showInterstitial();
    ads.hiddenBanner();

    KTPlayMgr& social = *KTPlayMgr::getInstance();
    social.load();
    (void)social.getCurInterstitialID();
    social.nextInterstitial();

    QuelmAdsMgr& promotion = *QuelmAdsMgr::getInstance();
    promotion.load();
    const QuelmAdsMgr::AppInfo app = promotion.getShowAppInfo();
    (void)QuelmAdsMgr::randomMessage(app);
    const std::string icon = QuelmAdsMgr::iconFileOf(app);
    fuzz::check(icon.empty() || (icon.rfind(workspace.root(), 0) == 0 &&
                                 icon.find('/', workspace.root().size()) == std::string::npos),
                "an icon file lies directly in the writable path");
    return 0;
}
