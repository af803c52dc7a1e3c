/*
 * Picks which promoted app to show next and gets its icon onto disk before the promotion may
 * appear. Records from numbered online parameters go into m_allApps; m_index marks where the
 * search for an app not yet installed starts, and m_curApp holds the app found. An icon missing on
 * disk is requested over HTTP, and the completion handler stores it for a later haveQuelmAds()
 * call to find. A successful haveQuelmAds() moves m_index on, so the gift methods, which look at
 * the entry before m_index, then refer to the app just offered.
 */
#include "game/services/QuelmAdsMgr.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/texture/Image.h"
#include "game/data/EncryptUtil.h"
#include "game/services/PackageUtil.h"
#include "game/services/Platform.h"
#include "game/services/QuelmAdsUI.h"
#include "game/services/ServiceLinks.h"
#include "game/services/Umeng.h"
#include "game/services/UmengConfigMgr.h"

#include <cstring>

namespace {

constexpr const char* TAG = "QuelmAdsMgr";

bool isChinese()
{
    return engine::Language::getInstance().current() == engine::LanguageType::Chinese;
}

// Members of the wrong type count as absent.
std::string textMember(const Json::Value& record, const char* key)
{
    // A lookup by name is an error in jsoncpp on an array, string or number, so the type is
    // checked first.
    if (!record.isObject())
        return "";
    const Json::Value& value = record[key];
    return value.isString() ? value.asString() : "";
}

void appendTexts(const Json::Value& record, const char* key, std::vector<std::string>& out)
{
    if (!record.isObject() || !record[key].isArray())
        return;
    for (const Json::Value& element : record[key]) {
        if (element.isString())
            out.push_back(element.asString());
    }
}

bool hasPngSignature(const std::vector<uint8_t>& body)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size is compared first so that memcmp does not read past the end of a short body.
    return body.size() >= sizeof signature && std::memcmp(body.data(), signature, sizeof signature) == 0;
}

} // namespace

QuelmAdsMgr* QuelmAdsMgr::getInstance()
{
    static QuelmAdsMgr* instance = nullptr;
    if (!instance) {
        // The pointer is set before loading starts. Nothing here deletes the object, so the
        // download callbacks can capture it by plain pointer.
        instance = new QuelmAdsMgr();
        instance->load();
        instance->loadNextIconFile();
    }
    return instance;
}

QuelmAdsMgr::QuelmAdsMgr() = default;

// A request copies the limits when it is built, so a new timeout does not reach one under way; the
// size is compared again on completion with the value then in force.
void QuelmAdsMgr::setIconDownloadLimits(double timeoutSeconds, std::size_t sizeLimit)
{
    m_timeoutSeconds = timeoutSeconds;
    m_sizeLimit = sizeLimit;
}

void QuelmAdsMgr::load()
{
    // Numbering starts at 1 and the first empty parameter ends the list: with 1, 2 and 4 set, 4 is
    // not read. Records are appended without clearing m_allApps, so calling this on a filled list
    // would double it.
    for (int n = 1;; ++n) {
        const std::string key = "UM_CFG_DOWNLOAD_QUELM_ADS_" + std::to_string(n);
        const std::string text = __Umeng::getConfigParam(key.c_str());
        if (text.empty())
            break;
        Json::Value record;
        // A text that does not parse, or is not an object, gives a record of empty fields.
        if (!EncryptUtil::parseJson(text, record))
            record = Json::Value();
        AppInfo app;
        app.appId = textMember(record, "app_id");
        app.appName = textMember(record, "app_name");
        app.iosUrl = textMember(record, "app_ios_url");
        app.androidUrlEn = textMember(record, "app_android_url_en");
        app.androidUrlCn = textMember(record, "app_android_url_cn");
        app.schemeUrl = textMember(record, "app_scheme_url");
        app.packageName = textMember(record, "app_package_name");
        app.resUrlEn = textMember(record, "app_res_url_en");
        app.resUrlCn = textMember(record, "app_res_url_cn");
        appendTexts(record, "app_msg_cn", app.msgCn);
        appendTexts(record, "app_msg_en", app.msgEn);
        app.empty = false;
        m_allApps.push_back(app);
    }
    ENGINE_LOG_DEBUG(TAG, "--------------------m_allAppInfos-size: %ld", static_cast<long>(m_allApps.size()));
}

