/*
 * Checks how UmengConfigMgr decides on ads, updates and the hub app offer from remote parameters,
 * the installed version code and the player's progress. Tests set these inputs through the
 * fixture, query the manager and read back the links it opened through Java. The manager keeps a
 * record once it has loaded one, so the order of param() and the first query matters, and each
 * test relies on starting with nothing loaded.
 */
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/services/JavaEntryPoints.h"
#include "game/services/UmengConfigMgr.h"
#include "tests/game/services/ServicesFixture.h"

using servicestest::ServicesTest;

namespace {

// Returns what one update check writes to stderr; the check's own answer is dropped. Capture and
// retrieval have to stay paired, since the test framework allows one stderr capture at a time.
std::string officialDownLog()
{
    testing::internal::CaptureStderr();
    UmengConfigMgr::getInstance()->isCanShowOfficialDown();
    return testing::internal::GetCapturedStderr();
}

} // namespace

// No Java side: the installed version code is -1.
TEST_F(ServicesTest, WithoutJavaSideAdsAreOnAndNoUpdateIsOffered)
{
    UmengConfigMgr* config = UmengConfigMgr::getInstance();
    // Ads are on while the installed code is below the record's. With no record that code counts
    // as 0, and -1 is below 0. The update is still withheld, as there is no link to offer.
    EXPECT_TRUE(config->isADEnabled());
    EXPECT_TRUE(Java_com_framework_common_Common_isNativeAdEnable(nullptr, nullptr));
    EXPECT_FALSE(config->isCanShowOfficialDown());
    EXPECT_EQ(config->getUpUrl(), "");
    EXPECT_NE(officialDownLog().find("--------------officialVersionCode: 0, curVesionCode: -1"), std::string::npos);
}

TEST_F(ServicesTest, WithJavaVersionFiveAndNoRecordEverythingIsOff)
{
    javaVersionCode(5);
    javaInstalled({});
    // Stage, link and install state are all set in favour of the hub app offer, so the missing
    // record is what holds it back. Ads are off because 5 is not below 0.
    DynamicData::getInstance()->setStageUnlock(3);
    param("QUELM_APP_URL", "http://hub.example/app");
    UmengConfigMgr* config = UmengConfigMgr::getInstance();
    EXPECT_FALSE(config->isADEnabled());
    EXPECT_FALSE(Java_com_framework_common_Common_isNativeAdEnable(nullptr, nullptr));
    EXPECT_FALSE(config->isCanShowOfficialDown());
    EXPECT_NE(officialDownLog().find("officialVersionCode: 0, curVesionCode: 5"), std::string::npos);
    EXPECT_FALSE(config->isCanDownQuelmApp());
    EXPECT_EQ(config->getUpdes(), "");
    EXPECT_FALSE(config->isMustUpOfficial());
    EXPECT_EQ(config->getVersionCode(), 0);
}

// Until a JSON object arrives, each query reads the parameter again, so a record that is delivered
// late still takes effect.
TEST_F(ServicesTest, RecordOfOneOrMissingIsAskedForAgain)
{
    javaVersionCode(5);
    param("CFG_TEST", "1");
    UmengConfigMgr* config = UmengConfigMgr::getInstance();
    EXPECT_FALSE(config->isADEnabled());
    // Wrong shapes count as no record either.
    param("CFG_TEST", "[\"ad_enable\", \"1\"]");
    EXPECT_FALSE(config->isADEnabled());
    param("CFG_TEST", R"({"ad_enable": "1"})");
    EXPECT_TRUE(config->isADEnabled());
    // Once read, the record stays.
    param("CFG_TEST", R"({"ad_enable": "0"})");
    EXPECT_TRUE(config->isADEnabled());
}

TEST_F(ServicesTest, RecordIsReadUnderTheChannelKeyOnly)
{
    javaVersionCode(5);
    param("CFG_SECOND", R"({"ad_enable": "1"})");
    param("CFG_OTHER", R"({"ad_enable": "1"})");
    EXPECT_FALSE(UmengConfigMgr::getInstance()->isADEnabled());
}

