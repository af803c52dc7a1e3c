/*
 * Follows a cross promotion from its configuration record to the store page. Numbered parameters
 * hold one JSON record per app; QuelmAdsMgr loads them, passes over installed apps, and finds the
 * icon in the writable path or downloads it through HttpClient. QuelmAdsUI then draws the chosen
 * app and opens its store link on a tap. The manager keeps a rotation index and a current app,
 * which are separate: the index may already point past the app being shown. Downloads finish on
 * the main-thread queue, so a test must run that queue before it looks at files or logs.
 */
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/texture/Image.h"
#include "engine/texture/PngCodec.h"
#include "game/services/QuelmAdsMgr.h"
#include "game/services/QuelmAdsUI.h"
#include "tests/engine/net/support/LocalHttpServer.h"
#include "tests/engine/net/support/QueueWait.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TouchDriver.h"

#include <algorithm>

using servicestest::ServicesTest;
using testing_support::LocalHttpServer;
using testing_support::runQueueUntil;

namespace {

// Members with defaults may be left out of a braced list, so most tests give just id, package and
// English icon link.
struct App {
    std::string id;
    std::string package;
    std::string iconEn;
    std::string iconCn = "";
    std::vector<std::string> msgEn = {};
    std::vector<std::string> msgCn = {};
};

// Builds one record as the parameters carry it. The English store link holds the id and the
// Chinese one the package name, so a test can tell which was opened.
std::string recordOf(const App& app)
{
    Json::Value record(Json::objectValue);
    record["app_id"] = app.id;
    record["app_name"] = "name_" + app.id;
    record["app_ios_url"] = "https://ios.example/" + app.id;
    record["app_android_url_en"] = "https://play.example/" + app.id;
    record["app_android_url_cn"] = "market://details?id=" + app.package;
    record["app_scheme_url"] = app.id + "://";
    record["app_package_name"] = app.package;
    record["app_res_url_en"] = app.iconEn;
    record["app_res_url_cn"] = app.iconCn;
    // append turns the missing member into an array, so an app without messages has no message key
    // at all rather than an empty array.
    for (const auto& text : app.msgEn)
        record["app_msg_en"].append(text);
    for (const auto& text : app.msgCn)
        record["app_msg_cn"].append(text);
    return Json::FastWriter().write(record);
}

// The last pixel is fully transparent, so the encoded picture has an alpha channel whose removal
// can be seen after saving.
std::vector<uint8_t> pngBytes()
{
    engine::PixelBuffer pixels;
    pixels.width = 2;
    pixels.height = 2;
    pixels.pixels = {0x80804020u, 0xff00ff00u, 0xffff0000u, 0x00000000u};
    return engine::pngcodec::encode(pixels, true);
}

std::string bytesText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

class CrossPromotionTest : public ServicesTest {
protected:
    // Parameter numbers start at 1: list[0] goes to the parameter ending in 1. The numbers must
    // have no gap, because loading stops at the first empty one.
    void apps(const std::vector<App>& list)
    {
        for (size_t i = 0; i < list.size(); ++i)
            param("UM_CFG_DOWNLOAD_QUELM_ADS_" + std::to_string(i + 1), recordOf(list[i]));
    }
    // Puts the icon of url on disk as if it had been downloaded.
    void iconOnDisk(const std::string& url) const
    {
        // The file name is the text after the last slash plus ".png", so a link ending in "/a"
        // gives "a.png". The manager has to derive the same name to find the file.
        const std::string name = url.substr(url.rfind('/') + 1);
        const auto bytes = pngBytes();
        // A failed write marks the test as failed but returns only from this helper; the caller
        // carries on.
        ASSERT_TRUE(engine::FileSystem::getInstance().writeFileAtomically(writable() + name + ".png", bytes.data(),
                                                                          bytes.size()));
    }
    std::vector<std::string> iconFiles() const
    {
        std::vector<std::string> names;
        for (const std::string& name : writableFiles()) {
            // The size test comes first because size() - 4 is unsigned and would wrap around for a
            // shorter name.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                names.push_back(name);
        }
        return names;
    }
    // Runs the main-thread queue until the manager has no download on its way.
    bool waitForDownloads(double seconds = 5)
    {
        // Counts the requests of the shared HttpClient, whoever sent them. A timeout gives false,
        // so callers assert the result before they go on.
        return runQueueUntil([] { return engine::HttpClient::getInstance().pendingCount() == 0; }, seconds);
    }
};

// No Java side: ads are on and nothing is installed.
TEST_F(CrossPromotionTest, ShownAppsRotateThroughTheRecords)
{
    apps({{"a", "pkg.a", "http://icons.example/a"},
          {"b", "pkg.b", "http://icons.example/b"},
          {"c", "pkg.c", "http://icons.example/c"}});
    // haveQuelmAds is true only once the icon is on disk, so each app needs its file here.
    for (const char* id : {"a", "b", "c"})
        iconOnDisk(std::string("http://icons.example/") + id);
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance();
    // Each successful look makes one app current and moves the index on, so the fourth look is
    // back at a.
    for (const char* expected : {"a", "b", "c", "a"}) {
        ASSERT_TRUE(mgr->haveQuelmAds());
        EXPECT_EQ(mgr->getCurAppInfo().appId, expected);
        EXPECT_EQ(mgr->getIconFile(), writable() + "" + expected + ".png");
    }
}

TEST_F(CrossPromotionTest, InstalledAppsArePassedOver)
{
    javaInstalled({"pkg.a"});
    apps({{"a", "pkg.a", "http://icons.example/a"}, {"b", "pkg.b", "http://icons.example/b"}});
    iconOnDisk("http://icons.example/a");
    iconOnDisk("http://icons.example/b");
    testing::internal::CaptureStderr();
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance();
    ASSERT_TRUE(mgr->haveQuelmAds());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mgr->getCurAppInfo().appId, "b");
    EXPECT_EQ(mgr->getCurIndex(), 0u); // past b, which is last
    EXPECT_NE(log.find("-----------已安装游戏: name_a"), std::string::npos);
    EXPECT_NE(log.find("-----------未安装游戏: name_b"), std::string::npos);
    // The log names position 1, where b was found, while getCurIndex has already wrapped to 0.
    EXPECT_NE(log.find("-------curIndex: 1,  appName: name_b"), std::string::npos);

