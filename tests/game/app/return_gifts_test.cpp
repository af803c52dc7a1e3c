/*
 * Sends the application to the background and back while a test moves the wall clock, then checks
 * what each return gives: hearts for a long enough follow visit, hints once the hub app is
 * installed. The shared fixture writes its tables, layout and icon sheet first and replaces the
 * Java package check, because the launch that follows runs on them. A test then sets flags in the
 * key-value store before the return to the foreground. Results are read from three places: the
 * inventory, the store, and the pop-ups found on the running scene after a short delay.
 */
#include "engine/java/JavaBridge.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/texture/Image.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "game/app/AppDelegate.h"
#include "game/data/DataMgr.h"
#include "game/data/EncryptUtil.h"
#include "game/data/GameConstants.h"
#include "game/ui/UIHelper.h"
#include "tests/game/app/AppTables.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One frame of the harness, used as the margin around the pop-up's delay.
constexpr double TICK = test::AppHarness::TICK;
// The order matters: an icon's index gives its place in the sheet, and popups() turns a sprite's
// frame back into one of these names.
constexpr const char* ICONS[] = {"purchase_physical.png", "purchase_hints.png", "purchase_dyeing.png",
                                 "purchase_fill.png"};

// The application over a small resource root: the gift text, the gift pop-up's layout and
// the icons' sheet; the hub app counts as installed when the test says so.
class ReturnGiftTest : public ::testing::Test {
protected:
    // m_resources is declared before m_harness, so the folder already exists when its path is
    // passed on.
    ReturnGiftTest() : m_harness(m_resources.path())
    {
        // The English column alone carries the word "Gift", so a pop-up reading "Gift x2" also
        // shows which column was used.
        EncryptUtil::writeToFile(engine::Data::fromString("TID,CN,EN,KO,JP\r\nGIFT_TEXT,x%d,Gift x%d,x%d,x%d\r\n"),
                                 m_resources.file("csv/Texts.csv"), true);
        // A stage table, so that stage ids have keys of their own: only stage 1 is open at first.
        std::string stages = "Sid,Collection,Chapter,Stage,SpecifiedStep,Parts,HavePuzzle,LastStage,IsForks,"
                             "IsStoryEnd,ResGroup,Next1,Next2\r\n";
        // The stages form one chain: row 1 has LastStage 0 and Next1 2, and row 25 leaves Next1
        // empty to end it.
        for (int sid = 1; sid <= 25; ++sid)
            stages += std::to_string(sid) + ",1,1," + std::to_string(sid) + ",10,1,0," + std::to_string(sid - 1) +
                      ",0,0,," + (sid < 25 ? std::to_string(sid + 1) : "") + ",\r\n";
        EncryptUtil::writeToFile(engine::Data::fromString(stages), m_resources.file("csv/Stage01.csv"), true);
        apptest::writeRequiredTables(m_resources, false);
        // popups() finds its nodes by these two names, and skips a child that lacks either. The
        // text starts empty, so the words a test reads were put there by the game.
        m_resources.write("layout/ui/gift_ui.csb", R"({"node": {"children": [
            {"kind": "Sprite", "name": "GiftSprite"}, {"kind": "Text", "name": "GiftText", "text": ""}]}})");
        // One plain colour is enough, since icons are told apart by their frames and not by their
        // pixels.
        engine::Image* sheet = new engine::Image();
        sheet->initWithPixels(std::vector<uint32_t>(16 * 4, 0xff00ff00u), 16, 4);
        sheet->saveToPNG(m_resources.file("res/purchase.png"), true);
        sheet->release();
        std::string frames;
        // Four 4x4 frames side by side: index 1, purchase_hints.png, starts at x 4, and index 3 at
        // x 12 ends at the sheet's width of 16. The first entry gets no comma, which keeps the
        // JSON valid.
        for (int i = 0; i < 4; ++i)
            frames += std::string(i ? ", " : "") + "\"" + ICONS[i] + "\": {\"x\": " + std::to_string(4 * i) +
                      ", \"y\": 0, \"w\": 4, \"h\": 4}";
        m_resources.write("res/purchase.plist", "{\"texture\": \"purchase.png\", \"frames\": {" + frames + "}}");

        // The answer is worked out at each call from m_hubAppInstalled, so a test can change it
        // after the launch. Another package name gets false.
        engine::JavaBridge::getInstance().install(
            "com/framework/common/PackageUtil", "installed", "(Ljava/lang/String;)Z",
            [this](const engine::JavaArgs& args) {
                return engine::JavaValue{m_hubAppInstalled && std::get<std::string>(args.at(0)) == "com.quelm.brisfel"};
            });
        app_library_init();
        m_app = engine::Application::getInstance();
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(m_app->launch());
        m_harness.tick();
        // popups() looks the icons up by name in this cache.
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("purchase.plist");
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    static time_t now() { return static_cast<time_t>(engine::Clock::getInstance().nowSeconds()); }
    // Moves the wall time without running a frame, so a visit of many seconds uses up none of the
    // frames that expectPopupsAfterTheDelay() counts.
    static void moveClock(double seconds)
    {
        engine::Clock& clock = engine::Clock::getInstance();
        clock.setWallSeconds(clock.nowSeconds() + seconds);
    }

    // A follow prompt tapped and the app left at once, then a visit of the given length.
    void followVisit(double seconds)
    {
        // The flag and the start time are both in place before the app leaves, as the return
        // judges the visit by them.
        store().setBool("is_following", true);
        UIHelper::m_inFollowTime = now();
        m_app->enterBackground();
        moveClock(seconds);
        m_app->enterForeground();
    }

    // The gift pop-ups on the running scene: icon frame name and text of each.
    static std::vector<std::string> popups()
    {
        std::vector<std::string> out;
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        for (engine::Node* child : scene->getChildren()) {
            // A dynamic_cast of null gives null, so a missing node and one of another type are
            // skipped alike.
            auto* icon = dynamic_cast<engine::Sprite*>(UIHelper::getChild(child, "GiftSprite"));
            auto* text = dynamic_cast<engine::Text*>(UIHelper::getChild(child, "GiftText"));
            if (!icon || !text || child->getLocalZOrder() != UIHelper::POPUP_Z)
                continue;
            // Stays "?" when the sprite shows none of the four icons, so a wrong picture fails the
            // comparison instead of vanishing from the list.
            std::string frame = "?";
            for (const char* name : ICONS)
                if (icon->getSpriteFrame() == engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name))
                    frame = name;
            out.push_back(frame + " " + text->getString());
        }
        return out;
    }

    // The pop-ups 0.2 s after the return: none a tick before, then the expected ones.
    void expectPopupsAfterTheDelay(const std::vector<std::string>& expected)
    {
        // Stops one tick short of 0.2 s; the next 3 ticks end at 0.2 s plus 2 ticks, which leaves
        // room for rounding in the frame times.
        m_harness.advance(0.2 - TICK);
        EXPECT_TRUE(popups().empty()) << "not yet";
        m_harness.advance(3 * TICK);
        EXPECT_EQ(popups(), expected);
    }

    test::TempDir m_resources;
    test::AppHarness m_harness;
    engine::Application* m_app = nullptr;
    bool m_hubAppInstalled = false;
};

