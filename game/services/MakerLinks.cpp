/*
 * Builds the links and account names that the share and maker screens use from build settings, the
 * device language and the app's package name. Each setting is only a default that a define from
 * the build replaces. Links with a fixed path are put together from a host or site setting, while
 * the maker's page settings are returned whole.
 */
#include "game/services/MakerLinks.h"

#include "engine/platform/Language.h"
#include "game/services/PackageUtil.h"

#ifndef SHARE_MARKET_HOST
// The methods append paths that begin with "/", so a host set by the build must not end in one.
#define SHARE_MARKET_HOST "https://a.app.qq.com"
#endif
#ifndef SHARE_STORE_HOST
#define SHARE_STORE_HOST "https://play.google.com"
#endif
#ifndef MAKER_WEIBO_PAGE
#define MAKER_WEIBO_PAGE "https://weibo.com/"
#endif
#ifndef MAKER_FACEBOOK_PAGE
#define MAKER_FACEBOOK_PAGE "https://www.facebook.com/"
#endif
#ifndef MAKER_TWITTER_PAGE
#define MAKER_TWITTER_PAGE "https://twitter.com/"
#endif
#ifndef MAKER_WEB_SITE
#define MAKER_WEB_SITE "https://colourblocks.example"
#endif
#ifndef MAKER_DEVELOPER_ID
// Goes into a query string without any encoding, so a value must already be URL-encoded; here "+"
// stands for the space.
#define MAKER_DEVELOPER_ID "Colour+Blocks"
#endif
#ifndef MAKER_PUBLIC_ACCOUNT
#define MAKER_PUBLIC_ACCOUNT "彩色方块"
#endif
#ifndef MAKER_CHAT_GROUP
#define MAKER_CHAT_GROUP "100000000"
#endif

namespace {

bool isChinese()
{
    return engine::Language::getInstance().current() == engine::LanguageType::Chinese;
}

} // namespace

std::string MakerLinks::shareLink()
{
    // Without a Java side the name is "", and the link then ends right after "pkgname=" or "id=".
    const std::string package = PackageUtil::packageName();
    if (isChinese())
        return std::string(SHARE_MARKET_HOST) + "/o/simple.jsp?pkgname=" + package;
    return storeWebPage(package);
}

std::string MakerLinks::socialPage()
{
    return isChinese() ? MAKER_WEIBO_PAGE : MAKER_FACEBOOK_PAGE;
}

std::string MakerLinks::storePage()
{
    return "market://details?id=" + PackageUtil::packageName();
}

std::string MakerLinks::storeWebPage(const std::string& packageId)
{
    return std::string(SHARE_STORE_HOST) + "/store/apps/details?id=" + packageId;
}

std::string MakerLinks::moreGamesPage()
{
    return isChinese() ? gamesPage() : developerPage();
}

std::string MakerLinks::gamesPage()
{
    return std::string(MAKER_WEB_SITE) + "/games/";
}

std::string MakerLinks::developerPage()
{
    return std::string(SHARE_STORE_HOST) + "/store/apps/dev?id=" + MAKER_DEVELOPER_ID;
}

std::string MakerLinks::facebookPage()
{
    return MAKER_FACEBOOK_PAGE;
}

std::string MakerLinks::weiboPage()
{
    return MAKER_WEIBO_PAGE;
}

std::string MakerLinks::twitterPage()
{
    return MAKER_TWITTER_PAGE;
}

std::string MakerLinks::publicAccount()
{
    return MAKER_PUBLIC_ACCOUNT;
}

std::string MakerLinks::chatGroup()
{
    return MAKER_CHAT_GROUP;
}
