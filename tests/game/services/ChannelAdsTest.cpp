/*
 * Checks the channel table and the ad rotation built on it through the singletons ChannelMgr and
 * AdsMgr, with JavaBridge recording the calls that would reach the Java side. A test first puts
 * its table, JSON or remote parameter in place, and then asks for the singleton, which works from
 * that data. AdsMgr takes the networks listed under the build channel's ad parameter, "ads_test",
 * and the tests read its choices back from the names in the recorded calls. The call list grows
 * during a test, so it is cleared wherever an earlier step would blur the next check.
 */
#include "engine/platform/Random.h"
#include "game/services/AdsMgr.h"
#include "game/services/ChannelMgr.h"
#include "tests/game/services/ServicesFixture.h"

using engine::JavaBridge;
using servicestest::ServicesTest;

namespace {

// Keeps the order of the calls, so the result shows the rotation itself. The network name is
// argument 1 and must be a string, because std::get throws on any other type; argument 0 is the
// show flag.
std::vector<std::string> shownBanners()
{
    std::vector<std::string> names;
    for (const auto& call : JavaBridge::getInstance().calls()) {
        if (call.method == "showBanner")
            names.push_back(std::get<std::string>(call.args.at(1)));
    }
    return names;
}

} // namespace

TEST_F(ServicesTest, ChannelTableAnswersForTheBuildChannel)
{
    ChannelMgr* channels = ChannelMgr::getInstance();
    // The first row with id 15 counts.
    EXPECT_EQ(channels->getCurChannelName(), "test_channel");
    EXPECT_EQ(channels->getAdParameter(15), "ads_test");
    EXPECT_EQ(channels->getAdParameter(3), "ads_other");
    // An id without a row gives an empty string, not an error.
    EXPECT_EQ(channels->getAdParameter(99), "");
    EXPECT_EQ(channels->getName(3), "other");
    EXPECT_EQ(channels->getName(99), "");
    const ChannelMgr::Channel channel = channels->getChannel();
    EXPECT_EQ(channel.id, 15);
    EXPECT_EQ(channel.name, "test_channel");
    EXPECT_EQ(channel.adParameter, "ads_test");
    EXPECT_EQ(channel.umengConfigKey, "CFG_TEST");
}

TEST_F(ServicesTest, ChannelTableWithoutTheBuildChannel)
{
    // Leaves a single row with id 3, so every lookup for the build channel 15 misses. The returned
    // Channel then has id 0 and empty texts; it does not carry the id that was looked for.
    writeResource("channel.csv", "ID,Name,AdParameter,UmengConfigKey\r\n3,other,ads_other,CFG_OTHER\r\n", true);
    ChannelMgr* channels = ChannelMgr::getInstance();
    EXPECT_EQ(channels->getCurChannelName(), "");
    EXPECT_EQ(channels->getAdParameter(15), "");
    const ChannelMgr::Channel channel = channels->getChannel();
    EXPECT_EQ(channel.id, 0);
    EXPECT_EQ(channel.name, "");
    EXPECT_EQ(channel.adParameter, "");
    EXPECT_EQ(channel.umengConfigKey, "");
}

TEST_F(ServicesTest, SocialSwitchWithoutJavaSideFollowsAdsSwitchOn)
{
    EXPECT_TRUE(ChannelMgr::getInstance()->isKTEnabled());
}

TEST_F(ServicesTest, SocialSwitchWithJavaVersionCodeZeroIsOff)
{
    // A Java side that answers 0 differs from no Java side at all: the first switches this off,
    // the second leaves it on.
    javaVersionCode(0);
    EXPECT_FALSE(ChannelMgr::getInstance()->isKTEnabled());
}

TEST_F(ServicesTest, BannersCycleThroughPrimaryNetworksByPriority)
{
    // The lower priority number goes first, so B (1) comes before A (2). F has the lowest number
    // of all but state 2, which keeps it out of the banner rotation.
    writeResource("ads.json",
                  R"({"ads_test": {"A": {"state": 1, "priority": 2}, "B": {"state": 1, "priority": 1},
                                   "F": {"state": 2, "priority": 0}}})",
                  false);
    AdsMgr* ads = AdsMgr::getInstance();
    // Three calls for two networks, so the last one shows the wrap from A back to B.
    for (int i = 0; i < 3; ++i)
        ads->showBannner(1);
    EXPECT_EQ(shownBanners(), (std::vector<std::string>{"B", "A", "B"}));
    for (const auto& call : JavaBridge::getInstance().calls()) {
        if (call.method == "showBanner") {
            EXPECT_EQ(call.args.at(0), engine::JavaValue(true));
        }
    }
    // Without this, at(0) below would still be the first call of the loop above, whose flag is
    // true.
    JavaBridge::getInstance().clearCalls();
    ads->showBannner(0);
    EXPECT_EQ(JavaBridge::getInstance().calls().at(0).args.at(0), engine::JavaValue(false));

    JavaBridge::getInstance().clearCalls();
    ads->hiddenBanner();
    // Every configured network, in name order.
    EXPECT_EQ(textArgsOf("hideBanner"), (std::vector<std::string>{"A", "B", "F"}));
}