    // With both apps installed there is nothing to show, and b must not remain as the current app
    // from the look before.
    javaInstalled({"pkg.a", "pkg.b"});
    EXPECT_FALSE(mgr->haveQuelmAds());
    EXPECT_FALSE(mgr->loadNextIconFile());
    EXPECT_TRUE(mgr->getCurAppInfo().empty);
    EXPECT_EQ(mgr->getIconFile(), "");
    EXPECT_EQ(mgr->getAdsMsg(), "");
}

TEST_F(CrossPromotionTest, SameAppIdTakesThePositionOfTheFirst)
{
    javaInstalled({"pkg.a"});
    // Both records have the id "a". The second is shown because the package of the first is
    // installed, yet its index is 0, the position of the first record with that id, and not 1.
    apps({{"a", "pkg.a", "http://icons.example/a"}, {"a", "pkg.a2", "http://icons.example/a2"}});
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance();
    const QuelmAdsMgr::AppInfo shown = mgr->getShowAppInfo();
    EXPECT_EQ(shown.packageName, "pkg.a2");
    EXPECT_EQ(mgr->getCurIndex(), 0u);
    EXPECT_EQ(mgr->getAppIndex(shown), 0u);
}

TEST_F(CrossPromotionTest, NoPromotionWhileAdsAreOff)
{
    javaVersionCode(0);
    apps({{"a", "pkg.a", "http://127.0.0.1:1/a"}});
    // The icon is present and the app is not installed, so the switch alone can make the answer
    // false.
    iconOnDisk("http://127.0.0.1:1/a");
    EXPECT_FALSE(QuelmAdsMgr::getInstance()->haveQuelmAds());
}

TEST_F(CrossPromotionTest, RecordsEndAtTheFirstEmptyParameter)
{
    apps({{"a", "pkg.a", ""}, {"b", "pkg.b", ""}});
    // Number 3 is left empty, so d is never reached and two records are loaded.
    param("UM_CFG_DOWNLOAD_QUELM_ADS_4", recordOf({"d", "pkg.d", ""}));
    testing::internal::CaptureStderr();
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--------------------m_allAppInfos-size: 2"),
              std::string::npos);
    for (const char* expected : {"a", "b", "a"}) {
        // getShowAppInfo neither needs an icon nor moves the index; the explicit step below does
        // that.
        EXPECT_EQ(mgr->getShowAppInfo().appId, expected);
        mgr->addCurVedioIndex();
    }
}