QuelmAdsMgr::AppInfo QuelmAdsMgr::getShowAppInfo()
{
    const size_t count = m_allApps.size();
    // Starts at m_index and wraps round, looking at each record at most once: with three records
    // and m_index 2 the order is 2, 0, 1. If all are installed the loop ends and the no-app value
    // is returned.
    for (size_t step = 0; step < count; ++step) {
        const AppInfo& app = m_allApps[(m_index + step) % count];
        if (isHadInstallApp(app)) {
            ENGINE_LOG_DEBUG(TAG, "-----------已安装游戏: %s", app.appName.c_str());
            continue;
        }
        ENGINE_LOG_DEBUG(TAG, "-----------未安装游戏: %s", app.appName.c_str());
        m_index = getAppIndex(app);
        return app;
    }
    return AppInfo{};
}

// True means that an app was found, not that its icon is on disk; the icon may only just have been
// requested.
bool QuelmAdsMgr::loadNextIconFile()
{
    m_curApp = AppInfo{};
    m_curApp = getShowAppInfo();
    if (m_curApp.empty)
        return false;
    haveLocalIconFile();
    return true;
}

std::string QuelmAdsMgr::resUrlOf(const AppInfo& app)
{
    return isChinese() ? app.resUrlCn : app.resUrlEn;
}

std::string QuelmAdsMgr::getResUrl()
{
    return resUrlOf(m_curApp);
}

std::string QuelmAdsMgr::iconFileFor(const std::string& url)
{
    if (!ServiceLinks::isWebLink(url))
        return "";
    const std::string name = ServiceLinks::lastPathName(url);
    if (name.empty())
        return "";
    // The name keeps its own ending, so a link ending in "/cat.png" is stored as "cat.png.png".
    return engine::FileSystem::getInstance().getWritablePath() + name + ".png";
}

std::string QuelmAdsMgr::iconFileOf(const AppInfo& app)
{
    return iconFileFor(resUrlOf(app));
}

std::string QuelmAdsMgr::getIconFile()
{
    return iconFileOf(m_curApp);
}

bool QuelmAdsMgr::haveLocalIconFile()
{
    const std::string file = getIconFile();
    if (file.empty())
        return false;
    if (engine::FileSystem::getInstance().isFileExist(file))
        return true;
    // The answer is false even though a download may now start; the file is found by a later call.
    doHttpRequest([this](const engine::HttpResponse& response) {
        onHttpRequestImageCompleted(&engine::HttpClient::getInstance(), &response);
    });
    return false;
}

void QuelmAdsMgr::doHttpRequest(const engine::HttpClient::Callback& onCompleted)
{
    const std::string url = getResUrl();
    const std::string file = iconFileFor(url);
    // One download per icon at a time.
    if (file.empty() || !m_downloading.insert(file).second)
        return;
    engine::HttpRequest request;
    request.url = url;
    request.tag = m_curApp.appName;
    request.timeoutSeconds = m_timeoutSeconds;
    request.sizeLimit = m_sizeLimit;
    engine::HttpClient::getInstance().request(request, onCompleted);
}

void QuelmAdsMgr::onHttpRequestImageCompleted(engine::HttpClient*, const engine::HttpResponse* response)
{
    if (!response)
        return;
    if (!response->tag.empty())
        ENGINE_LOG_DEBUG(TAG, "%s completed", response->tag.c_str());
    // Worked out from the response's url, because m_curApp may have changed to another app during
    // the download.
    const std::string file = iconFileFor(response->url);
    // Erased before the result is looked at, so that a failed download can be requested again.
    m_downloading.erase(file);
    if (!response->succeeded) {
        ENGINE_LOG_DEBUG(TAG, "error buffer: %s", response->errorText.c_str());
        return;
    }
    if (!file.empty() && response->body.size() <= m_sizeLimit && saveIcon(response->body, file)) {
        ENGINE_LOG_DEBUG(TAG, "-------Download quelm picture success-----");
    } else {
        ENGINE_LOG_DEBUG(TAG, "-------Download quelm picture failed-----");
    }
}