// Unlike "1" or an array, a broken object counts as loaded: the defaults are kept, and the valid
// text set afterwards is not read.
TEST_F(ServicesTest, UnparsableRecordLoadsTheDefaults)
{
    javaVersionCode(5);
    param("CFG_TEST", R"({"ad_enable": "1", )");
    UmengConfigMgr* config = UmengConfigMgr::getInstance();
    EXPECT_FALSE(config->isADEnabled());
    param("CFG_TEST", R"({"ad_enable": "1"})");
    EXPECT_FALSE(config->isADEnabled());
}

// A value of another JSON type is treated as absent, not converted. If the number 9 were taken as
// the version code, 5 would be below it and ads would be on.
TEST_F(ServicesTest, RecordValuesThatAreNotTextsAreAbsent)
{
    javaVersionCode(5);
    param("CFG_TEST", R"({"ad_enable": 1, "version_code": 9, "must_up": true, "up_url": ["http://x/"],
                          "up_des_en": {"text": "x"}})");
    UmengConfigMgr* config = UmengConfigMgr::getInstance();
    EXPECT_FALSE(config->isADEnabled());
    EXPECT_EQ(config->getVersionCode(), 0);
    EXPECT_FALSE(config->isMustUpOfficial());
    EXPECT_EQ(config->getUpdes(), "");
}

TEST_F(ServicesTest, NumbersInTextsFollowTheDecimalPrefixRule)
{
    javaVersionCode(6);
    // Leading digits count and the rest is dropped: "7beta" gives 7, while "x1" has no leading
    // digits and gives 0, so the update is not forced.
    param("CFG_TEST", R"({"ad_enable": "0", "version_code": "7beta", "must_up": "x1"})");
    UmengConfigMgr* config = UmengConfigMgr::getInstance();
    EXPECT_EQ(config->getVersionCode(), 7);
    EXPECT_TRUE(config->isADEnabled()); // 6 is below 7
    EXPECT_FALSE(config->isMustUpOfficial());
}

TEST_F(ServicesTest, UpdateLinkWithoutSchemeFallsBackToTheOfficialParameter)
{
    javaVersionCode(6);
    javaRecordOpenUrl();
    param("CFG_TEST", R"({"ad_enable": "1", "version_code": "7", "must_up": "0", "up_url": "www.example.com/new"})");
    UmengConfigMgr* config = UmengConfigMgr::getInstance();
    EXPECT_TRUE(config->isADEnabled());
    EXPECT_FALSE(config->isCanShowOfficialDown());
    config->downOfficialVersion();
    EXPECT_TRUE(openedUrls().empty());

    // The fallback parameter is looked up at query time, so setting it after the record was loaded
    // is enough to turn the offer on.
    param("UP_OFFICIAL_URL", "https://official.example/get");
    EXPECT_TRUE(config->isCanShowOfficialDown());
    EXPECT_EQ(config->getUpUrl(), "https://official.example/get");
    config->downOfficialVersion();
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://official.example/get"});
}

TEST_F(ServicesTest, RecordUpdateLinkIsOfferedAndOpened)
{
    javaVersionCode(6);
    javaRecordOpenUrl();
    // Both links are usable here, which shows that the record's link wins over the official
    // parameter.
    param("UP_OFFICIAL_URL", "https://official.example/other");
    param("CFG_TEST", R"({"version_code": "7", "must_up": "1", "up_url": "http://example.com/update",
                          "up_des_cn": "中文说明", "up_des_en": "English notes"})");
    UmengConfigMgr* config = UmengConfigMgr::getInstance();
    EXPECT_TRUE(config->isCanShowOfficialDown());
    EXPECT_TRUE(config->isMustUpOfficial());
    config->downOfficialVersion();
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"http://example.com/update"});

    struct Case {
        engine::LanguageType language;
        const char* text;
    };
    for (const Case& c :
         {Case{engine::LanguageType::Chinese, "中文说明"}, Case{engine::LanguageType::English, "English notes"},
          Case{engine::LanguageType::Korean, "English notes"}}) {
        // The notes are chosen on each call from the current language: Chinese gets its own text,
        // and Korean, which has none, gets the English one.
        engine::Language::getInstance().set(c.language);
        EXPECT_EQ(config->getUpdes(), c.text);
    }
}