// One row of the visit table: visit is the time away in seconds, and granted says whether the
// first return should give the gift.
struct FollowCase {
    const char* label;
    engine::LanguageType language;
    double visit;
    bool granted;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of FollowCase; without
// it a failure would print the raw bytes.
void PrintTo(const FollowCase& c, std::ostream* out)
{
    *out << c.label;
}

// WithParamInterface is used because the fixture already derives from Test, which TestWithParam
// would bring in a second time.
class FollowGiftTest : public ReturnGiftTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowGiftTest, LongEnoughVisitGivesTwoItemsOnce)
{
    const FollowCase& c = GetParam();
    m_harness.setLanguage(c.language);
    DataMgr* inventory = DataMgr::getInstance();
    // Makes room below the maximum of 10: from 7 hearts a gift of two shows as 9, while from a
    // full count it could not be seen.
    for (int i = 0; i < 3; ++i)
        inventory->lostHeart();
    const int hearts = inventory->getHeart();

    followVisit(c.visit);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // too.
    EXPECT_FALSE(store().getBool("is_following", true)) << "cleared on the return either way";
    EXPECT_EQ(store().getBool("is_promotion_follow_gift", false), c.granted);
    // A new game has no prop yet: the gift is two hearts.
    EXPECT_EQ(inventory->getHeart(), hearts + (c.granted ? 2 : 0));
    expectPopupsAfterTheDelay(c.granted ? std::vector<std::string>{"purchase_physical.png Gift x2"}
                                        : std::vector<std::string>{});

    // Once granted, never again; a forfeited visit may be tried again.
    followVisit(30);
    // 30 s is long enough in each language of the table, so both paths meet here: Chinese10s goes
    // 7, 9, 9 and Chinese9s goes 7, 7, 9.
    EXPECT_EQ(inventory->getHeart(), hearts + 2);
    if (c.granted) {
        EXPECT_TRUE(store().getBool("is_following", false)) << "a granted gift leaves later visits alone";
    }
}

