/*
 * Checks how named frames get from list files into the shared frame cache and out again. The tests
 * write small PNG sheets and JSON lists, load the lists by name, then look frames up and inspect
 * their rectangles, textures and reference counts. A list names its texture, the texture cache
 * supplies it and the frames retain it, so a frame that a test retains stays usable after both
 * caches are emptied. Loading a texture ahead decodes on a worker and finishes through the
 * main-thread queue, which the test has to run itself.
 */
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine/texture/texture_fixture.h"

using engine::Color4B;
using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::TextureCache;
using engine::Vec2;

namespace {

const Color4B RED{255, 0, 0, 255};

class SpriteFrameTest : public TextureFixture {
protected:
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();

    // A 16x8 sheet and a list of two frames in "sheets/".
    void writeSheet(const std::string& list = "sheets/ui.plist", const std::string& texture = "ui.png")
    {
        // The 16 pixels of width are split without overlap: button.png takes x 0 to 10, icon.png
        // 10 to 16, so both rectangles fit the sheet.
        writeSolidPng("sheets/" + texture, 16, 8, RED);
        // The content is JSON in spite of the extension. The texture is named without its folder,
        // so it has to be resolved from where the list lies.
        writeText(list, R"({
            "texture": ")" + texture +
                            R"(",
            "frames": {
                "button.png": {"x": 0, "y": 0, "w": 10, "h": 8},
                "icon.png": {"x": 10, "y": 2, "w": 6, "h": 4,
                             "offsetX": 1, "offsetY": -2, "sourceW": 8, "sourceH": 9}
            }
        })");
    }
};

} // namespace

TEST_F(SpriteFrameTest, ListAddsItsFramesOnTheTextureBesideIt)
{
    writeSheet();
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("ui.plist"));
    frames.addSpriteFramesWithFile("ui.plist");
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("ui.plist"));

    SpriteFrame* button = frames.getSpriteFrameByName("button.png");
    SpriteFrame* icon = frames.getSpriteFrameByName("icon.png");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(button->getRect(), Rect(0, 0, 10, 8));
    EXPECT_EQ(button->getOffset(), Vec2::ZERO);
    // With no source size or offset in the list, the original size falls back to the rectangle's
    // and the offset to zero; icon.png sets both.
    EXPECT_EQ(button->getOriginalSize(), Size(10, 8));
    EXPECT_EQ(icon->getRect(), Rect(10, 2, 6, 4));
    EXPECT_EQ(icon->getOffset(), Vec2(1, -2));
    EXPECT_EQ(icon->getOriginalSize(), Size(8, 9));
    EXPECT_EQ(button->getTexture(), icon->getTexture());
    EXPECT_EQ(button->getTexture(), TextureCache::getInstance().getTextureForKey("ui.png"));
}

TEST_F(SpriteFrameTest, TextureComesFromTheSearchPathsOrTheListsOwnName)
{
    // The list in the root names a picture kept in "sheets/".
    writeSolidPng("sheets/elsewhere.png", 4, 4, RED);
    writeText("far.plist", R"({"texture": "elsewhere.png", "frames": {"far": {"x": 0, "y": 0, "w": 4, "h": 4}}})");
    // No "texture" member: the list's own name with ".png".
    writeSolidPng("plain.png", 2, 2, RED);
    writeText("plain.plist", R"({"frames": {"plain": {"x": 0, "y": 0, "w": 2, "h": 2}}})");

    frames.addSpriteFramesWithFile("far.plist");
    frames.addSpriteFramesWithFile("plain.plist");
    ASSERT_NE(frames.getSpriteFrameByName("far"), nullptr);
    ASSERT_NE(frames.getSpriteFrameByName("plain"), nullptr);
    // The path shows where the picture was found: no elsewhere.png lies beside far.plist, so the
    // search paths supplied it.
    EXPECT_EQ(frames.getSpriteFrameByName("far")->getTexture()->getPath(), root() + "sheets/elsewhere.png");
    EXPECT_EQ(frames.getSpriteFrameByName("plain")->getTexture()->getPath(), root() + "plain.png");
}

