#include "game/services/UmengConfigMgr.h"

#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/EncryptUtil.h"
#include "game/services/ChannelMgr.h"
#include "game/services/PackageUtil.h"
#include "game/services/Platform.h"
#include "game/services/ServiceLinks.h"
#include "game/services/Umeng.h"

#include <cstdlib>

namespace {

constexpr const char* TAG = "UmengConfigMgr";

// Every member is a text; one of another type counts as absent.
std::string textMember(const Json::Value& record, const char* key)
{
    const Json::Value& value = record[key];
    return value.isString() ? value.asString() : "";
}

} // namespace

UmengConfigMgr* UmengConfigMgr::getInstance()
{
    static UmengConfigMgr* instance = new UmengConfigMgr();
    return instance;
}

UmengConfigMgr::UmengConfigMgr()
{
    load();
}

void UmengConfigMgr::load()
{
    const std::string key = ChannelMgr::getInstance()->getChannel().umengConfigKey;
    const std::string text = __Umeng::getConfigParam(key.c_str());
    // A text of "1" counts as no record, like an empty one: needsLoading stays true and the next
    // query asks again.
    if (text.empty() || text == "1")
        return;

    Config fresh;
    Json::Value record;
    if (EncryptUtil::parseJson(text, record)) {
        // A record that is not an object is no record: keep asking.
        if (!record.isObject())
            return;
        // The text "1" gives 1, but a bare JSON number 1 is not a text, so it reads as "" and atoi
        // gives 0.
        fresh.adEnable = std::atoi(textMember(record, "ad_enable").c_str());
        fresh.versionCode = std::atoi(textMember(record, "version_code").c_str());
        fresh.mustUp = std::atoi(textMember(record, "must_up").c_str());
        fresh.upDesCn = textMember(record, "up_des_cn");
        fresh.upDesEn = textMember(record, "up_des_en");
        const std::string upUrl = textMember(record, "up_url");
        if (ServiceLinks::isWebLink(upUrl))
            fresh.upUrl = upUrl;
    }
    fresh.needsLoading = false;
    // The whole record is replaced at once, so a member missing from the new text falls back to
    // its default rather than keeping its old value.
    m_config = fresh;
}

void UmengConfigMgr::loadIfNeeded()
{
    if (m_config.needsLoading)
        load();
}

bool UmengConfigMgr::isADEnabled()
{
    loadIfNeeded();
    // An outdated build shows ads whatever the switch says: installed 5 against a record of 7
    // gives true even when adEnable is 0.
    if (PackageUtil::versionCode() < m_config.versionCode)
        return true;
    return m_config.adEnable != 0;
}

int UmengConfigMgr::getVersionCode()
{
    loadIfNeeded();
    return m_config.versionCode;
}

std::string UmengConfigMgr::updateUrl()
{
    loadIfNeeded();
    std::string url = m_config.upUrl;
    // The fallback parameter is asked for only after a record has been read without a usable link.
    if (!m_config.needsLoading && url.empty())
        url = __Umeng::getConfigParam("UP_OFFICIAL_URL");
    return ServiceLinks::isWebLink(url) ? url : "";
}

std::string UmengConfigMgr::getUpUrl()
{
    return updateUrl();
}

std::string UmengConfigMgr::getUpdes()
{
    loadIfNeeded();
    const bool chinese = engine::Language::getInstance().current() == engine::LanguageType::Chinese;
    return chinese ? m_config.upDesCn : m_config.upDesEn;
}

bool UmengConfigMgr::isCanShowOfficialDown()
{
    loadIfNeeded();
    const int installed = PackageUtil::versionCode();
    ENGINE_LOG_DEBUG(TAG, "--------------officialVersionCode: %d, curVesionCode: %d", m_config.versionCode, installed);
    if (installed >= m_config.versionCode)
        return false;
    return ServiceLinks::isSet(updateUrl());
}

void UmengConfigMgr::downOfficialVersion()
{
    const std::string url = updateUrl();
    if (!url.empty())
        __Platform::openUrl(url);
}

bool UmengConfigMgr::isMustUpOfficial()
{
    loadIfNeeded();
    return m_config.mustUp != 0;
}

bool UmengConfigMgr::isCanDownQuelmApp()
{
    loadIfNeeded();
    if (DataMgr::getInstance()->isGetDownAppGift() || !DynamicData::getInstance()->isStageUnlock(3))
        return false;
    if (PackageUtil::installed(QUELM_APP_PACKAGE))
        return false;
    // The same condition as isADEnabled, negated: with ads off and an up-to-date build there is no
    // offer.
    if (PackageUtil::versionCode() >= m_config.versionCode && m_config.adEnable == 0)
        return false;
    const std::string url = __Umeng::getConfigParam("QUELM_APP_URL");
    // A link stored by an earlier call stays when this read brings none, so the offer can still
    // stand.
    if (ServiceLinks::isWebLink(url))
        m_quelmAppUrl = url;
    return ServiceLinks::isSet(m_quelmAppUrl);
}

bool UmengConfigMgr::isInstllQuelmApp()
{
    return PackageUtil::installed(QUELM_APP_PACKAGE);
}

void UmengConfigMgr::toDownloadQuelmApp()
{
    if (!m_quelmAppUrl.empty())
        __Platform::openUrl(m_quelmAppUrl);
}