// Not a plain query: it selects m_curApp, may start a download, and on success moves the rotation
// on. showQuelmAdsUI() calls it itself, so an extra call beforehand uses up a turn.
bool QuelmAdsMgr::haveQuelmAds()
{
    if (!UmengConfigMgr::getInstance()->isADEnabled())
        return false;
    if (m_allApps.empty())
        load();
    if (!loadNextIconFile() || !haveLocalIconFile())
        return false;
    ENGINE_LOG_DEBUG(TAG, "-------curIndex: %ld,  appName: %s", static_cast<long>(m_index), m_curApp.appName.c_str());
    addCurVedioIndex();
    return true;
}

std::string QuelmAdsMgr::getAdsMsg()
{
    return randomMessage(m_curApp);
}

std::string QuelmAdsMgr::randomMessage(const AppInfo& app)
{
    const std::vector<std::string>& messages = isChinese() ? app.msgCn : app.msgEn;
    if (messages.empty())
        return "";
    // Single precision, as drawn: the product reaches 10 only when rand() rounds up to 2^31.
    const float product = static_cast<float>(engine::Random::getInstance().rand()) / 2147483648.0f * 10.0f;
    // A product of 5.0 with three messages picks index 5 % 3 = 2; the modulo also keeps a product
    // of 10 within the list.
    return messages[static_cast<size_t>(static_cast<int>(product)) % messages.size()];
}

void QuelmAdsMgr::doDownload()
{
    openStore(m_curApp);
}

void QuelmAdsMgr::openStore(const AppInfo& app)
{
    // The event is recorded even if the link is then refused for its scheme.
    __Umeng::event("quelmAds", app.appName.c_str());
    const std::string url = isChinese() ? app.androidUrlCn : app.androidUrlEn;
    if (ServiceLinks::isStoreLink(url))
        __Platform::openUrl(url);
}

bool QuelmAdsMgr::showQuelmAdsUI(engine::Node* parent, engine::Node* extra, int zOrder)
{
    if (!haveQuelmAds())
        return false;
    // m_curApp is still the app chosen by haveQuelmAds(), which advanced only m_index. The result
    // is null when the stored icon cannot be loaded.
    QuelmAdsUI* ui = QuelmAdsUI::create(extra, m_curApp);
    if (!ui)
        return false;
    parent->addChild(ui, zOrder);
    return true;
}

bool QuelmAdsMgr::isHadInstallApp(const AppInfo& app)
{
    return PackageUtil::installed(app.packageName.c_str());
}

// The first record with the same appId wins, and 0 is returned when none matches.
unsigned QuelmAdsMgr::getAppIndex(const AppInfo& app)
{
    for (size_t i = 0; i < m_allApps.size(); ++i) {
        if (m_allApps[i].appId == app.appId)
            return static_cast<unsigned>(i);
    }
    return 0;
}

QuelmAdsMgr::AppInfo QuelmAdsMgr::getLastAppInfo()
{
    if (m_allApps.empty())
        return AppInfo{};
    // The step back wraps like the step forward: after the last of three records is offered
    // m_index is 0, and index 2 is returned here.
    return m_allApps[m_index == 0 ? m_allApps.size() - 1 : m_index - 1];
}

void QuelmAdsMgr::addCurVedioIndex()
{
    ++m_index;
    if (m_index >= m_allApps.size())
        m_index = 0;
}

bool QuelmAdsMgr::isCanGift()
{
    const AppInfo app = getLastAppInfo();
    if (app.empty)
        return false;
    // The app's name is the storage key of the flag that setHaveGift() sets, so a gift is due once
    // per name.
    return isHadInstallApp(app) && !engine::KeyValueStore::getInstance().getBool(app.appName, false);
}

void QuelmAdsMgr::setHaveGift()
{
    const AppInfo app = getLastAppInfo();
    if (!app.empty)
        engine::KeyValueStore::getInstance().setBool(app.appName, true);
}

bool QuelmAdsMgr::saveIcon(const std::vector<uint8_t>& body, const std::string& path)
{
    if (!hasPngSignature(body))
        return false;
    engine::Image* image = new engine::Image();
    // The body is decoded and written out anew as a PNG; a failed decode skips the write, and the
    // image is released either way.
    const bool saved = image->initWithImageData(body.data(), body.size()) && image->saveToPNG(path, false);
    image->release();
    return saved;
}
