#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/MainThreadQueue.h"

#include "tests/support/TempDir.h"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {

using engine::BackgroundFileWriter;
using engine::FileSystem;

class BackgroundFileWriterTest : public ::testing::Test {
protected:
    void TearDown() override { FileSystem::getInstance().setBeforeRenameHook(nullptr); }

    // Holds the writer inside its first rename until released; notes each target with what it
    // held just before its rename (read directly: a read through FileSystem would wait for the
    // write itself).
    void holdFirstRename()
    {
        FileSystem::getInstance().setBeforeRenameHook([this](const std::string& target) {
            std::ifstream in(target);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::unique_lock<std::mutex> lock(m_mutex);
            m_renamed.push_back(target + "=" + content);
            if (m_held)
                return;
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_released; });
        });
    }
    void waitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

    test::TempDir dir;
    BackgroundFileWriter& writer = BackgroundFileWriter::getInstance();
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false, m_released = false;
    std::vector<std::string> m_renamed;
};

// The caller never waits for the disk; writes not yet started give way to newer ones of the same
// file, so the newest content is the one left; each file keeps its own order.
TEST_F(BackgroundFileWriterTest, TheNewestContentIsWrittenLastAndWaitingPendingOnesAreReplaced)
{
    const std::string a = dir.path() + "a", b = dir.path() + "b", copy = dir.path() + "a.bak";
    holdFirstRename();
    writer.write({a}, "1", nullptr);
    waitUntilHeld();
    // The writer is busy with the first: these queue behind it.
    int told = 0;
    writer.write({a, copy}, "2", [&told](bool, const std::string&) { told += 10; });
    writer.write({b}, "x", nullptr);
    writer.write({a, copy}, "3", [&told](bool written, const std::string&) { told += written ? 1 : 100; });
    release();
    writer.wait();
    EXPECT_EQ(FileSystem::getInstance().getStringFromFile(a), "3");
    EXPECT_EQ(FileSystem::getInstance().getStringFromFile(copy), "3");
    EXPECT_EQ(FileSystem::getInstance().getStringFromFile(b), "x");
    EXPECT_EQ(told, 1) << "the replaced write's outcome is the newer one's";
    // Each target just before its rename: "2" was never written.
    EXPECT_EQ(m_renamed, (std::vector<std::string>{a + "=", a + "=1", copy + "=", b + "="}));
}

// A read of a file waits for its pending write, from any thread.
TEST_F(BackgroundFileWriterTest, AReadWaitsForThePendingWriteOfItsFile)
{
    const std::string a = dir.path() + "a";
    dir.write("a", "old");
    holdFirstRename();
    writer.write({a}, "new", nullptr);
    waitUntilHeld();
    std::atomic<bool> read{false};
    std::string seen;
    std::thread reader([&] {
        seen = FileSystem::getInstance().getStringFromFile(a);
        read = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(read) << "the read waits";
    EXPECT_EQ(FileSystem::getInstance().getStringFromFile(dir.path() + "other"), "") << "other files do not";
    release();
    reader.join();
    EXPECT_EQ(seen, "new");
}

// A failure is told on the main thread: in the next frame's completions, or by a wait.
TEST_F(BackgroundFileWriterTest, AFailureIsToldOnTheMainThreadWithItsReason)
{
    engine::MainThreadQueue::getInstance().bindToCurrentThread();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::string> reasons;
    const auto done = [&reasons, main](bool written, const std::string& error) {
        EXPECT_EQ(std::this_thread::get_id(), main);
        reasons.push_back(written ? "written" : error);
    };
    dir.write("blocked", "");
    writer.write({dir.path() + "blocked/a"}, "1", done);
    writer.write({dir.path() + "b"}, "2", done);
    while (reasons.size() < 2) {
        engine::MainThreadQueue::getInstance().runPending();
        std::this_thread::yield();
    }
    EXPECT_EQ(reasons, (std::vector<std::string>{"Not a directory", "written"}));

    writer.write({dir.path() + "blocked/c"}, "3", done);
    writer.wait();
    EXPECT_EQ(reasons.back(), "Not a directory");
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_EQ(reasons.size(), 3u) << "told once";
}

} // namespace
