/*
 * Checks the texture cache through lookups, asynchronous loads, cancelling and removal. An
 * asynchronous load runs in two stages: a decode, which waitUntilDecoded() waits for, and a
 * completion, which sits in the MainThreadQueue until runPending() or an application frame runs
 * it. Several tests stop between the two to see what is visible at that point. Callbacks made by
 * record() write label, texture and thread into parallel vectors, so one index describes one
 * delivery. The fixture supplies the files, named relative to a temporary root.
 */
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine/texture/texture_fixture.h"
#include "tests/support/AppHarness.h"

#include <thread>

using engine::Color4B;
using engine::MainThreadQueue;
using engine::PixelFormat;
using engine::Texture;
using engine::TextureCache;

namespace {

const Color4B BLUE{0, 0, 255, 255};

class TextureCacheTest : public TextureFixture {
protected:
    TextureCache& cache = TextureCache::getInstance();

    // Lets every queued decode finish, then runs the main-thread completions.
    void completeLoads()
    {
        // The order matters: a completion is queued once its decode is done, so running the queue
        // first could find it empty and leave callbacks undelivered.
        cache.waitUntilDecoded();
        MainThreadQueue::getInstance().runPending();
    }

    // Builds a callback that logs one delivery. The label is copied into it, as the argument may
    // be a temporary, but the fixture is held by address, so the callback may run only while the
    // test is alive.
    TextureCache::Callback record(const std::string& label)
    {
        return [this, label](Texture* texture) {
            arrived.push_back(label);
            delivered.push_back(texture);
            threads.push_back(std::this_thread::get_id());
        };
    }

    // These grow in step through record(). A hand-written callback that fills only arrived, as in
    // the cancelling test, leaves the other two shorter.
    std::vector<std::string> arrived;
    std::vector<Texture*> delivered;
    std::vector<std::thread::id> threads;
};

} // namespace