TEST_F(CrossPromotionTest, RecordsArriveLater)
{
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance();
    EXPECT_FALSE(mgr->haveQuelmAds());
    // The manager already exists and has no records. An empty list is not final: the next look
    // reads the parameters again.
    apps({{"a", "pkg.a", "http://icons.example/a"}});
    iconOnDisk("http://icons.example/a");
    EXPECT_TRUE(mgr->haveQuelmAds());
}

TEST_F(CrossPromotionTest, RecordsOfTheWrongShapeBecomeEmptyRecords)
{
    param("UM_CFG_DOWNLOAD_QUELM_ADS_1", "[1, 2]");
    param("UM_CFG_DOWNLOAD_QUELM_ADS_2", "\"text\"");
    param("UM_CFG_DOWNLOAD_QUELM_ADS_3", "{ not json");
    // Values are not converted: the number 5 does not become the id "5", and a plain text is not
    // taken as a list of one message. Inside a list, just the elements of the wrong type are
    // dropped, which leaves two Chinese messages.
    param("UM_CFG_DOWNLOAD_QUELM_ADS_4",
          R"({"app_id": 5, "app_name": ["x"], "app_package_name": {"p": 1}, "app_msg_en": "one",
              "app_msg_cn": [1, "好", {"x": 2}, "玩"], "app_res_url_en": 7})");
    testing::internal::CaptureStderr();
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("m_allAppInfos-size: 4"), std::string::npos);
    engine::Language::getInstance().set(engine::LanguageType::Chinese);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(mgr->haveQuelmAds()); // no icon file for any of them
        const QuelmAdsMgr::AppInfo& app = mgr->getCurAppInfo();
        // empty means that no app was chosen. A record with blank fields is still a chosen app.
        EXPECT_FALSE(app.empty);
        EXPECT_EQ(app.appId, "");
        EXPECT_EQ(app.packageName, "");
        EXPECT_TRUE(app.msgEn.empty());
    }
    // A look that finds no icon leaves the index where it was, so three steps lead from 0 to 3,
    // the fourth record.
    mgr->addCurVedioIndex();
    mgr->addCurVedioIndex();
    mgr->addCurVedioIndex();
    mgr->loadNextIconFile();
    EXPECT_EQ(mgr->getCurAppInfo().msgCn, (std::vector<std::string>{"好", "玩"}));
}

TEST_F(CrossPromotionTest, MessageIsDrawnFromTheFirstElevenOnly)
{
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back("m" + std::to_string(i));
    apps({{"a", "pkg.a", "http://icons.example/a", "", twelve, {"cn1", "cn2", "cn3"}}});
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance();
    auto& random = engine::Random::getInstance();
    struct Case {
        uint32_t rand;
        const char* message;
    };
    // The draw yields a position from 0 to 10, whatever the list size: 0 gives m1, half the range
    // gives position 5 and so m6, the largest value gives position 10 and so m11. The twelfth
    // message lies outside that range.
    for (const Case& c : {Case{0, "m1"}, Case{0x7fffffffu, "m11"}, Case{0x40000000u, "m6"}, Case{0x0ccccccdu, "m2"}}) {
        random.force(c.rand);
        EXPECT_EQ(mgr->getAdsMsg(), c.message) << c.rand;
    }
    random.seed(7);
    for (int i = 0; i < 2000; ++i)
        ASSERT_NE(mgr->getAdsMsg(), "m12");

    // A list shorter than the draw is wrapped with modulo, so a high position still lands on a
    // message.
    engine::Language::getInstance().set(engine::LanguageType::Chinese);
    random.force(0x7fffffffu); // 10 modulo 3
    EXPECT_EQ(mgr->getAdsMsg(), "cn2");
}

TEST_F(CrossPromotionTest, DeviceLanguagePicksIconStoreLinkAndMessages)
{
    javaRecordOpenUrl();
    apps({{"a", "pkg.a", "http://icons.example/en_a", "http://icons.example/cn_a", {"hello"}, {"你好"}}});
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance();
    struct Case {
        engine::LanguageType language;
        const char* icon;
        const char* message;
        const char* store;
    };
    // Chinese selects the Chinese fields; Korean stands for the languages that fall back to the
    // English ones.
    for (const Case& c : {Case{engine::LanguageType::Korean, "en_a.png", "hello", "https://play.example/a"},
                          Case{engine::LanguageType::English, "en_a.png", "hello", "https://play.example/a"},
                          Case{engine::LanguageType::Chinese, "cn_a.png", "你好", "market://details?id=pkg.a"}}) {
        engine::Language::getInstance().set(c.language);
        // openedUrls reads the recorded calls, so the link of the previous case has to go first.
        engine::JavaBridge::getInstance().clearCalls();
        // No icon was put on disk here: getIconFile gives the path the icon would have, not proof
        // that it exists.
        EXPECT_EQ(mgr->getIconFile(), writable() + c.icon);
        EXPECT_EQ(mgr->getAdsMsg(), c.message);
        mgr->doDownload();
        EXPECT_EQ(openedUrls(), std::vector<std::string>{c.store});
    }
}

