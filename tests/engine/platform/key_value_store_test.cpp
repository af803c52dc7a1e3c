/*
 * Exercises the settings store against real files in a temporary folder: typed values are set,
 * written by a flush, and read back after a reload, which drops what is in memory and so stands in
 * for a fresh start. The store and the file system are singletons shared by all tests, so each
 * test first points the writable path at its own folder. Further cases put damaged files, a folder
 * or a kill in the way and check what survives.
 */
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"

#include "tests/support/KillAtRename.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include <json/json.h>

namespace {

using engine::FileSystem;
using engine::KeyValueStore;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { FileSystem::getInstance().setWritablePath(dir.path()); }

    // The name is appended with no separator, so the folder path has to end in a slash, as
    // "blocked/" does in the last test.
    std::string settingsPath() const { return dir.path() + KeyValueStore::FILE_NAME; }

    test::TempDir dir;
    KeyValueStore& store = KeyValueStore::getInstance();
};

TEST_F(KeyValueStoreTest, SetIsVisibleAtOnceAndPersistedByTheNextFlush)
{
    store.setBool("IS_SOUND_ON", false);
    store.setInt("count", -7);
    // Needs 33 significant bits, more than a float's 24, so any narrowing on the way to the file
    // would show.
    store.setDouble("time", 1700000000.25);
    store.setDouble("whole", 2.0);
    store.setString("name", "héllo \"q\"");
    EXPECT_FALSE(store.getBool("IS_SOUND_ON", true));
    EXPECT_EQ(store.getInt("count"), -7);

    store.reload(); // nothing flushed yet: a fresh start sees none of it
    EXPECT_FALSE(store.has("count"));
    // The default is the opposite of the value set above, so getting it back proves that the
    // unflushed false is gone.
    EXPECT_TRUE(store.getBool("IS_SOUND_ON", true));

    store.setBool("IS_SOUND_ON", false);
    store.setInt("count", -7);
    store.setDouble("time", 1700000000.25);
    // If this were written as a plain 2, it would come back as an integer and getDouble would
    // answer its -1 default.
    store.setDouble("whole", 2.0);
    store.setString("name", "héllo \"q\"");
    store.flush();
    store.reload();
    EXPECT_FALSE(store.getBool("IS_SOUND_ON", true));
    EXPECT_EQ(store.getInt("count"), -7);
    EXPECT_DOUBLE_EQ(store.getDouble("time"), 1700000000.25);
    EXPECT_DOUBLE_EQ(store.getDouble("whole", -1), 2.0); // stays a double through the file
    EXPECT_EQ(store.getString("name"), "héllo \"q\"");
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheDefault)
{
    store.setInt("i", 3);
    store.setDouble("d", 3.0);
    store.setBool("b", true);
    store.setString("s", "3");
    store.flush();
    store.reload();
    // The getters do not convert. Each default differs from what a conversion would give: 3.0 and
    // "3" would become 3, and true would become 1.
    EXPECT_EQ(store.getInt("d", -1), -1);
    EXPECT_EQ(store.getInt("b", -1), -1);
    EXPECT_EQ(store.getInt("s", -1), -1);
    EXPECT_DOUBLE_EQ(store.getDouble("i", -1), -1);
    // A conversion would turn the non-zero 3 into true.
    EXPECT_FALSE(store.getBool("i", false));
    EXPECT_EQ(store.getString("i", "dflt"), "dflt");
    EXPECT_EQ(store.getInt("missing", 42), 42);
    EXPECT_EQ(store.getString("missing", "dflt"), "dflt");
}

TEST_F(KeyValueStoreTest, LoadsLazilyFromTheFileInTheWritablePath)
{
    // There is no reload here: the first getter has to find the file by itself.
    dir.write(KeyValueStore::FILE_NAME, R"({"a": 5, "b": true, "c": "x", "d": 0.5, "e": [1], "f": null})");
    EXPECT_EQ(store.getInt("a"), 5);
    EXPECT_TRUE(store.getBool("b"));
    EXPECT_EQ(store.getString("c"), "x");
    EXPECT_DOUBLE_EQ(store.getDouble("d"), 0.5);
    EXPECT_FALSE(store.has("e")); // values of no stored type are ignored
    EXPECT_FALSE(store.has("f"));
}

