/*
 * Keeps a list of interstitial ids from a remote parameter and a stored position in it. The
 * constructor loads the list only on devices below the API limit, so elsewhere it starts empty.
 * The position lives in the key-value store rather than in a field, and each read fits it to the
 * current list, whose length can differ from when it was saved. The service calls at the end have
 * empty bodies.
 */
#include "game/services/KTPlayMgr.h"

#include "engine/platform/KeyValueStore.h"
#include "game/data/EncryptUtil.h"
#include "game/services/Platform.h"
#include "game/services/Umeng.h"

#include <algorithm>

namespace {
constexpr const char* INTERSTITIAL_INDEX_KEY = "KEY_KT_INTERSTITIAL_IDX";
constexpr int FIRST_UNSUPPORTED_API_LEVEL = 24;
} // namespace

KTPlayMgr* KTPlayMgr::getInstance()
{
    static KTPlayMgr* instance = new KTPlayMgr();
    return instance;
}

KTPlayMgr::KTPlayMgr()
{
    if (isCanUseKT())
        load();
}

bool KTPlayMgr::isCanUseKT()
{
    return __Platform::getUserApiLevel() < FIRST_UNSUPPORTED_API_LEVEL;
}

void KTPlayMgr::load()
{
    const std::string text = __Umeng::getConfigParam("KT_INTERSTITIAL_LIST");
    if (text.empty())
        return;
    Json::Value list;
    // Anything but an array of texts gives no ids (elements that are not texts are skipped).
    if (!EncryptUtil::parseJson(text, list) || !list.isArray())
        return;
    for (const Json::Value& id : list) {
        if (id.isString())
            m_interstitialIds.push_back(id.asString());
    }
}

int KTPlayMgr::getCurInterstitialIndex() const
{
    const int count = static_cast<int>(m_interstitialIds.size());
    const int stored = engine::KeyValueStore::getInstance().getInt(INTERSTITIAL_INDEX_KEY, 0);
    // With 3 ids a stored 5 becomes 2. An empty list gives min(stored, -1), which max raises to 0,
    // so min has to be applied first.
    return std::max(std::min(stored, count - 1), 0);
}

void KTPlayMgr::nextInterstitial()
{
    const int count = static_cast<int>(m_interstitialIds.size());
    const int current = getCurInterstitialIndex();
    // Goes round: with 3 ids, 0 leads to 1 and 2 back to 0. With one id or none it stores 0.
    engine::KeyValueStore::getInstance().setInt(INTERSTITIAL_INDEX_KEY, current >= count - 1 ? 0 : current + 1);
}

std::string KTPlayMgr::getCurInterstitialID() const
{
    // Needed because the index is 0 for an empty list too, where there is no element to read.
    if (m_interstitialIds.empty())
        return "";
    return m_interstitialIds[static_cast<size_t>(getCurInterstitialIndex())];
}

void KTPlayMgr::setNotificationEnabled(bool) {}

void KTPlayMgr::requestInterstitialNotification() {}

void KTPlayMgr::showInterstitialNotification() {}

void KTPlayMgr::setActivityStatusChangedCallback() {}

void KTPlayMgr::loginKTPlay() {}

bool KTPlayMgr::isLoggedInKTPlay()
{
    return false;
}

void KTPlayMgr::showKTPlay() {}

void KTPlayMgr::reportScore(long long, const std::string&) {}

void KTPlayMgr::retrieveGlobalLeaderboard(const std::string&) {}

void KTPlayMgr::retrieveMyRank(const std::string&) {}

void KTPlayMgr::retrieveBehindMeRank(const std::string&, long long) {}
