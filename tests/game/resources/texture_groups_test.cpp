/*
 * Tests how TexturesMgr loads lists of texture groups in the background, one group at a time, and
 * posts NOTIFICATION_RES_ASYNC_OVER once per finished list. Images are decoded by a worker and
 * completed on the main-thread queue, which the tests pump by hand with completeOne(), so each
 * stage between two groups can be inspected. The manager changes the global default alpha pixel
 * format for each group and must put back the earlier value at the end. Its step() is the
 * watchdog, fed here with made-up frame times.
 */
#include "engine/platform/FileSystem.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/texture/Image.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "game/data/GameConstants.h"
#include "game/resources/TexturesMgr.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using engine::PixelFormat;
using engine::Texture;
using engine::TextureCache;

namespace {

// textures.csv of the tests: three plain groups, one sheet, a duplicate id.
const char* const kTable = "ID,Type,Format\r\n"
                           "reduced,png,RGBA4444\r\n"
                           "plain,,\r\n"
                           "other,png,RGBA8888\r\n"
                           "sheet,plist,RGBA4444\r\n"
                           "plain,plist,RGBA4444\r\n";

// Opaque, so a 4-bit texture shows as 0x33 where a full one keeps 0x37.
constexpr uint32_t kPixel = 0xff379af1u;
// 1/16 has an exact binary form, so adding it up gives no rounding error and the limit can be
// tested to the very step; 0.1 would drift.
constexpr float kDt = 0.0625f; // 10 s is exactly 160 steps

// Serves only as the identity under which a callback is registered and later removed.
class Observer : public engine::Ref {};

class TexturesMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileSystem& files = engine::FileSystem::getInstance();
        files.setResourceRoot(m_dir.path());
        files.setSearchPaths({""});
        m_dir.write("textures.csv", kTable);
        for (const char* name : {"reduced.png", "plain.png", "other.png", "sheet.png"}) {
            writePng(name);
        }
        // The frame list is JSON text in spite of the file's extension.
        m_dir.write("sheet.plist", R"({"frames": {"sheet_a.png": {"x": 0, "y": 0, "w": 2, "h": 2}}})");
        engine::NotificationCenter::getInstance().addObserver(
            &m_observer,
            [this](engine::Ref*) {
                ++m_posts;
                // Most tests leave the hook unset, and calling an empty std::function throws.
                if (m_onPost) {
                    m_onPost();
                }
            },
            NOTIFICATION_RES_ASYNC_OVER);
    }

    // The callback captures this, so it must be gone before the fixture is destroyed.
    void TearDown() override { engine::NotificationCenter::getInstance().removeAllObservers(&m_observer); }

    void writePng(const std::string& name) const
    {
        engine::Image image;
        // A failed ASSERT leaves only this helper; SetUp and the test would still go on, with the
        // failure recorded.
        ASSERT_TRUE(image.initWithPixels(std::vector<uint32_t>(4, kPixel), 2, 2));
        ASSERT_TRUE(image.saveToPNG(m_dir.path() + name, true));
    }

    // One frame's worth of main-thread completions, after the worker has decoded what it has.
    static void completeOne()
    {
        // Without the wait, the completion might not be queued yet, and the number of calls a test
        // needs would depend on thread timing.
        TextureCache::getInstance().waitUntilDecoded();
        engine::MainThreadQueue::getInstance().runPending();
    }

    // Null when the texture is not in the cache, which is how the tests see that a group has not
    // been loaded yet.
    static Texture* cached(const std::string& name) { return TextureCache::getInstance().getTextureForKey(name); }

    test::TempDir m_dir;
    Observer m_observer;
    int m_posts = 0;
    // Runs inside the notification, so a test can look at the state exactly as a receiver finds
    // it.
    std::function<void()> m_onPost;
};

} // namespace