TEST_F(KeyValueStoreTest, RemovalIsPersistedToo)
{
    // Both values reach the file first, so the removal needs a write of its own; otherwise "a"
    // would return with the reload.
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.flush();
    store.remove("a");
    store.flush();
    store.reload();
    EXPECT_FALSE(store.has("a"));
    EXPECT_EQ(store.getInt("b"), 2);
}

TEST_F(KeyValueStoreTest, DamagedFileGivesDefaultsAndIsReplacedWhole)
{
    // The first text is cut off after a readable "a": 5, so -1 also shows that nothing is salvaged
    // from a partial parse. "[1, 2]" and "7" are valid JSON, but their root is not an object.
    for (const char* damaged : {"{\"a\": 5", "[1, 2]", "\x01\x02garbage", "7"}) {
        dir.write(KeyValueStore::FILE_NAME, damaged);
        store.reload();
        EXPECT_EQ(store.getInt("a", -1), -1) << damaged;
    }
    // The file still holds "7" at this point, and the flush has to put a complete object in its
    // place.
    store.setInt("a", 9);
    store.flush();
    Json::Value root;
    std::istringstream in(FileSystem::getInstance().getStringFromFile(settingsPath()));
    in >> root;
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root["a"].asInt(), 9);
}

// The >> of jsoncpp throws on text it cannot parse, so a broken file fails the calling test
// instead of giving an empty value.
Json::Value parsed(const std::string& text)
{
    Json::Value root;
    std::istringstream in(text);
    in >> root;
    return root;
}