TEST_F(CrossPromotionTest, StoreLinksMustBeWebOrMarketLinks)
{
    javaRecordOpenUrl();
    App app{"a", "pkg.a", "http://icons.example/a"};
    Json::Value record;
    ASSERT_TRUE(EncryptUtil::parseJson(recordOf(app), record));
    record["app_android_url_en"] = "javascript:open('market://x')";
    param("UM_CFG_DOWNLOAD_QUELM_ADS_1", Json::FastWriter().write(record));
    QuelmAdsMgr::getInstance()->doDownload();
    EXPECT_TRUE(openedUrls().empty());
}

TEST_F(CrossPromotionTest, IconNamesThatCouldLeaveTheWritablePathAreRefused)
{
    LocalHttpServer server;
    const auto png = pngBytes();
    // The server would answer these paths with a valid picture, so the empty request list below
    // shows that the manager never asked.
    for (const char* path : {"/icons/..", "/icons/.", "/icons/", "/icons/a\\b"})
        server.setRoute(path, {200, bytesText(png), false});
    // The names here are "..", ".", nothing, one with a backslash and one with a zero byte; then
    // come a link that is not http and one without a slash. The explicit length 20 keeps the zero
    // byte and the y after it, where a plain literal would end at x.
    const std::vector<std::string> urls = {server.url("/icons/.."),
                                           server.url("/icons/."),
                                           server.url("/icons/"),
                                           server.url("/icons/a\\b"),
                                           std::string("http://127.0.0.1/x\0y", 20),
                                           "file:///etc/hostname",
                                           "noslash"};
    for (size_t i = 0; i < urls.size(); ++i) {
        App app{"app" + std::to_string(i), "pkg" + std::to_string(i), urls[i]};
        param("UM_CFG_DOWNLOAD_QUELM_ADS_" + std::to_string(i + 1), recordOf(app));
    }
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance();
    for (size_t i = 0; i < urls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(mgr->haveQuelmAds());
        // getResUrl still returns the link unchanged; the refusal shows in the empty icon path.
        EXPECT_EQ(mgr->getResUrl(), urls[i]);
        EXPECT_EQ(mgr->getIconFile(), "");
        mgr->addCurVedioIndex();
    }
    EXPECT_TRUE(server.received().empty());

    // A completed download whose link names no safe file writes nothing either.
    for (const std::string& url : urls) {
        // Calls the completion handler directly with a good status and a valid body, so the name
        // check in the handler is tested apart from the one made before a download.
        engine::HttpResponse response;
        response.url = url;
        response.succeeded = true;
        response.statusCode = 200;
        response.body = png;
        mgr->onHttpRequestImageCompleted(&engine::HttpClient::getInstance(), &response);
    }
    mgr->onHttpRequestImageCompleted(&engine::HttpClient::getInstance(), nullptr);
    EXPECT_TRUE(iconFiles().empty());
}