TEST_F(ServicesTest, ReadinessSearchStartsAtTheIndexAndWraps)
{
    AdsMgr* ads = AdsMgr::getInstance();
    std::vector<AdsMgr::ADConfig> list = {{"A", 1, 1}, {"B", 2, 1}, {"C", 3, 1}};
    javaReadyNetworks({"C"});
    int index = 1;
    // The log goes to stderr, so the capture has to start before the search runs.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ads->getShowType(list, index, false), "C");
    const std::string log = testing::internal::GetCapturedStderr();
    // The index is passed by reference and ends on the network found. A, at position 0, was never
    // asked because the search began at 1 and stopped at C.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(textArgsOf("interstitialReady"), (std::vector<std::string>{"B", "C"}));
    EXPECT_NE(log.find("-- B not ready --"), std::string::npos);
    EXPECT_NE(log.find("-- C is ready --"), std::string::npos);

    struct Case {
        int index;
        std::set<std::string> ready;
        std::string found;
        int indexAfter;
    };
    // An index out of range restarts at 0 and is not taken modulo the size: 7 finds A at 0, while
    // 7 modulo 3 would have started at B. From 2, C is not ready and the search wraps to A. When
    // nothing is ready the index stays at its start, 1 for 1 and 0 for the out-of-range 5.
    for (const Case& c : {Case{7, {"A", "B"}, "A", 0}, Case{-2, {"B"}, "B", 1}, Case{2, {"A", "B"}, "A", 0},
                          Case{1, {}, "", 1}, Case{5, {}, "", 0}}) {
        SCOPED_TRACE(c.index);
        javaReadyNetworks(c.ready);
        int at = c.index;
        EXPECT_EQ(ads->getShowType(list, at, false), c.found);
        EXPECT_EQ(at, c.indexAfter);
    }
    std::vector<AdsMgr::ADConfig> none;
    int at = 3;
    EXPECT_EQ(ads->getShowType(none, at, false), "");
    // firstOnly names the network at the index without asking.
    JavaBridge::getInstance().clearCalls();
    // 9 is out of range and becomes 0, hence A, although the last case above left no network
    // ready.
    at = 9;
    EXPECT_EQ(ads->getShowType(list, at, true), "A");
    EXPECT_TRUE(JavaBridge::getInstance().calls().empty());
}

TEST_F(ServicesTest, FallbackNetworksServeWithoutMovingTheIndex)
{
    // P is the sole state 1 network and is not ready, so the search goes on to the state 2
    // networks, where X is not ready either and Y serves.
    writeResource("ads.json",
                  R"({"ads_test": {"P": {"state": 1, "priority": 1}, "X": {"state": 2, "priority": 0},
                                   "Y": {"state": 2, "priority": 0}}})",
                  false);
    javaReadyNetworks({"Y"});
    AdsMgr* ads = AdsMgr::getInstance();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ads->isInterstitialReady());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("-- showInterstitial type -- Y"), std::string::npos);
    EXPECT_EQ(ads->getInterstitialIndex(), 0);

    ads->showInterstitial();
    EXPECT_EQ(textArgsOf("showInterstitial"), std::vector<std::string>{"Y"});
    // The readiness check left the index at 0, but showing counts it up even when a fallback
    // served. It now equals the size of a one-entry list, a value getShowType accepts by starting
    // again at 0.
    EXPECT_EQ(ads->getInterstitialIndex(), 1);
}

