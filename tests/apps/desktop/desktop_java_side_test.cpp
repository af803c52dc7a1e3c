#include "apps/desktop/DesktopJavaSide.h"
#include "apps/desktop/DesktopNotice.h"
#include "apps/desktop/SharedPictures.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "game/screens/ConfirmContactUI.h"
#include "game/screens/RateUI.h"
#include "game/services/AdsBridge.h"
#include "game/services/MakerLinks.h"
#include "game/services/PackageUtil.h"
#include "game/services/Platform.h"
#include "game/services/Share.h"
#include "tests/game/screens/ShopWorld.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using desktop::DesktopJavaSide;
using desktop::DesktopNotice;

constexpr double TICK = 1.0 / 60;

// Environment variables set for one test and put back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_had ? setenv(m_name, m_old.c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code none;
    for (const auto& entry : std::filesystem::directory_iterator(folder, none))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string bytesOf(const std::string& path)
{
    const engine::Data data = engine::FileSystem::getInstance().getDataFromFile(path);
    return std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

// The sample pack with the desktop's Java side installed as the runner installs it, on SDL's
// offscreen video driver (its clipboard is SDL's own), with the pictures folder in a fresh
// folder and the browser replaced by a list of the pages it was given.
class DesktopJavaSideTest : public shoptest::ShopWorld {
protected:
    void SetUp() override
    {
        ShopWorld::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_javaSide = std::make_unique<DesktopJavaSide>(m_notice, desktop::sharedPicturesFolder("ColourBlocks"),
                                                       [this](const char* url) {
                                                           m_opened.emplace_back(url);
                                                           return m_browserAnswer;
                                                       });
        m_javaSide->install();
    }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ShopWorld::TearDown();
    }

    std::string keptFolder() const { return m_pictures.path() + "ColourBlocks/"; }
    static std::string sharedPicture()
    {
        return engine::FileSystem::getInstance().getWritablePath() + "screenshoot_vnk2.png";
    }
    static std::string clipboard()
    {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }

    test::TempDir m_pictures;
    ScopedEnv m_pictureEnv{"XDG_PICTURES_DIR", m_pictures.path().c_str()};
    DesktopNotice m_notice;
    std::unique_ptr<DesktopJavaSide> m_javaSide;
    std::vector<std::string> m_opened;
    int m_browserAnswer = 0;
};

// The shop's gift on the desktop: the tap shares the gift picture, which lands in the pictures
// folder with a notice that says where; the success reaches the game through the share entry
// point and a heart comes. A day window holds one gift: taps up to 86399 s after the window
// began keep nothing and give nothing, one at 86400 s shares again.
TEST_F(DesktopJavaSideTest, ShopShareKeepsThePictureAndAHeartComesOnceADay)
{
    engine::Node* screen = plainScreen();
    ShopUI* shop = addShop(screen, nullptr, -100);
    keepHearts(2);
    advance(1.2 + TICK);
    tapNamed(shop, "VideoBT");
    const double windowStart = std::floor(engine::Clock::getInstance().nowSeconds());
    // The shot's file is written on the background writer.
    ASSERT_TRUE(play::waitFor(
        [this] {
            engine::BackgroundFileWriter::getInstance().wait();
            return !filesIn(keptFolder()).empty();
        },
        2))
        << "no picture kept";

    const std::vector<std::string> kept = filesIn(keptFolder());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].substr(kept[0].size() - 4), ".png");
    EXPECT_EQ(bytesOf(kept[0]), bytesOf(sharedPicture()));
    EXPECT_FALSE(bytesOf(kept[0]).empty());
    EXPECT_EQ(m_notice.text(), "Picture saved in\n" + keptFolder() + "\n" + kept[0].substr(keptFolder().size()));
    advance(TICK);
    EXPECT_EQ(hearts(), 3) << "the success reached the shop";
    advance(0.2 + TICK);
    EXPECT_NE(screen->getChildByName("GiftUI"), nullptr);
    EXPECT_EQ(store().getInt(ShopUI::SHARE_COUNTS_KEY), 1);

    for (double after : {10.0, 86399.0}) {
        SCOPED_TRACE(after);
        engine::Clock::getInstance().setWallSeconds(windowStart + after);
        tapNamed(shop, "VideoBT");
        advance(1.0);
        engine::BackgroundFileWriter::getInstance().wait(); // the shot's file
        advance(1.0);
        EXPECT_EQ(filesIn(keptFolder()).size(), 1u);
        EXPECT_EQ(hearts(), 3);
    }
    engine::Clock::getInstance().setWallSeconds(windowStart + 86400);
    tapNamed(shop, "VideoBT");
    advance(1.0);
    engine::BackgroundFileWriter::getInstance().wait(); // the shot's file
    advance(1.0);
    EXPECT_EQ(filesIn(keptFolder()).size(), 2u) << "a picture of its own for the new day";
    EXPECT_EQ(hearts(), 4);
}