TEST_F(CrossPromotionTest, MissingIconIsDownloadedOnceAndSavedWithoutAlpha)
{
    LocalHttpServer server;
    server.setRoute("/icons/a_icon", {200, bytesText(pngBytes()), false});
    apps({{"a", "pkg.a", server.url("/icons/a_icon")}});
    // The record is already in place, so creating the manager loads it and sends the first
    // request.
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance(); // starts the download
    EXPECT_FALSE(mgr->haveQuelmAds());             // still on its way: no second request
    EXPECT_FALSE(mgr->haveLocalIconFile());
    testing::internal::CaptureStderr();
    ASSERT_TRUE(waitForDownloads());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("name_a completed"), std::string::npos);
    EXPECT_NE(log.find("-------Download quelm picture success-----"), std::string::npos);
    EXPECT_EQ(server.requestCount("/icons/a_icon"), 1);

    const std::string icon = writable() + "a_icon.png";
    ASSERT_EQ(iconFiles(), std::vector<std::string>{"a_icon.png"});
    const std::string saved = engine::FileSystem::getInstance().getStringFromFile(icon);
    ASSERT_GT(saved.size(), 26u);
    // A PNG starts with 8 signature bytes, 8 bytes of chunk header and 4 each for width and
    // height. That puts bit depth at offset 24 and colour type at 25.
    EXPECT_EQ(static_cast<int>(saved[25]), 2); // colour type RGB: no alpha channel
    engine::Image* image = new engine::Image();
    EXPECT_TRUE(image->initWithImageFile(icon));
    EXPECT_EQ(image->getWidth(), 2);
    // The image is reference counted, so it is given back with release and not with delete.
    image->release();

    EXPECT_TRUE(mgr->haveQuelmAds());
    EXPECT_EQ(mgr->getIconFile(), icon);
    // Now the file on disk answers, so the count stays at 1.
    EXPECT_EQ(server.requestCount("/icons/a_icon"), 1);
}

TEST_F(CrossPromotionTest, BadDownloadsWriteNothingAndAreTriedAgainLater)
{
    LocalHttpServer server;
    std::string oversize = bytesText(pngBytes());
    // Still begins with a complete picture, but at 5000 bytes it exceeds the 4096 set below, so
    // size is the ground for refusing it.
    oversize.resize(5000, '\0');
    server.setRoute("/text", {200, "<html>not a picture</html>", false});
    // The signature is right and the rest cannot be decoded, so checking the signature alone would
    // let it through.
    server.setRoute("/fake", {200, "\x89PNG\r\n\x1a\nbroken", false});
    server.setRoute("/big", {200, oversize, false});
    // The body is a valid picture; the status 404 has to be enough to refuse it.
    server.setRoute("/gone", {404, bytesText(pngBytes()), false});
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance();
    mgr->setIconDownloadLimits(5, 4096);
    apps({{"t", "pkg.t", server.url("/text")},
          {"f", "pkg.f", server.url("/fake")},
          {"b", "pkg.b", server.url("/big")},
          {"g", "pkg.g", server.url("/gone")}});
    // The manager was created before the parameters were set, so the records are loaded
    // explicitly, after the limits that their downloads must obey.
    mgr->load();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(mgr->loadNextIconFile()); // starts the download of t, f, b, g in turn
        // Moves the index but not the current app. After the fourth step the index is back at 0
        // while g stays current, which is what haveLocalIconFile looks at below.
        mgr->addCurVedioIndex();
    }
    ASSERT_TRUE(waitForDownloads());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(iconFiles().empty());
    EXPECT_NE(log.find("-------Download quelm picture failed-----"), std::string::npos);
    EXPECT_NE(log.find("error buffer: "), std::string::npos);
    for (const char* path : {"/text", "/fake", "/big", "/gone"})
        EXPECT_EQ(server.requestCount(path), 1) << path;

    // Nothing is retried by itself; the next look starts a new download.
    EXPECT_FALSE(mgr->haveLocalIconFile());
    ASSERT_TRUE(waitForDownloads());
    EXPECT_EQ(server.requestCount("/gone"), 2); // g is the current app
}

TEST_F(CrossPromotionTest, StalledIconDownloadTimesOut)
{
    LocalHttpServer server;
    server.setRoute("/stall", {200, "", true});
    QuelmAdsMgr* mgr = QuelmAdsMgr::getInstance();
    // One second for the download, against a wait of up to ten below, so it is the manager's limit
    // that ends the request.
    mgr->setIconDownloadLimits(1, 4096);
    apps({{"s", "pkg.s", server.url("/stall")}});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mgr->haveQuelmAds()); // loads the record and starts the download
    EXPECT_FALSE(mgr->haveQuelmAds()); // the same icon is not asked for twice
    ASSERT_TRUE(waitForDownloads(10));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("error buffer: "), std::string::npos);
    EXPECT_EQ(server.requestCount("/stall"), 1);
    EXPECT_TRUE(iconFiles().empty());
}