TEST_F(ServicesTest, PrimaryInterstitialRotates)
{
    writeResource("ads.json", R"({"ads_test": {"A": {"state": 1, "priority": 1}, "B": {"state": 1, "priority": 2}}})",
                  false);
    javaReadyNetworks({"A", "B"});
    AdsMgr* ads = AdsMgr::getInstance();
    // Both networks are ready, so the change of name comes from the index moving on after each
    // show, not from readiness.
    for (int i = 0; i < 3; ++i)
        ads->showInterstitial();
    EXPECT_EQ(textArgsOf("showInterstitial"), (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(ServicesTest, EmptyConfigurationShowsNothing)
{
    // Java reports A as ready, yet a network that is not configured must not be shown.
    javaReadyNetworks({"A"});
    AdsMgr* ads = AdsMgr::getInstance(); // no "ads.json" at all
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ads->isInterstitialReady());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("-- no interstitial to show -- "), std::string::npos);
    ads->showInterstitial();
    ads->showBannner(1);
    ads->hiddenBanner();
    for (const auto& call : JavaBridge::getInstance().calls()) {
        EXPECT_NE(call.method, "showInterstitial");
        EXPECT_NE(call.method, "showBanner");
        EXPECT_NE(call.method, "hideBanner");
    }
}

TEST_F(ServicesTest, OnlyStatesOneAndTwoAreConfigured)
{
    // "two" has no priority and is still kept, while a missing state drops "nostate". "elsewhere"
    // is valid but belongs to another channel's parameter.
    writeResource("ads.json",
                  R"({"ads_test": {"zero": {"state": 0, "priority": 1}, "three": {"state": 3, "priority": 1},
                                   "nostate": {"priority": 1}, "two": {"state": 2}},
                      "ads_other": {"elsewhere": {"state": 1, "priority": 1}}})",
                  false);
    AdsMgr* ads = AdsMgr::getInstance();
    ads->hiddenBanner();
    EXPECT_EQ(textArgsOf("hideBanner"), std::vector<std::string>{"two"});
    // Banners have no fallback: a configuration with state 2 networks alone shows none.
    ads->showBannner(1);
    EXPECT_TRUE(shownBanners().empty());
}

TEST_F(ServicesTest, RemoteAdsConfigurationReplacesTheFile)
{
    writeResource("ads.json", R"({"ads_test": {"file": {"state": 1, "priority": 1}}})", false);
    // The remote text wins as a whole; the networks of the file are not merged in.
    param("UM_CFG_AD", R"({"ads_test": {"remote": {"state": 1, "priority": 1}}})");
    AdsMgr::getInstance()->showBannner(1);
    EXPECT_EQ(shownBanners(), std::vector<std::string>{"remote"});
}

TEST_F(ServicesTest, UnparsableRemoteAdsConfigurationGivesEmptyLists)
{
    writeResource("ads.json", R"({"ads_test": {"file": {"state": 1, "priority": 1}}})", false);
    // Once a remote text is present, the file is not used as a substitute, even if that text
    // cannot be parsed.
    param("UM_CFG_AD", R"({"ads_test": {"remote": )");
    AdsMgr::getInstance()->showBannner(1);
    EXPECT_TRUE(shownBanners().empty());
}

TEST_F(ServicesTest, AdsConfigurationOfTheWrongShapeIsAbsent)
{
    AdsMgr* ads = AdsMgr::getInstance();
    struct Case {
        const char* json;
        std::vector<std::string> networks;
    };
    // A bad entry costs only itself: "bad" is skipped and "good" stays. State "1" as text does not
    // count as 1, while an unusable priority leaves "odd" configured. The empty result right after
    // "good" also shows that load replaces the earlier lists.
    for (const Case& c : {
             Case{R"([1, 2, 3])", {}},
             Case{R"("text")", {}},
             Case{R"({"ads_test": "gdt"})", {}},
             Case{R"({"ads_test": [{"state": 1}]})", {}},
             Case{R"({"ads_test": {"bad": 5, "good": {"state": 1, "priority": 1}}})", {"good"}},
             Case{R"({"ads_test": {"text": {"state": "1", "priority": 1}, "obj": {"state": {}, "priority": []}}})", {}},
             Case{R"({"ads_test": {"odd": {"state": 2, "priority": "high"}}})", {"odd"}},
         }) {
        SCOPED_TRACE(c.json);
        Json::Value config;
        // Each text is valid JSON, so what is tested is the shape and not the parser.
        ASSERT_TRUE(EncryptUtil::parseJson(c.json, config));
        ads->load(config);
        JavaBridge::getInstance().clearCalls();
        ads->hiddenBanner();
        EXPECT_EQ(textArgsOf("hideBanner"), c.networks);
    }
}

TEST_F(ServicesTest, VideoOperationsAreInert)
{
    AdsMgr* ads = AdsMgr::getInstance();
    ads->initVedio();
    ads->playVedioGetGifts();
    EXPECT_FALSE(ads->isVedioPlatform());
    EXPECT_FALSE(ads->isVedioReady());
    EXPECT_FALSE(ads->isCanPlayVideo());
    ads->addCurVedioIndex();
    ads->setCurTypeIndex(VideoType{});
    engine::Random::getInstance().force(0x3fffffff); // just below half of 2^31
    EXPECT_TRUE(ads->isRandVideo());
    // One step higher is 2^30, exactly half of 2^31, and already falls on the false side.
    engine::Random::getInstance().force(0x40000000);
    EXPECT_FALSE(ads->isRandVideo());
    EXPECT_TRUE(JavaBridge::getInstance().calls().empty());
}