// The notice lies over the frame while it shows, and goes after its few seconds.
TEST_F(DesktopJavaSideTest, TheNoticeIsDrawnOverTheFrameForAFewSeconds)
{
    plainScreen();
    engine::Renderer& renderer = engine::Renderer::getInstance();
    const auto drawn = [&](bool withNotice) {
        tick();
        const engine::Canvas& frame = withNotice ? m_notice.over(renderer) : renderer.getFrameBuffer();
        return std::vector<uint32_t>(frame.getPixels(), frame.getPixels() + frame.getWidth() * frame.getHeight());
    };
    const std::vector<uint32_t> plain = drawn(false);
    m_notice.show("Copied the group number 100000000 to the clipboard.");
    EXPECT_NE(drawn(true), plain);
    EXPECT_EQ(drawn(false), plain) << "the game's own frame, which its next frame redraws in part, has no notice";
    advance(3.0);
    EXPECT_NE(drawn(true), plain);
    EXPECT_FALSE(m_notice.text().empty());
    advance(1.0);
    EXPECT_EQ(drawn(true), plain);
    EXPECT_EQ(m_notice.text(), "");
}

// Without a pictures folder nothing is kept and the game hears of no success.
TEST_F(DesktopJavaSideTest, AShareWithNowhereToKeepItIsNoSuccess)
{
    struct Case {
        const char* what;
        std::string folder;
        std::string imageFile;
    } cases[] = {
        {"no pictures folder", "", "screenshoot_vnk2.png"},
        {"a name that leaves the writable folder", keptFolder(), "../screenshoot_vnk2.png"},
        {"no such picture", keptFolder(), "missing.png"},
    };
    plainScreen();
    int heard = 0;
    engine::Scene* observer = engine::Scene::create();
    engine::NotificationCenter::getInstance().addObserver(
        observer, [&heard](engine::Ref*) { ++heard; }, NOTIFICATION_SHARE_SUCCESSFUL);
    engine::FileSystem::getInstance().writeStringAtomically(sharedPicture(), "picture");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesktopJavaSide javaSide(m_notice, c.folder, [](const char*) { return 0; });
        javaSide.install();
        __Share::systemShare("title", "text", "link", c.imageFile);
        tick();
        EXPECT_EQ(heard, 0);
        EXPECT_TRUE(filesIn(m_pictures.path()).empty());
    }
    engine::NotificationCenter::getInstance().removeAllObservers(observer);
}

// The rating prompt's store link becomes the store's web page of the game; web links open as
// they are; anything else, remote links included, is refused with a log line and never
// reaches the browser.
TEST_F(DesktopJavaSideTest, OnlyWebAndStorePagesReachTheBrowser)
{
    RateUI::rateGame();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], "https://play.google.com/store/apps/details?id=" + std::string(DesktopJavaSide::PACKAGE_ID));
    m_opened.clear();

    const struct {
        const char* url;
        const char* page; // nullptr: refused
    } cases[] = {
        {"https://colourblocks.example/games/", "https://colourblocks.example/games/"},
        {"HTTP://Example.org/a?b=c", "HTTP://Example.org/a?b=c"},
        {"market://details?id=com.quelm.vornakel", "https://play.google.com/store/apps/details?id=com.quelm.vornakel"},
        {"Market://details?id=a_b.c&referrer=x", "https://play.google.com/store/apps/details?id=a_b.c"},
        {"market://details?id=", nullptr},
        {"market://details?id=a/../b", nullptr},
        {"market://details?id=a%26b", nullptr},
        {"market://search?q=blocks", nullptr},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"intent://details#Intent;end", nullptr},
        {"ftp://example.org/", nullptr},
        {"https://", nullptr},
        {"https://example.org/\n--new-window", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        m_opened.clear();
        testing::internal::CaptureStderr();
        __Platform::openUrl(c.url);
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.page) {
            ASSERT_EQ(m_opened.size(), 1u);
            EXPECT_EQ(m_opened[0], c.page);
            EXPECT_EQ(log, "");
        } else {
            EXPECT_TRUE(m_opened.empty());
            EXPECT_NE(log.find("refused"), std::string::npos) << log;
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line, whatever the link holds: " << log;
        }
    }

    m_browserAnswer = -1;
    testing::internal::CaptureStderr();
    __Platform::openUrl("https://example.org/");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("browser did not take https://example.org/"),
              std::string::npos);
}