TEST_F(TexturesMgrTest, DefinitionsComeFromTheTable)
{
    TexturesMgr* mgr = TexturesMgr::getInstance();
    EXPECT_EQ(mgr, TexturesMgr::getInstance());
    const TexturesMgr::TextureDef sheet = mgr->getDef("sheet");
    EXPECT_EQ(sheet.ID, "sheet");
    EXPECT_EQ(sheet.Type, "plist");
    EXPECT_EQ(sheet.Format, "RGBA4444");
    // The first row of a repeated id wins.
    EXPECT_EQ(mgr->getDef("plain").Type, "");
    const TexturesMgr::TextureDef missing = mgr->getDef("nothing");
    // The joined string is empty only if all three fields are.
    EXPECT_EQ(missing.ID + missing.Type + missing.Format, "");
}

TEST_F(TexturesMgrTest, GroupsLoadOneAfterAnotherAndPostOnceWithTheFormatRestored)
{
    // Different from the RGBA8888 that the last group uses, so the final check can tell a restored
    // format from one left behind.
    Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    TexturesMgr* mgr = TexturesMgr::getInstance();
    mgr->load({"reduced", "plain", "other"});
    EXPECT_EQ(m_posts, 0);
    // True while a group is still to be finished, whether it is in flight or waiting; it turns
    // false on completion, even though the texture then stays cached.
    EXPECT_TRUE(mgr->isContainTexture("reduced"));

    completeOne();
    ASSERT_NE(cached("reduced.png"), nullptr);
    EXPECT_EQ(cached("plain.png"), nullptr) << "the next group starts only after the first";
    EXPECT_FALSE(mgr->isContainTexture("reduced"));
    EXPECT_TRUE(mgr->isContainTexture("other"));
    // The first completion has already started the second group, whose row names no format and
    // therefore gets RGBA8888.
    EXPECT_EQ(Texture::getDefaultAlphaPixelFormat(), PixelFormat::RGBA8888) << "empty Format";

    completeOne();
    EXPECT_EQ(m_posts, 0);
    completeOne();
    EXPECT_EQ(m_posts, 1);
    // One call more than there are groups, to show that nothing posts a second time.
    completeOne();
    EXPECT_EQ(m_posts, 1);

    EXPECT_EQ(cached("reduced.png")->getPixelFormat(), PixelFormat::RGBA4444);
    // Four bits keep the 3 of 0x37, and widening it back repeats the digit: 0x33.
    EXPECT_EQ(cached("reduced.png")->getPixelAt(0, 0).r, 0x33);
    EXPECT_EQ(cached("plain.png")->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(cached("other.png")->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(cached("other.png")->getPixelAt(0, 0).r, 0x37);
    EXPECT_EQ(Texture::getDefaultAlphaPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_FALSE(mgr->isContainTexture("other"));
}

TEST_F(TexturesMgrTest, SheetFramesAreThereWhenTheNotificationArrives)
{
    bool framesSeen = false;
    m_onPost = [&] { framesSeen = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("sheet_a.png"); };
    TexturesMgr::getInstance()->load({"sheet"});
    completeOne();
    ASSERT_EQ(m_posts, 1);
    EXPECT_TRUE(framesSeen);
    // The frame must refer to the very texture object in the cache, not to a second copy.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("sheet_a.png")->getTexture(),
              cached("sheet.png"));
}

TEST_F(TexturesMgrTest, CachedUnknownAndEmptyListsFinishBeforeLoadReturns)
{
    TexturesMgr* mgr = TexturesMgr::getInstance();
    mgr->load({"plain"});
    completeOne();
    ASSERT_EQ(m_posts, 1);

    Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    // Nothing here needs the worker: plain is already cached and the unknown id is passed over.
    // The notification therefore arrives inside load(), so a caller has to set up its observer
    // before the call.
    mgr->load({"plain", "not-a-group", "plain"});
    EXPECT_EQ(m_posts, 2);
    EXPECT_FALSE(mgr->isContainTexture("plain"));
    EXPECT_EQ(Texture::getDefaultAlphaPixelFormat(), PixelFormat::RGBA4444);

    // Even an empty list posts, so whoever waits for the notification is not left waiting.
    mgr->load({});
    EXPECT_EQ(m_posts, 3);
    EXPECT_EQ(engine::MainThreadQueue::getInstance().pendingCount(), 0u);
}

TEST_F(TexturesMgrTest, WatchdogReportsAndRestartsAGroupStuckForMoreThanTenSeconds)
{
    TexturesMgr* mgr = TexturesMgr::getInstance();
    // These 100 s must not count towards the next load either, or the first steps below would
    // already raise the message.
    mgr->step(100); // idle: nothing to watch
    EXPECT_TRUE(engine::shownMessageBoxes().empty());

    mgr->load({"reduced", "plain"});
    // The completion is never run here, so the group stays in flight.
    for (int i = 0; i < 160; ++i) {
        mgr->step(kDt);
    }
    EXPECT_TRUE(engine::shownMessageBoxes().empty()) << "exactly 10 s is not more than 10 s";
    // Step 161 brings the total to 10.0625 s, the first value over the limit.
    mgr->step(kDt);
    ASSERT_EQ(engine::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(engine::shownMessageBoxes()[0].message, "loading error");
    EXPECT_EQ(engine::shownMessageBoxes()[0].title, "reduced");
    EXPECT_TRUE(mgr->isContainTexture("reduced"));

    // The restart counts from zero again.
    for (int i = 0; i < 160; ++i) {
        mgr->step(kDt);
    }
    // A counter that kept its old total would have raised the message again on the very next step.
    EXPECT_EQ(engine::shownMessageBoxes().size(), 1u);
    mgr->step(kDt);
    ASSERT_EQ(engine::shownMessageBoxes().size(), 2u);
    EXPECT_EQ(engine::shownMessageBoxes()[1].title, "reduced");

    // Only the last start's completion arrives: one per group, one notification.
    completeOne();
    // The group was started three times, by load() and by two restarts, yet a single completion
    // finishes it and moves on to plain.
    EXPECT_FALSE(mgr->isContainTexture("reduced"));
    EXPECT_TRUE(mgr->isContainTexture("plain"));
    completeOne();
    EXPECT_EQ(m_posts, 1);
    for (int i = 0; i < 3; ++i) {
        completeOne();
    }
    EXPECT_EQ(m_posts, 1);
    EXPECT_EQ(Texture::getDefaultAlphaPixelFormat(), PixelFormat::RGBA8888);
    // 200 steps are 12.5 s, past the limit, so a watchdog still running after the list was done
    // would show a third message.
    for (int i = 0; i < 200; ++i) {
        mgr->step(kDt);
    }
    EXPECT_EQ(engine::shownMessageBoxes().size(), 2u);
}

TEST_F(TexturesMgrTest, ANewListReplacesOneStillLoading)
{
    TexturesMgr* mgr = TexturesMgr::getInstance();
    mgr->load({"reduced", "plain"}); // sets RGBA4444 for its first group
    mgr->load({"other"});
    EXPECT_FALSE(mgr->isContainTexture("reduced"));
    // More rounds than the new list needs, so a late completion of the replaced one has its chance
    // to do harm: it would either load plain.png or post a second time.
    for (int i = 0; i < 3; ++i) {
        completeOne();
    }
    EXPECT_EQ(m_posts, 1);
    EXPECT_EQ(cached("plain.png"), nullptr);
    EXPECT_NE(cached("other.png"), nullptr);
    EXPECT_EQ(Texture::getDefaultAlphaPixelFormat(), PixelFormat::RGBA8888)
        << "the format from before the first list, not the one it set";
}

// Uses no fixture, since that would write textures.csv; the search root and the observer are
// therefore set up by hand.
TEST(TexturesMgrNoTable, AMissingTableMakesEveryGroupUnknown)
{
    test::TempDir dir;
    engine::FileSystem::getInstance().setResourceRoot(dir.path());
    engine::FileSystem::getInstance().setSearchPaths({""});
    TexturesMgr* mgr = TexturesMgr::getInstance();
    EXPECT_EQ(mgr->getDef("plain").ID, "");
    Observer observer;
    int posts = 0;
    engine::NotificationCenter::getInstance().addObserver(
        &observer, [&](engine::Ref*) { ++posts; }, NOTIFICATION_RES_ASYNC_OVER);
    mgr->load({"plain"});
    // No completion is pumped: a list of unknown groups is finished before load() returns.
    EXPECT_EQ(posts, 1);
    // The callback refers to the local counter, so it is removed before that goes out of scope.
    engine::NotificationCenter::getInstance().removeAllObservers(&observer);
}