// The rows sit on both sides of each limit: English changes between 6 and 7 s, Chinese between 9
// and 10 s. A visit of 8 s therefore pays in English but not in Chinese.
INSTANTIATE_TEST_SUITE_P(Table, FollowGiftTest,
                         ::testing::Values(FollowCase{"English8s", engine::LanguageType::English, 8, true},
                                           FollowCase{"English7s", engine::LanguageType::English, 7, true},
                                           FollowCase{"English6s", engine::LanguageType::English, 6, false},
                                           FollowCase{"Korean7s", engine::LanguageType::Korean, 7, true},
                                           FollowCase{"Chinese8s", engine::LanguageType::Chinese, 8, false},
                                           FollowCase{"Chinese9s", engine::LanguageType::Chinese, 9, false},
                                           FollowCase{"Chinese10s", engine::LanguageType::Chinese, 10, true}),
                         [](const ::testing::TestParamInfo<FollowCase>& info) {
                             // Becomes part of the test's name, so labels must be unique and hold
                             // only letters, digits and underscores.
                             return std::string(info.param.label);
                         });

TEST_F(ReturnGiftTest, ReturnWithoutAFollowPromptGivesNothing)
{
    m_app->enterBackground();
    // Longer than any limit in the follow table, so only the missing prompt can explain why
    // nothing is given.
    moveClock(60);
    m_app->enterForeground();
    EXPECT_FALSE(store().getBool("is_promotion_follow_gift", false));
    expectPopupsAfterTheDelay({});
}

TEST_F(ReturnGiftTest, FollowGiftPopupGoesWithASceneReplacedMeanwhile)
{
    followVisit(8);
    // Replaced before the 0.2 s are over. The full second that follows would have shown a pop-up
    // carried over to the new scene, while the gift itself stays granted.
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    m_harness.advance(1);
    EXPECT_TRUE(popups().empty());
    EXPECT_TRUE(store().getBool("is_promotion_follow_gift", false));
}

// armed is the flag a download prompt leaves, and alreadyGranted means the gift was taken before
// the first return.
struct HubAppCase {
    const char* label;
    bool armed;
    bool installed;
    bool alreadyGranted;
    bool granted;
};

void PrintTo(const HubAppCase& c, std::ostream* out)
{
    *out << c.label;
}

class HubAppGiftTest : public ReturnGiftTest, public ::testing::WithParamInterface<HubAppCase> {};

TEST_P(HubAppGiftTest, InstalledHubAppGivesThreeHintsOnce)
{
    const HubAppCase& c = GetParam();
    m_hubAppInstalled = c.installed;
    DataMgr* inventory = DataMgr::getInstance();
    // Done before the hints are counted, so whatever this call changes is not mistaken for a gift
    // on return.
    if (c.alreadyGranted)
        inventory->getDownAppGift();
    const int hints = inventory->getProp(HINTS_PROP_KEY);

    m_app->enterBackground();
    // Set while the app is away, so only the return can act on it.
    store().setBool("KEY_IS_DOWNING_QUELMAPP", c.armed);
    m_app->enterForeground();
    EXPECT_FALSE(store().getBool("KEY_IS_DOWNING_QUELMAPP", true)) << "disarmed on every return";
    EXPECT_EQ(inventory->getProp(HINTS_PROP_KEY), hints + (c.granted ? 3 : 0));
    EXPECT_EQ(inventory->isGetDownAppGift(), c.granted || c.alreadyGranted);
    expectPopupsAfterTheDelay(c.granted ? std::vector<std::string>{"purchase_hints.png Gift x3"}
                                        : std::vector<std::string>{});

    // A later prompt and return.
    m_hubAppInstalled = true;
    m_app->enterBackground();
    store().setBool("KEY_IS_DOWNING_QUELMAPP", true);
    m_app->enterForeground();
    // By now the app is installed and the flag set in every row, so the gift is missing only where
    // it was taken beforehand. ArmedInstalled keeps its first 3 hints without getting 3 more;
    // ArmedNotInstalled gets its 3 here.
    EXPECT_EQ(inventory->getProp(HINTS_PROP_KEY), hints + (c.granted || !c.alreadyGranted ? 3 : 0));
}

// The first row meets all the conditions, and each later row breaks exactly one of them.
INSTANTIATE_TEST_SUITE_P(Table, HubAppGiftTest,
                         ::testing::Values(HubAppCase{"ArmedInstalled", true, true, false, true},
                                           HubAppCase{"ArmedNotInstalled", true, false, false, false},
                                           HubAppCase{"NotArmedInstalled", false, true, false, false},
                                           HubAppCase{"AlreadyGranted", true, true, true, false}),
                         [](const ::testing::TestParamInfo<HubAppCase>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