TEST_F(KeyValueStoreTest, ADamagedFileIsKeptAsideWithOneLineAndTheDefaultsApply)
{
    // The manual clock fixes the name of the copy: 1700000000.5 gives the suffix 1700000000, whole
    // seconds only. Time stands still through the loop, so each round's copy replaces that of the
    // round before.
    engine::Clock::getInstance().setManual(1700000000.5);
    const std::string aside = settingsPath() + ".bad-1700000000";
    for (const std::string damaged : {"", "{\"IS_SOUND_ON\": false", "[1, 2]", "\x01\x02garbage", "7"}) {
        SCOPED_TRACE(damaged);
        dir.write(KeyValueStore::FILE_NAME, damaged);
        ::testing::internal::CaptureStderr();
        // The reload and the first read are both inside the capture, so the line is caught
        // whichever of them opens the file.
        store.reload();
        EXPECT_TRUE(store.getBool("IS_SOUND_ON", true));
        const std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_NE(logged.find("unreadable settings " + settingsPath()), std::string::npos) << logged;
        EXPECT_NE(logged.find("kept as " + aside), std::string::npos) << logged;
        // The damaged file is moved, not copied: its old place is empty until the next flush.
        EXPECT_FALSE(FileSystem::getInstance().isFileExist(settingsPath()));
        ASSERT_TRUE(FileSystem::getInstance().isFileExist(aside));
        EXPECT_EQ(FileSystem::getInstance().getStringFromFile(aside), damaged);
    }
    // The last round left "7" aside, and that is what must still be there once this flush has
    // written a new file.
    store.setBool("IS_MUSIC_ON", false);
    store.flush();
    EXPECT_EQ(parsed(FileSystem::getInstance().getStringFromFile(settingsPath()))["IS_MUSIC_ON"], false);
    EXPECT_EQ(FileSystem::getInstance().getStringFromFile(aside), "7") << "the copy is not overwritten by a flush";

    // A readable file, or none, says nothing.
    ::testing::internal::CaptureStderr();
    store.reload();
    std::remove(settingsPath().c_str());
    store.reload();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(KeyValueStoreTest, AFailedFlushIsReportedAndKeepsTheChangesForTheNext)
{
    std::vector<std::string> reasons;
    store.setFlushFailedHandler([&reasons](const std::string& reason) { reasons.push_back(reason); });
    std::filesystem::create_directories(settingsPath()); // a folder in the way of the file
    store.setInt("count", 4);
    // Nothing is set between the two flushes. The second can fail only if the first left the
    // change pending; had it been marked as saved, there would be one reason, not two.
    store.flush();
    store.flush();
    EXPECT_EQ(reasons, (std::vector<std::string>{"Is a directory", "Is a directory"}));
    // This removes a folder only when it is empty, so it also relies on the failed flushes leaving
    // nothing inside.
    std::filesystem::remove(settingsPath());
    // Again without a new set: the 4 from before the failures has to reach the file.
    store.flush();
    EXPECT_EQ(reasons.size(), 2u);
    EXPECT_EQ(parsed(FileSystem::getInstance().getStringFromFile(settingsPath()))["count"], 4);
}

// kill -9 at each write of a flush: the file is the one before the flush or the one after.
TEST_F(KeyValueStoreTest, AFlushIsSavedWholeOrNotAtAll)
{
    const std::string before = R"({"IS_SOUND_ON": false, "count": 1})";
    // Takes the file's content after each run, the earliest first: the old text at the front, the
    // complete new one at the back.
    std::vector<std::string> saved;
    const int writes = test::killAtEveryRename(
        [&] { dir.write(KeyValueStore::FILE_NAME, before); },
        [this] {
            store.reload();
            store.setInt("count", 2);
            store.setBool("IS_MUSIC_ON", false);
            // Makes the new file large, so that a partly written one would be cut off inside this
            // string.
            store.setString("name", std::string(100000, 'x'));
        },
        [this] { store.flush(); },
        [&](int, bool) { saved.push_back(FileSystem::getInstance().getStringFromFile(settingsPath())); });
    // All settings go out through a single rename, which leaves one point at which to kill the
    // process.
    ASSERT_EQ(writes, 1);
    EXPECT_EQ(saved.front(), before);
    const Json::Value after = parsed(saved.back());
    EXPECT_EQ(after["count"], 2);
    EXPECT_EQ(after["name"].asString().size(), 100000u);
}

TEST_F(KeyValueStoreTest, BackgroundFlushIsWaitedForAndNeverOvertakesALaterOne)
{
    // Were an older background write to land after the last flush, the reload would read 1 or 2
    // instead of 3.
    store.setInt("plays", 1);
    store.flushInBackground();
    store.setInt("plays", 2);
    store.setString("name", "b");
    store.flushInBackground();
    store.setInt("plays", 3);
    store.flush();
    store.reload();
    EXPECT_EQ(store.getInt("plays"), 3);
    // Set before the second background write and not touched again, so the final flush must not
    // lose it.
    EXPECT_EQ(store.getString("name"), "b");

    store.setInt("plays", 4);
    // The reload follows at once and has to wait for the write; reading too early would give the 3
    // from above.
    store.flushInBackground();
    store.reload(); // a fresh start reads what the background write left
    EXPECT_EQ(store.getInt("plays"), 4);
}

TEST_F(KeyValueStoreTest, AFailedBackgroundFlushIsWrittenByTheNextFlush)
{
    // A file where the writable folder should be: nothing can be written below it.
    dir.write("blocked", "");
    FileSystem::getInstance().setWritablePath(dir.path() + "blocked/");
    store.setInt("plays", 7);
    store.flushInBackground();
    // The path is good again but nothing new is set, so 7 reaches the file only if the failed
    // background write left it pending.
    FileSystem::getInstance().setWritablePath(dir.path());
    store.flush();
    store.reload();
    EXPECT_EQ(store.getInt("plays"), 7);
}

} // namespace
