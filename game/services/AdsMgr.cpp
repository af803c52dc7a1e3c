/*
 * Picks the ad network for each banner or interstitial. The constructor takes the configuration
 * from the remote parameter or the bundled file, and load splits the channel's networks into
 * primary and fallback lists. Interstitials go to a network that reports itself ready, primary
 * ones first; banners take the primary ones in turn without asking. Both rotations keep an index
 * that may run one past the end and is brought back to 0 at its next use.
 */
#include "game/services/AdsMgr.h"

#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "game/data/EncryptUtil.h"
#include "game/services/ChannelMgr.h"
#include "game/services/Umeng.h"

#include <algorithm>

namespace {

constexpr const char* TAG = "AdsMgr";

// A member that is not an integer counts as absent.
int intMember(const Json::Value& object, const char* key)
{
    const Json::Value& value = object[key];
    // A number written as text, such as "1", also gives 0; as a state that leaves the network out
    // of the lists.
    return value.isInt() ? value.asInt() : 0;
}

} // namespace

AdsMgr* AdsMgr::getInstance()
{
    static AdsMgr* instance = new AdsMgr();
    return instance;
}

AdsMgr::AdsMgr()
{
    const std::string remote = __Umeng::getConfigParam("UM_CFG_AD");
    Json::Value config;
    if (!remote.empty()) {
        // Remote text that does not parse leaves an empty configuration and thus no networks. The
        // bundled file is read only when there is no remote text at all.
        if (!EncryptUtil::parseJson(remote, config))
            config = Json::Value();
    } else {
        config = EncryptUtil::loadJson("ads.json", true, false);
    }
    load(config);
    // The lowest priority number comes first. Networks of equal priority have no fixed order among
    // themselves, as std::sort is not stable.
    std::sort(m_primary.begin(), m_primary.end(),
              [](const ADConfig& a, const ADConfig& b) { return a.priority < b.priority; });
}

void AdsMgr::load(const Json::Value& config)
{
    m_interstitialIndex = 0;
    m_bannerIndex = 0;
    // Emptied before the shape checks below, so a configuration that fails them leaves no networks
    // rather than the former ones.
    m_primary.clear();
    m_fallback.clear();
    m_all.clear();
    // Any level of the wrong shape reads as absent.
    const std::string parameter = ChannelMgr::getInstance()->getAdParameter(ChannelMgr::CUR_CHANNEL_ID);
    if (!config.isObject() || !config.isMember(parameter))
        return;
    const Json::Value& networks = config[parameter];
    if (!networks.isObject())
        return;
    for (const std::string& name : networks.getMemberNames()) {
        const Json::Value& entry = networks[name];
        if (!entry.isObject())
            continue;
        ADConfig network{name, intMember(entry, "priority"), intMember(entry, "state")};
        if (network.state == 1) {
            m_primary.push_back(network);
        } else if (network.state == 2) {
            m_fallback.push_back(network);
        } else {
            continue;
        }
        // Holds the primary and fallback networks together, for the steps that address both: init
        // and hiddenBanner.
        m_all.push_back(network);
    }
    init();
}

void AdsMgr::init()
{
    for (const ADConfig& network : m_all)
        AdsBridge::init(network.name);
}

std::string AdsMgr::getShowType(std::vector<ADConfig>& list, int& index, bool firstOnly)
{
    if (list.empty())
        return "";
    const int size = static_cast<int>(list.size());
    // Callers raise the index after a show without wrapping it: with 3 networks, showing number 2
    // leaves 3, which becomes 0 here.
    if (index < 0 || index >= size)
        index = 0;
    // This branch does not ask whether the network is ready, and index stays where it is.
    if (firstOnly)
        return list[static_cast<size_t>(index)].name;
    for (int step = 0; step < size; ++step) {
        // Tries each network once, starting at index: with size 3 and index 2 the order is 2, 0,
        // 1. If none is ready, index keeps its value.
        const int position = (index + step) % size;
        const std::string& name = list[static_cast<size_t>(position)].name;
        if (AdsBridge::interstitialReady(name)) {
            ENGINE_LOG_DEBUG(TAG, "-- %s is ready --", name.c_str());
            index = position;
            return name;
        }
        ENGINE_LOG_DEBUG(TAG, "-- %s not ready --", name.c_str());
    }
    return "";
}

std::string AdsMgr::readyInterstitial()
{
    std::string name = getShowType(m_primary, m_interstitialIndex, false);
    if (name.empty()) {
        // A local index, so the fallback list is searched from its start each time and takes no
        // part in the rotation.
        int fallbackIndex = 0;
        name = getShowType(m_fallback, fallbackIndex, false);
    }
    if (name.empty()) {
        ENGINE_LOG_DEBUG(TAG, "-- no interstitial to show -- ");
    } else {
        ENGINE_LOG_DEBUG(TAG, "-- showInterstitial type -- %s", name.c_str());
    }
    return name;
}

bool AdsMgr::isInterstitialReady()
{
    // Not a pure query: the search moves m_interstitialIndex to the ready network, so a show that
    // follows starts looking there.
    return !readyInterstitial().empty();
}

void AdsMgr::showInterstitial()
{
    const std::string name = readyInterstitial();
    if (name.empty())
        return;
    AdsBridge::showInterstitial(name);
    // Moves past the network just shown, so the next search begins with its successor and repeats
    // it only when no other primary one is ready.
    ++m_interstitialIndex;
}

void AdsMgr::showBannner(int flag)
{
    if (m_primary.empty())
        return;
    // With 2 primary networks, successive calls use 0, 1, 0 and so on. Fallback networks get no
    // banners.
    if (m_bannerIndex < 0 || m_bannerIndex >= static_cast<int>(m_primary.size()))
        m_bannerIndex = 0;
    AdsBridge::showBanner(flag != 0, m_primary[static_cast<size_t>(m_bannerIndex)].name);
    ++m_bannerIndex;
}

void AdsMgr::hiddenBanner()
{
    // m_bannerIndex has already moved on from the network last used, so every listed network is
    // told to hide its banner.
    for (const ADConfig& network : m_all)
        AdsBridge::hideBanner(network.name);
}

void AdsMgr::initVedio() {}

void AdsMgr::playVedioGetGifts() {}

bool AdsMgr::isVedioPlatform()
{
    return false;
}

bool AdsMgr::isVedioReady()
{
    return false;
}

bool AdsMgr::isCanPlayVideo()
{
    return false;
}

bool AdsMgr::isRandVideo()
{
    // Dividing by 2^31 makes the test true for values below 1073741824, half of the range from 0
    // to 2^31 - 1.
    return static_cast<double>(engine::Random::getInstance().rand()) / 2147483648.0 < 0.5;
}

void AdsMgr::addCurVedioIndex()
{
    ++m_videoIndex;
    // With no types in the list the raised index is at once out of range and returns to 0.
    if (m_videoIndex >= static_cast<int>(m_videoTypes.size()))
        m_videoIndex = 0;
}

void AdsMgr::setCurTypeIndex(VideoType type)
{
    const auto it = std::find(m_videoTypes.begin(), m_videoTypes.end(), type);
    // A type that is not in the list leaves the current index unchanged.
    if (it != m_videoTypes.end())
        m_videoIndex = static_cast<int>(it - m_videoTypes.begin());
}
