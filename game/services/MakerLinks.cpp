#include "game/services/MakerLinks.h"

#include "engine/platform/Language.h"
#include "game/services/PackageUtil.h"

#ifndef SHARE_MARKET_HOST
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
#ifndef MAKER_PUBLIC_ACCOUNT
#define MAKER_PUBLIC_ACCOUNT ""
#endif

namespace {

bool isChinese()
{
    return engine::Language::getInstance().current() == engine::LanguageType::Chinese;
}

} // namespace

std::string MakerLinks::shareLink()
{
    const std::string package = PackageUtil::packageName();
    if (isChinese())
        return std::string(SHARE_MARKET_HOST) + "/o/simple.jsp?pkgname=" + package;
    return std::string(SHARE_STORE_HOST) + "/store/apps/details?id=" + package;
}

std::string MakerLinks::socialPage()
{
    return isChinese() ? MAKER_WEIBO_PAGE : MAKER_FACEBOOK_PAGE;
}

std::string MakerLinks::facebookPage()
{
    return MAKER_FACEBOOK_PAGE;
}

std::string MakerLinks::publicAccount()
{
    return MAKER_PUBLIC_ACCOUNT;
}