TEST_F(TextureCacheTest, SynchronousAddCachesByFullPath)
{
    // The file lies in sheets/, which is on the search path, so the short name and the full path
    // lead to the same file.
    const std::string full = writeSolidPng("sheets/pic.png", 3, 2, BLUE);
    Texture* texture = cache.addImage("pic.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), 3);
    EXPECT_EQ(texture->getHeight(), 2);
    EXPECT_EQ(texture->getPath(), full);
    EXPECT_EQ(cache.addImage("pic.png"), texture);
    EXPECT_EQ(cache.addImage(full), texture);
    EXPECT_EQ(cache.getTextureForKey("pic.png"), texture);
    EXPECT_EQ(cache.getTextureForKey(full), texture);
    // Three adds and two lookups leave the count at 1: callers get a borrowed pointer and have to
    // retain it if they want to keep it.
    EXPECT_EQ(texture->getReferenceCount(), 1u);

    EXPECT_EQ(cache.addImage("absent.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("absent.png"), nullptr);
    writeText("junk.png", "junk");
    // A file that exists but does not decode ends like an absent one, with null and no entry left
    // under its name.
    EXPECT_EQ(cache.addImage("junk.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("junk.png"), nullptr);
}

TEST_F(TextureCacheTest, AsyncCompletesOnTheMainThreadInRequestOrder)
{
    for (const char* name : {"one.png", "two.png", "three.png"}) {
        writeSolidPng(name, 2, 2, BLUE);
    }
    cache.addImageAsync("one.png", record("one"));
    cache.addImageAsync("two.png", record("two"));
    cache.addImageAsync("three.png", record("three"));
    // Stops between the stages: the decodes are over, yet neither a callback nor a cache entry may
    // show before the queue runs.
    cache.waitUntilDecoded();
    EXPECT_TRUE(arrived.empty()) << "completions wait for the main thread";
    EXPECT_EQ(cache.getTextureForKey("one.png"), nullptr);

    MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(arrived, (std::vector<std::string>{"one", "two", "three"}));
    for (std::size_t i = 0; i < delivered.size(); ++i) {
        ASSERT_NE(delivered[i], nullptr);
        // Callbacks run on whichever thread calls runPending(), here the test's own, and not on
        // the one that decoded.
        EXPECT_EQ(threads[i], std::this_thread::get_id());
    }
    EXPECT_EQ(cache.getTextureForKey("two.png"), delivered[1]);
    EXPECT_EQ(delivered[2]->getPixelAt(1, 1), BLUE);
}

TEST_F(TextureCacheTest, AsyncCompletionRunsInTheDirectorsFrame)
{
    writeSolidPng("frame.png", 1, 1, BLUE);
    test::AppHarness app(root());
    // The picture lies at the top of the root, so the empty prefix is the one search path it
    // needs.
    engine::FileSystem::getInstance().setSearchPaths({""});
    cache.addImageAsync("frame.png", record("frame"));
    cache.waitUntilDecoded();
    EXPECT_TRUE(arrived.empty());
    // One application frame has to run the queue by itself; nothing here calls runPending().
    app.tick();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_NE(delivered[0], nullptr);
}

// With nothing to decode, the answer comes before addImageAsync() returns. A caller must therefore
// be ready for its callback to run inside the call, and for a null texture.
TEST_F(TextureCacheTest, CachedAndMissingImagesCompleteInsideTheRequest)
{
    writeSolidPng("here.png", 1, 1, BLUE);
    Texture* cached = cache.addImage("here.png");
    cache.addImageAsync("here.png", record("cached"));
    cache.addImageAsync("nowhere.png", record("missing"));
    cache.addImageAsync("", record("empty name"));
    EXPECT_EQ(arrived, (std::vector<std::string>{"cached", "missing", "empty name"}));
    EXPECT_EQ(delivered, (std::vector<Texture*>{cached, nullptr, nullptr}));
    // Nothing was queued either, so no second delivery can follow later.
    EXPECT_EQ(MainThreadQueue::getInstance().pendingCount(), 0u);
}

TEST_F(TextureCacheTest, RequestsForAFileInFlightShareOneTexture)
{
    writeSolidPng("shared.png", 1, 1, BLUE);
    cache.addImageAsync("shared.png", record("first"));
    // Asked for before the main thread has completed the first request, so it joins that load.
    // Both callbacks then get one pointer in request order, and the count of 1 shows that waiting
    // callers add no references.
    cache.addImageAsync("shared.png", record("second"));
    completeLoads();
    ASSERT_EQ(arrived, (std::vector<std::string>{"first", "second"}));
    EXPECT_NE(delivered[0], nullptr);
    EXPECT_EQ(delivered[0], delivered[1]);
    EXPECT_EQ(delivered[0]->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, AFileThatDoesNotDecodeDeliversNullLater)
{
    // The file is found, so the failure comes to light only in the decode. Null then arrives
    // through the queue, not inside the request as it does for a missing file.
    writeText("broken.png", "\x89PNG but not really");
    cache.addImageAsync("broken.png", record("broken"));
    EXPECT_TRUE(arrived.empty());
    completeLoads();
    EXPECT_EQ(delivered, (std::vector<Texture*>{nullptr}));
    EXPECT_EQ(cache.getTextureForKey("broken.png"), nullptr);
}

TEST_F(TextureCacheTest, AsyncRecordsTheFormatOfTheRequest)
{
    writeSolidPng("late.png", 1, 1, {0x37, 0x9a, 0xf1, 0xff});
    // This default is in force only around the request. The texture must take the format from that
    // moment, whatever the default is by the time it is completed.
    Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    cache.addImageAsync("late.png", record("late"));
    Texture::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    completeLoads();
    ASSERT_NE(delivered.at(0), nullptr);
    EXPECT_EQ(delivered[0]->getPixelFormat(), PixelFormat::RGBA4444);
    // Four bits a channel are kept and repeated: 0x9a keeps 0x9 and comes back as 0x99.
    EXPECT_EQ(delivered[0]->getPixelAt(0, 0), Color4B(0x33, 0x99, 0xff, 0xff));
}

TEST_F(TextureCacheTest, CancelledLoadsNeverCallBackEvenWhenAlreadyDecoded)
{
    writeSolidPng("a.png", 1, 1, BLUE);
    writeSolidPng("b.png", 1, 1, BLUE);
    cache.addImageAsync("a.png", record("a"));
    cache.addImageAsync("b.png", record("b"));
    cache.waitUntilDecoded();
    // With two completions already pending, the cancel has to reach finished decodes too, not just
    // ones that have yet to start.
    ASSERT_EQ(MainThreadQueue::getInstance().pendingCount(), 2u) << "both decodes have finished";

    cache.unbindAllImageAsync();
    MainThreadQueue::getInstance().runPending();
    // A second run would expose a completion that the first had put back in the queue.
    MainThreadQueue::getInstance().runPending();
    EXPECT_TRUE(arrived.empty());
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr) << "a cancelled load leaves nothing cached";

    // The same file can be asked for again and arrives once.
    cache.addImageAsync("a.png", record("again"));
    completeLoads();
    EXPECT_EQ(arrived, (std::vector<std::string>{"again"}));
}

TEST_F(TextureCacheTest, ARequestAfterTheCancelJoinsTheDecodeStillInFlight)
{
    writeSolidPng("slow.png", 1, 1, BLUE);
    cache.addImageAsync("slow.png", record("cancelled"));
    cache.unbindAllImageAsync();
    // Asked for after the cancel, so this callback must survive it even if it shares the decode
    // begun for the first request. The extra runPending() below would reveal a duplicate delivery.
    cache.addImageAsync("slow.png", record("retry"));
    completeLoads();
    MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(arrived, (std::vector<std::string>{"retry"}));
}

TEST_F(TextureCacheTest, CancellingInsideACallbackStopsTheRestOfTheDelivery)
{
    writeSolidPng("a.png", 1, 1, BLUE);
    writeSolidPng("b.png", 1, 1, BLUE);
    // First of two callbacks for a.png, with b.png still behind. Cancelling from inside it has to
    // stop both the remaining callback of the same file and the completion of the next file.
    cache.addImageAsync("a.png", [this](Texture*) {
        arrived.push_back("canceller");
        cache.unbindAllImageAsync();
    });
    cache.addImageAsync("a.png", record("same file"));
    cache.addImageAsync("b.png", record("other file"));
    completeLoads();
    EXPECT_EQ(arrived, (std::vector<std::string>{"canceller"}));
}

TEST_F(TextureCacheTest, RemovingNeverFreesATextureStillHeld)
{
    writeSolidPng("held.png", 2, 2, BLUE);
    writeSolidPng("loose.png", 2, 2, BLUE);
    Texture* held = cache.addImage("held.png");
    Texture* loose = cache.addImage("loose.png");
    ASSERT_NE(held, nullptr);
    ASSERT_NE(loose, nullptr);
    // Now held has two references, the cache's and the test's, while loose has the cache's alone,
    // which is what makes it unused.
    held->retain();

    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("held.png"), held);
    EXPECT_EQ(cache.getTextureForKey("loose.png"), nullptr);

    // Removal by key drops the cache's reference whatever the count is. Here it goes from 2 to 1,
    // so the pixels stay readable.
    cache.removeTextureForKey("held.png");
    EXPECT_EQ(cache.getTextureForKey("held.png"), nullptr);
    // Still alive for its holder (the sanitizer build catches a freed one).
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(held->getPixelAt(1, 1), BLUE);

    // A fresh load is a new texture; the holder's stays as it was.
    Texture* reloaded = cache.addImage("held.png");
    EXPECT_NE(reloaded, nullptr);
    EXPECT_EQ(held->getWidth(), 2);
    // Gives back the reference taken by retain() above, so the texture must not be touched after
    // this.
    held->release();
}

TEST_F(TextureCacheTest, RemoveByPointerAndRemoveAll)
{
    writeSolidPng("a.png", 1, 1, BLUE);
    writeSolidPng("b.png", 1, 1, BLUE);
    Texture* a = cache.addImage("a.png");
    Texture* b = cache.addImage("b.png");
    // Keeps b alive past removeAllTextures() so its count can be read. Nothing retains a, so its
    // pointer is not used once it is removed.
    b->retain();
    cache.removeTexture(a);
    // Null is accepted and removes nothing: b.png is still cached below.
    cache.removeTexture(nullptr);
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("b.png"), b);

    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureForKey("b.png"), nullptr);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();
}

TEST_F(TextureCacheTest, ADecodeStillQueuedAtExitIsDroppedCleanly)
{
    // The test returns without waiting or running the queue, so some of these decodes may still be
    // waiting or under way at that point.
    for (int i = 0; i < 8; ++i) {
        writeSolidPng("exit" + std::to_string(i) + ".png", 64, 64, BLUE);
        cache.addImageAsync("exit" + std::to_string(i) + ".png", record("never"));
    }
    // Process exit joins the worker; the sanitizer build checks nothing leaks or races.
}