// The contact confirmation's chat group number goes to the clipboard, the notice says so, and
// as the messaging app cannot be opened here the game's own notice follows; the follow
// confirmation's account name goes the same way.
TEST_F(DesktopJavaSideTest, CopiesReachTheClipboard)
{
    SelectLayer* layer = mapReady();
    ASSERT_NE(layer, nullptr);
    ConfirmContactUI* confirm = ConfirmContactUI::create(layer, CONTACT_QQ);
    layer->addChild(confirm, UIHelper::POPUP_Z);
    advance(0.5);
    SDL_SetClipboardText("before");
    tapNamed(confirm, "GoWeixinBT");
    advance(0.3 + TICK);
    EXPECT_EQ(clipboard(), MakerLinks::chatGroup());
    EXPECT_EQ(m_notice.text(), "Copied the group number " + MakerLinks::chatGroup() + " to the clipboard.");
    bool gameNotice = false;
    for (engine::Node* child : layer->getChildren())
        gameNotice = gameNotice || UIHelper::getChild(child, "NoweixinText") != nullptr;
    EXPECT_TRUE(gameNotice) << "the messaging app counts as missing";

    EXPECT_FALSE(__Share::followWecaht(MakerLinks::publicAccount()));
    EXPECT_EQ(clipboard(), MakerLinks::publicAccount());
    EXPECT_EQ(m_notice.text(), "Copied the public account's name to the clipboard.");
}

// What a desktop has no answer for keeps the game's fallbacks: no app is installed or opens, no
// ad is ready, and the version code stays -1, which leaves the remote ads switch (and with it
// the share gift) on. The package id is the game's own.
TEST_F(DesktopJavaSideTest, InstalledAppsAndAdsKeepTheirFallbacks)
{
    EXPECT_FALSE(PackageUtil::installed("com.quelm.vornakel"));
    EXPECT_FALSE(__Platform::openApp("com.quelm.vornakel"));
    EXPECT_FALSE(AdsBridge::interstitialReady("gdt"));
    EXPECT_EQ(PackageUtil::versionCode(), -1);
    EXPECT_EQ(PackageUtil::version(), "");
    EXPECT_EQ(__Platform::getUserApiLevel(), 1);
    EXPECT_EQ(PackageUtil::packageName(), DesktopJavaSide::PACKAGE_ID);
}

// XDG_PICTURES_DIR when it is an absolute path, else ~/Pictures; nothing without either.
TEST(SharedPicturesTest, FolderFromTheEnvironment)
{
    const struct {
        const char* pictures;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data/pics", "/home/ann", "/data/pics/ColourBlocks/"},
        {"/data/pics/", "/home/ann", "/data/pics/ColourBlocks/"},
        {nullptr, "/home/ann", "/home/ann/Pictures/ColourBlocks/"},
        {"pics", "/home/ann/", "/home/ann/Pictures/ColourBlocks/"},
        {"", "/home/ann", "/home/ann/Pictures/ColourBlocks/"},
        {nullptr, nullptr, ""},
        {"../pics", "home", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pictures ? c.pictures : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        ScopedEnv pictures("XDG_PICTURES_DIR", c.pictures);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(desktop::sharedPicturesFolder("ColourBlocks"), c.folder);
    }
}

// Names come from the local date and time; a second picture in the same second gets a number,
// and an existing file is never written over.
TEST(SharedPicturesTest, NamesByDateAndTimeNeverOverwrite)
{
    ScopedEnv zone("TZ", "UTC");
    tzset();
    test::TempDir dir;
    const std::string source = dir.write("shot.png", "first");
    const std::string folder = dir.path() + "Pictures/ColourBlocks/";
    std::string error;
    const std::time_t when = 1700000000; // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(desktop::keepPicture(source, folder, when, error), folder + "2023-11-14_22-13-20.png") << error;
    dir.write("shot.png", "second");
    EXPECT_EQ(desktop::keepPicture(source, folder, when, error), folder + "2023-11-14_22-13-20_2.png") << error;
    EXPECT_EQ(bytesOf(folder + "2023-11-14_22-13-20.png"), "first");
    EXPECT_EQ(bytesOf(folder + "2023-11-14_22-13-20_2.png"), "second");

    EXPECT_EQ(desktop::keepPicture(dir.path() + "none.png", folder, when, error), "");
    EXPECT_NE(error, "");
}

} // namespace