TEST_F(CrossPromotionTest, PromotionLayerOpensTheStoreOnATapOfItsBand)
{
    test::AppHarness harness(m_dir.path() + "res/");
    javaRecordOpenUrl();
    apps({{"a", "pkg.a", "http://icons.example/a", "", {"short"}}});
    iconOnDisk("http://icons.example/a");
    engine::Scene* scene = engine::Scene::create();
    harness.runScene(scene);
    engine::Node* extra = engine::Node::create();

    ASSERT_TRUE(QuelmAdsMgr::getInstance()->showQuelmAdsUI(scene, extra, 7));
    auto* ui = dynamic_cast<QuelmAdsUI*>(scene->getChildren().back());
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->getLocalZOrder(), 7);
    EXPECT_EQ(extra->getParent(), ui);
    EXPECT_EQ(extra->getAnchorPoint(), engine::Vec2(0, 0));
    engine::LayerColor* band = ui->getBand();
    EXPECT_EQ(band->getContentSize(), engine::Size(640, 340));
    // 0.3 of 1136 is 340.8. The height is cut to 340 but the position uses the full value, which
    // gives 397.6. The band thus reaches from about 398 to 738: a touch at 568 hits it, one at 100
    // does not.
    EXPECT_FLOAT_EQ(band->getPosition().y, (1136 - 0.3f * 1136) / 2);
    EXPECT_EQ(band->getOpacity(), 180);
    EXPECT_EQ(band->getColor(), engine::Color3B(0, 0, 255));

    test::TouchDriver::tap(engine::Vec2(320, 100)); // outside the band: swallowed, nothing else
    // Waits longer than the delay between a tap and the store opening, so a late reaction would
    // show up here.
    harness.advance(0.5);
    EXPECT_TRUE(ui->isVisible());
    EXPECT_TRUE(openedUrls().empty());

    // Only the start of a touch is sent, because the layer already hides on that and does not wait
    // for the finger to lift.
    engine::InputQueue::getInstance().touchBegan(0, engine::Vec2(320, 568));
    harness.tick();
    EXPECT_FALSE(ui->isVisible());
    // The store opens after a short delay: nothing yet at 0.1 seconds, with the hidden layer still
    // in the scene; by 0.25 seconds the link is open and the layer removed.
    harness.advance(0.1);
    EXPECT_TRUE(openedUrls().empty());
    EXPECT_EQ(ui->getParent(), scene);
    harness.advance(0.15);
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://play.example/a"});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The finger lifts after the layer has left the scene, which must be harmless.
    engine::InputQueue::getInstance().touchEnded(0, engine::Vec2(320, 568));
    harness.tick();
}

TEST_F(CrossPromotionTest, PromotionBandGrowsWithItsMessage)
{
    test::AppHarness harness(m_dir.path() + "res/");
    iconOnDisk("http://icons.example/a");
    // Filled by hand, so the layer is tested without the manager's records. empty is cleared to
    // mark it as a real app.
    QuelmAdsMgr::AppInfo app;
    app.appId = "a";
    app.resUrlEn = "http://icons.example/a";
    app.empty = false;
    struct Case {
        std::string message;
        float bandHeight;
    };
    // Lines of 35 points for 393.6 points of text width: int(characters * 35 / 393.6) + 1.
    for (const Case& c : {Case{"", 340}, Case{std::string(100, 'x'), 340}, Case{std::string(112, 'x'), 370},
                          Case{std::string(113, 'x'), 405}, Case{std::string(200, 'x'), 650}, Case{"一二三", 340}}) {
        SCOPED_TRACE(c.message.size());
        app.msgEn = {c.message};
        QuelmAdsUI* ui = QuelmAdsUI::create(nullptr, app);
        ASSERT_NE(ui, nullptr);
        EXPECT_FLOAT_EQ(ui->getBand()->getContentSize().height, c.bandHeight);
        engine::Node* icon = nullptr;
        for (engine::Node* child : ui->getBand()->getChildren()) {
            if (dynamic_cast<engine::Sprite*>(child))
                icon = child;
        }
        ASSERT_NE(icon, nullptr);
        // The picture is 2 pixels wide, so this checks that the icon is scaled to a fixed width of
        // 224 rather than shown at its own size.
        EXPECT_FLOAT_EQ(icon->getScale() * icon->getContentSize().width, 224);
        EXPECT_FLOAT_EQ(icon->getPosition().x, 0.52f * 224);
    }
    // Without its icon file the layer is not built at all, and create returns null, which callers
    // have to expect.
    app.resUrlEn = "http://icons.example/not_on_disk";
    EXPECT_EQ(QuelmAdsUI::create(nullptr, app), nullptr);
}