TEST_F(SpriteFrameTest, UnknownNamesAndUnusableListsGiveNull)
{
    writeText("bad_json.plist", "{ not json");
    writeText("no_frames.plist", R"({"texture": "x.png"})");
    // Well formed, but its picture does not exist, so the frame must not be added without a
    // texture.
    writeText("no_texture.plist", R"({"texture": "gone.png", "frames": {"lost": {"x": 0, "y": 0, "w": 1, "h": 1}}})");
    writeText("array.plist", "[1, 2]");
    // The lists fail for different reasons: no file, no valid JSON, no frames, no picture, and an
    // array at the top level. None may be marked as loaded.
    for (const char* list : {"absent.plist", "bad_json.plist", "no_frames.plist", "no_texture.plist", "array.plist"}) {
        frames.addSpriteFramesWithFile(list);
        EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(list)) << list;
    }
    EXPECT_EQ(frames.getSpriteFrameByName("lost"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("never.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName(""), nullptr);
}

// Screens look their frames up on every build: a missing one is logged once, not each time.
TEST_F(SpriteFrameTest, AnUnknownNameIsLoggedOnce)
{
    ::testing::internal::CaptureStderr();
    // Six misses over two names must give two lines; alternating the names would expose a check
    // that remembers just the last one. No other test in the file looks these names up, so neither
    // can have been logged before.
    for (int lookup = 0; lookup < 3; ++lookup) {
        EXPECT_EQ(frames.getSpriteFrameByName("gone_a.png"), nullptr);
        EXPECT_EQ(frames.getSpriteFrameByName("gone_b.png"), nullptr);
    }
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(),
        "[SpriteFrameCache] no sprite frame named gone_a.png\n[SpriteFrameCache] no sprite frame named gone_b.png\n");
}

TEST_F(SpriteFrameTest, TextureLoadedAheadIsTheOneTheListLaterTakes)
{
    // The sheet in "sheets/" and, through the search paths' first folder, another of the same
    // name that the list must not take.
    writeSheet();
    writeSolidPng("ui.png", 16, 8, RED);
    TextureCache& textures = TextureCache::getInstance();
    frames.loadTextureAsync("ui.plist");
    EXPECT_EQ(textures.getTextureForKey(root() + "sheets/ui.png"), nullptr) << "decoded on the worker, not here";
    // The order matters: wait for the worker first, then run the queue that hands the texture to
    // the cache on this thread.
    textures.waitUntilDecoded();
    engine::MainThreadQueue::getInstance().runPending();
    // Full paths as keys tell the two pictures named ui.png apart.
    engine::Texture* ahead = textures.getTextureForKey(root() + "sheets/ui.png");
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(textures.getTextureForKey(root() + "ui.png"), nullptr);
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("ui.plist")) << "no frame is added ahead";
    EXPECT_EQ(frames.getSpriteFrameByName("button.png"), nullptr);

    frames.addSpriteFramesWithFile("ui.plist");
    ASSERT_NE(frames.getSpriteFrameByName("button.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("button.png")->getTexture(), ahead);

    // Lists that cannot be read ask for nothing.
    writeText("bad.plist", "{ not json");
    for (const char* list : {"absent.plist", "bad.plist"}) {
        frames.loadTextureAsync(list);
        EXPECT_EQ(engine::MainThreadQueue::getInstance().pendingCount(), 0u) << list;
    }
}

TEST_F(SpriteFrameTest, FramesOutsideTheirTextureAreSkipped)
{
    writeSolidPng("small.png", 4, 4, RED);
    // The texture is 4x4: "whole" ends at 4 and fits, "too wide" ends at 1 + 4 = 5, "too low" at 3
    // + 2 = 5. In "huge", x + w overflows a 32-bit int; wrapped to -2, it would pass a plain
    // comparison with the width.
    writeText("small.plist", R"({"texture": "small.png", "frames": {
        "whole": {"x": 0, "y": 0, "w": 4, "h": 4},
        "too wide": {"x": 1, "y": 0, "w": 4, "h": 1},
        "too low": {"x": 0, "y": 3, "w": 1, "h": 2},
        "negative": {"x": -1, "y": 0, "w": 1, "h": 1},
        "empty": {"x": 0, "y": 0, "w": 0, "h": 1},
        "no height": {"x": 0, "y": 0, "w": 1},
        "text": {"x": "0", "y": 0, "w": 1, "h": 1},
        "huge": {"x": 2147483647, "y": 0, "w": 2147483647, "h": 1},
        "not an object": 5
    }})");
    frames.addSpriteFramesWithFile("small.plist");
    // Bad entries are dropped one by one, and the list still counts as loaded.
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("small.plist"));
    EXPECT_NE(frames.getSpriteFrameByName("whole"), nullptr);
    for (const char* name :
         {"too wide", "too low", "negative", "empty", "no height", "text", "huge", "not an object"}) {
        EXPECT_EQ(frames.getSpriteFrameByName(name), nullptr) << name;
    }
}