TEST_F(ServicesTest, NewerInstalledVersionIsNeverOfferedAnUpdate)
{
    // The installed code equals the record's 7, the boundary case: an update is offered only when
    // the installed code is lower.
    javaVersionCode(7);
    param("CFG_TEST", R"({"version_code": "7", "up_url": "http://example.com/update"})");
    EXPECT_FALSE(UmengConfigMgr::getInstance()->isCanShowOfficialDown());
}

// Version 6 is below 7, so only the links can withhold the offer. Opening must refuse them as
// well, without relying on the caller to have asked first.
TEST_F(ServicesTest, UpdateLinksMustBeWebLinks)
{
    javaVersionCode(6);
    javaRecordOpenUrl();
    // Both hold "http" but are no web links.
    param("CFG_TEST", R"({"version_code": "7", "up_url": "javascript:alert(1)//http"})");
    param("UP_OFFICIAL_URL", "file:///sdcard/http.apk");
    UmengConfigMgr* config = UmengConfigMgr::getInstance();
    EXPECT_FALSE(config->isCanShowOfficialDown());
    EXPECT_EQ(config->getUpUrl(), "");
    config->downOfficialVersion();
    EXPECT_TRUE(openedUrls().empty());
}

// Changes one condition at a time: unlocking stage 3 turns the offer on, and taking the gift turns
// it off again.
TEST_F(ServicesTest, HubAppOfferNeedsStageThreeAndNoGift)
{
    javaVersionCode(5);
    javaInstalled({});
    param("CFG_TEST", R"({"ad_enable": "1"})");
    param("QUELM_APP_URL", "http://hub.example/app");
    UmengConfigMgr* config = UmengConfigMgr::getInstance();
    EXPECT_FALSE(config->isCanDownQuelmApp()); // stage 3 locked
    DynamicData::getInstance()->setStageUnlock(3);
    EXPECT_TRUE(config->isCanDownQuelmApp());
    DataMgr::getInstance()->getDownAppGift();
    EXPECT_FALSE(config->isCanDownQuelmApp());
}

TEST_F(ServicesTest, HubAppOfferFollowsItsLink)
{
    javaVersionCode(5);
    javaInstalled({});
    javaRecordOpenUrl();
    DynamicData::getInstance()->setStageUnlock(3);
    param("CFG_TEST", R"({"ad_enable": "1"})");
    UmengConfigMgr* config = UmengConfigMgr::getInstance();
    // None of these may be stored as the link. The last one contains "http" in its path, so
    // searching for that word would not be enough.
    for (const char* unset : {"", " ", "1", "0", "market://details?id=x", "ftp://hub.example/http"}) {
        param("QUELM_APP_URL", unset);
        EXPECT_FALSE(config->isCanDownQuelmApp()) << unset;
    }
    param("QUELM_APP_URL", "http://hub.example/app");
    EXPECT_TRUE(config->isCanDownQuelmApp());
    // A later text without a web link keeps the stored one.
    param("QUELM_APP_URL", "1");
    EXPECT_TRUE(config->isCanDownQuelmApp());
    config->toDownloadQuelmApp();
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"http://hub.example/app"});

    EXPECT_FALSE(config->isInstllQuelmApp());
    // Install state is asked for again on each query, so the offer ends as soon as the package is
    // present, although the link is still stored.
    javaInstalled({UmengConfigMgr::QUELM_APP_PACKAGE});
    EXPECT_TRUE(config->isInstllQuelmApp());
    EXPECT_FALSE(config->isCanDownQuelmApp());
}

// With no link stored, the request must end without a Java call to open an empty address.
TEST_F(ServicesTest, HubAppLinkIsNotOpenedBeforeOneIsKnown)
{
    javaRecordOpenUrl();
    UmengConfigMgr::getInstance()->toDownloadQuelmApp();
    EXPECT_TRUE(openedUrls().empty());
}
