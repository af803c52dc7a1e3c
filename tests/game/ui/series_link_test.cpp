/*
 * Checks when UIHelper offers the link to the other game and what following it opens. Each case
 * sets up the Java side through javaSide(), which installs handlers on the bridge and a source for
 * remote parameters, then calls UIHelper as the game would. The handlers note what they were asked
 * in m_asked and m_opened, and the tests compare those notes with what they expect.
 */
#include "engine/java/JavaBridge.h"
#include "game/services/JavaCall.h"
#include "game/services/ServiceLinks.h"
#include "game/services/Umeng.h"
#include "game/ui/UIHelper.h"
#include "tests/game/ui/UiFixture.h"

namespace {

// The Java side as the test sets it: ads on (no version code answers) or off (version 5),
// the previous game installed or not, and the links and apps opened.
class SeriesLinkTest : public uitest::UiFixture {
protected:
    void javaSide(bool adsOn, bool installed, const std::string& param)
    {
        engine::JavaBridge& java = engine::JavaBridge::getInstance();
        // Ads on leaves versionCode without a handler, so a case that follows an ads-off one has
        // to call uninstallAll() first.
        if (!adsOn)
            java.install(JavaClass::PACKAGE_UTIL, "versionCode", "()I",
                         [](const engine::JavaArgs&) { return engine::JavaValue{5}; });
        java.install(JavaClass::PACKAGE_UTIL, "installed", "(Ljava/lang/String;)Z",
                     [this, installed](const engine::JavaArgs& args) {
                         m_asked = std::get<std::string>(args.at(0));
                         return engine::JavaValue{installed};
                     });
        for (const char* method : {"openUrl", "openApp"}) {
            // The signature has to match the Java method: openUrl returns nothing (V) and openApp
            // a boolean (Z), so the handler below answers with an empty value or true.
            const std::string signature =
                method == std::string("openUrl") ? "(Ljava/lang/String;)V" : "(Ljava/lang/String;)Z";
            java.install(JavaClass::COMMON, method, signature, [this, method](const engine::JavaArgs& args) {
                m_opened.push_back(std::string(method) + " " + std::get<std::string>(args.at(0)));
                return method == std::string("openApp") ? engine::JavaValue{true} : engine::JavaValue{};
            });
        }
        __Umeng::setConfigParamSource([param](const std::string& key) {
            return key == "UM_CFG_DOWNLOAD_VORNAKEL1_URL_CN" ? param : std::string();
        });
    }

    std::string m_asked;
    std::vector<std::string> m_opened;
};

TEST_F(SeriesLinkTest, LinkShowsWithAdsWhenInstalledOrWhenARemoteLinkIsSet)
{
    // The first row meets both other conditions, so its false can come only from the ads being
    // off. In the rows without the installed game, a flag such as "1" or "0" or a lone space does
    // not count as a link.
    const struct {
        bool adsOn, installed;
        const char* param;
        bool shown;
    } cases[] = {
        {false, true, "https://games.example/one", false},
        {true, true, "", true},
        {true, false, "https://games.example/one", true},
        {true, false, "1", false},
        {true, false, "0", false},
        {true, false, "", false},
        {true, false, " ", false},
    };
    for (const auto& c : cases) {
        engine::JavaBridge::getInstance().uninstallAll();
        javaSide(c.adsOn, c.installed, c.param);
        EXPECT_EQ(UIHelper::isCanDownVornakel1(), c.shown)
            << "ads " << c.adsOn << ", installed " << c.installed << ", \"" << c.param << "\"";
    }
}

TEST_F(SeriesLinkTest, OpensTheInstalledGameElseTheRemoteLinkElseTheStorePage)
{
    // A remote link is set as well, so this shows that the installed game goes first and, by the
    // count of one, that the link is not opened too.
    javaSide(true, true, "https://games.example/one");
    UIHelper::gotoVornakel1();
    ASSERT_EQ(m_opened.size(), 1u);
    // Without this, an empty name in both places would pass the comparison below.
    EXPECT_FALSE(m_asked.empty());
    EXPECT_EQ(m_opened[0], "openApp " + m_asked);

    const auto openedFor = [this](const std::string& param) {
        engine::JavaBridge::getInstance().uninstallAll();
        m_opened.clear();
        javaSide(true, false, param);
        UIHelper::gotoVornakel1();
        // Any count but one gives a text such as "<2 calls>", which matches no expected call and
        // shows the count in the failure message.
        return m_opened.size() == 1 ? m_opened[0] : "<" + std::to_string(m_opened.size()) + " calls>";
    };
    EXPECT_EQ(openedFor("https://games.example/one"), "openUrl https://games.example/one");
    const std::string storePage = openedFor("1");
    ASSERT_EQ(storePage.rfind("openUrl ", 0), 0u);
    // substr(8) drops "openUrl ", seven letters and a space, and leaves the address.
    EXPECT_TRUE(ServiceLinks::isStoreLink(storePage.substr(8))) << storePage;
    // Links of other schemes (file, intent) have to end at the same store page as "1" does.
    for (const char* param : {"0", "", " ", "file:///data/data/app/secret", "intent://open#Intent;end"})
        EXPECT_EQ(openedFor(param), storePage) << '"' << param << '"';
}

} // namespace