TEST_F(SpriteFrameTest, RemovingOneListKeepsTheOthers)
{
    writeSheet();
    writeSolidPng("other.png", 2, 2, RED);
    writeText("other.plist", R"({"frames": {"other": {"x": 0, "y": 0, "w": 2, "h": 2}}})");
    frames.addSpriteFramesWithFile("ui.plist");
    frames.addSpriteFramesWithFile("other.plist");

    frames.removeSpriteFramesFromFile("ui.plist");
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("ui.plist"));
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("other.plist"));
    EXPECT_EQ(frames.getSpriteFrameByName("button.png"), nullptr);
    EXPECT_NE(frames.getSpriteFrameByName("other"), nullptr);

    // Loaded again after removal.
    frames.addSpriteFramesWithFile("ui.plist");
    EXPECT_NE(frames.getSpriteFrameByName("button.png"), nullptr);

    // Drops the frames of all lists together with their loaded marks.
    frames.removeSpriteFrames();
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("other.plist"));
    EXPECT_EQ(frames.getSpriteFrameByName("other"), nullptr);
}

TEST_F(SpriteFrameTest, UnusedFramesGoAndHeldOnesKeepTheirTexture)
{
    writeSheet();
    frames.addSpriteFramesWithFile("ui.plist");
    SpriteFrame* held = frames.getSpriteFrameByName("icon.png");
    // This extra reference is what makes icon.png count as used; button.png has no holder but the
    // cache and goes.
    held->retain();

    frames.removeUnusedSpriteFrames();
    EXPECT_EQ(frames.getSpriteFrameByName("button.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("icon.png"), held);
    // A list that has lost one of its frames no longer counts as loaded, even though icon.png is
    // still cached.
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("ui.plist"));

    // Emptying both caches leaves the held frame and its texture whole.
    frames.removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    // The one reference left is the test's own, and the frame in turn keeps the texture alive.
    // Pixel (12, 3) lies inside icon.png's rectangle, x 10 to 16 and y 2 to 6.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(held->getTexture()->getPixelAt(12, 3), RED);
    held->release();
}

TEST_F(SpriteFrameTest, ALaterListReplacesAFrameOfTheSameName)
{
    writeSheet();
    writeSheet("sheets/ui2.plist", "ui2.png");
    frames.addSpriteFramesWithFile("ui.plist");
    SpriteFrame* first = frames.getSpriteFrameByName("button.png");
    // Keeps the replaced frame alive. Were it freed, the new frame could be allocated at the same
    // address and comparing the pointers would prove nothing.
    first->retain();
    frames.addSpriteFramesWithFile("ui2.plist");
    SpriteFrame* second = frames.getSpriteFrameByName("button.png");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getTexture()->getPath(), root() + "sheets/ui2.png");

    // Removing the first list no longer touches the replaced name.
    frames.removeSpriteFramesFromFile("ui.plist");
    EXPECT_EQ(frames.getSpriteFrameByName("button.png"), second);
    first->release();
}

TEST_F(SpriteFrameTest, CreatedFrameRetainsItsTexture)
{
    writeSolidPng("t.png", 4, 4, RED);
    engine::Texture* texture = TextureCache::getInstance().addImage("t.png");
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(1, 1, 2, 2));
    ASSERT_NE(frame, nullptr);
    // One reference is the texture cache's, the other the new frame's.
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    EXPECT_EQ(frame->getOriginalSize(), Size(2, 2));
    EXPECT_EQ(SpriteFrame::create(nullptr, Rect(0, 0, 1, 1)), nullptr);
    // The pool held the frame's only reference, so draining destroys it and gives back its hold on
    // the texture. The frame pointer must not be used after this.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(texture->getReferenceCount(), 1u);
}
