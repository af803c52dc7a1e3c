/*
 * Checks that KeyValueStore keeps typed settings in memory and saves them as one JSON object in
 * the writable folder. A set changes memory at once and starts a background write, flush waits
 * until the changes are written or have failed, and reload drops the memory and reads the file
 * again. Tests therefore call flush and then reload when they want to see what really reached the
 * disk. Forked children stand in for processes that are killed or lack permissions, since the
 * parent can examine the folder afterwards.
 */
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"

#include "tests/support/KillAtRename.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <json/json.h>

namespace {

using engine::FileSystem;
using engine::KeyValueStore;

class KeyValueStoreTest : public ::testing::Test {
protected:
    // The store is a singleton, so a new temporary folder for each test is what separates their
    // settings files.
    void SetUp() override { FileSystem::getInstance().setWritablePath(dir.path()); }

    std::string settingsPath() const { return dir.path() + KeyValueStore::FILE_NAME; }

    test::TempDir dir;
    KeyValueStore& store = KeyValueStore::getInstance();
};

// A change is written in the background at once: a process killed after it, with no flush,
// keeps it; a set that changes nothing writes nothing.
TEST_F(KeyValueStoreTest, ASetIsVisibleAtOnceAndWrittenWithoutAFlush)
{
    store.setBool("IS_SOUND_ON", false);
    store.setInt("count", -7);
    store.setDouble("time", 1700000000.25);
    store.setDouble("whole", 2.0);
    // Non-ASCII bytes and quotes must survive being written as JSON and read back.
    store.setString("name", "héllo \"q\"");
    EXPECT_FALSE(store.getBool("IS_SOUND_ON", true));
    EXPECT_EQ(store.getInt("count"), -7);

    // The child sets one more value and waits only for the background writer. SIGKILL then runs no
    // destructors or exit handlers, so nothing can save the value late.
    const pid_t child = fork();
    if (child == 0) {
        store.setBool("IS_MUSIC_ON", false);
        engine::BackgroundFileWriter::getInstance().waitFor(settingsPath());
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The parent's memory never held the child's change; after the reload it can only have come
    // from the file.
    store.reload();
    EXPECT_FALSE(store.getBool("IS_MUSIC_ON", true)) << "the killed process's change is on disk";
    EXPECT_FALSE(store.getBool("IS_SOUND_ON", true));
    EXPECT_EQ(store.getInt("count"), -7);
    EXPECT_DOUBLE_EQ(store.getDouble("time"), 1700000000.25);
    // If 2.0 were written as a plain 2, it would load as an int and getDouble would return the
    // default, -1.
    EXPECT_DOUBLE_EQ(store.getDouble("whole", -1), 2.0); // stays a double through the file
    EXPECT_EQ(store.getString("name"), "héllo \"q\"");

    int writes = 0;
    // The hook runs once for each file about to be renamed into place, so it counts writes.
    FileSystem::getInstance().setBeforeRenameHook([&writes](const std::string&) { ++writes; });
    // Both values equal what was just loaded, so the sets leave nothing pending and even the
    // explicit flush has no work.
    store.setInt("count", -7);
    store.setBool("IS_MUSIC_ON", false);
    store.flush();
    EXPECT_EQ(writes, 0) << "nothing changed";
    FileSystem::getInstance().setBeforeRenameHook(nullptr);
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheDefault)
{
    store.setInt("i", 3);
    store.setDouble("d", 3.0);
    store.setBool("b", true);
    store.setString("s", "3");
    // Going through the file makes the types below those that were loaded, not those still in
    // memory.
    store.flush();
    store.reload();
    // Getters never convert, even where no precision would be lost: the double 3.0 is not an int,
    // and the int 3 is neither a double nor a true bool.
    EXPECT_EQ(store.getInt("d", -1), -1);
    EXPECT_EQ(store.getInt("b", -1), -1);
    EXPECT_EQ(store.getInt("s", -1), -1);
    EXPECT_DOUBLE_EQ(store.getDouble("i", -1), -1);
    EXPECT_FALSE(store.getBool("i", false));
    EXPECT_EQ(store.getString("i", "dflt"), "dflt");
    EXPECT_EQ(store.getInt("missing", 42), 42);
    EXPECT_EQ(store.getString("missing", "dflt"), "dflt");
}

TEST_F(KeyValueStoreTest, LoadsLazilyFromTheFileInTheWritablePath)
{
    // No reload follows, so the first getter has to bring the file in by itself.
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
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.flush();
    // The earlier flush left nothing pending, so the removal must count as a change of its own;
    // otherwise a would come back with the reload.
    store.remove("a");
    store.flush();
    store.reload();
    EXPECT_FALSE(store.has("a"));
    EXPECT_EQ(store.getInt("b"), 2);
}

TEST_F(KeyValueStoreTest, DamagedFileGivesDefaultsAndIsReplacedWhole)
{
    // A cut-off object, valid JSON that is not an object, bytes that are not JSON and a bare
    // number all have to load as an empty store.
    for (const char* damaged : {"{\"a\": 5", "[1, 2]", "\x01\x02garbage", "7"}) {
        dir.write(KeyValueStore::FILE_NAME, damaged);
        store.reload();
        EXPECT_EQ(store.getInt("a", -1), -1) << damaged;
    }
    store.setInt("a", 9);
    store.flush();
    Json::Value root;
    // Read with JsonCpp directly, so that the check does not depend on the store's own loading.
    std::istringstream in(FileSystem::getInstance().getStringFromFile(settingsPath()));
    in >> root;
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root["a"].asInt(), 9);
}

// JsonCpp's stream operator throws on malformed text, so a torn settings file fails the calling
// test instead of passing as an empty value.
Json::Value parsed(const std::string& text)
{
    Json::Value root;
    std::istringstream in(text);
    in >> root;
    return root;
}

TEST_F(KeyValueStoreTest, ADamagedFileIsKeptAsideWithOneLineAndTheDefaultsApply)
{
    // A fixed clock makes the name of the kept copy predictable: the fraction is dropped, so
    // 1700000000.5 gives the ending .bad-1700000000.
    engine::Clock::getInstance().setManual(1700000000.5);
    const std::string aside = settingsPath() + ".bad-1700000000";
    // The clock stands still, so each round uses the same name for the copy, and the last damaged
    // text replaces the earlier ones.
    for (const std::string damaged : {"", "{\"IS_SOUND_ON\": false", "[1, 2]", "\x01\x02garbage", "7"}) {
        SCOPED_TRACE(damaged);
        dir.write(KeyValueStore::FILE_NAME, damaged);
        ::testing::internal::CaptureStderr();
        store.reload();
        EXPECT_TRUE(store.getBool("IS_SOUND_ON", true));
        const std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_NE(logged.find("unreadable settings " + settingsPath()), std::string::npos) << logged;
        EXPECT_NE(logged.find("kept as " + aside), std::string::npos) << logged;
        // The damaged file is moved, not copied, which leaves the settings path free for the next
        // write.
        EXPECT_FALSE(FileSystem::getInstance().isFileExist(settingsPath()));
        ASSERT_TRUE(FileSystem::getInstance().isFileExist(aside));
        EXPECT_EQ(FileSystem::getInstance().getStringFromFile(aside), damaged);
    }
    store.setBool("IS_MUSIC_ON", false);
    store.flush();
    EXPECT_EQ(parsed(FileSystem::getInstance().getStringFromFile(settingsPath()))["IS_MUSIC_ON"], false);
    EXPECT_EQ(FileSystem::getInstance().getStringFromFile(aside), "7") << "the copy is not overwritten by a flush";

    // A readable file, or none, says nothing.
    ::testing::internal::CaptureStderr();
    // The first reload finds the file flushed above and the second finds none; neither case counts
    // as damage.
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
    store.setInt("count", 4);                            // written in the background, and failing
    // A failed flush leaves the change pending, so the second flush tries again and reports again
    // although nothing was set in between.
    store.flush();
    store.flush();
    EXPECT_EQ(reasons, (std::vector<std::string>(3, "Is a directory"))) << "the set's write, then each flush";
    // This removes only an empty folder, so it also relies on the failed writes having put nothing
    // inside.
    std::filesystem::remove(settingsPath());
    store.flush();
    // Still three reasons: the flush that succeeds does not call the handler, and it saves the
    // count set before the failures.
    EXPECT_EQ(reasons.size(), 3u);
    EXPECT_EQ(parsed(FileSystem::getInstance().getStringFromFile(settingsPath()))["count"], 4);
}

// kill -9 at each write of a run of sets and a flush: the file is always whole, the one before
// the sets or one after some of them, in their order.
TEST_F(KeyValueStoreTest, SetsAreSavedWholeOrNotAtAll)
{
    const std::string before = R"({"IS_SOUND_ON": false, "count": 1})";
    // Builds the four allowed files by copying the last state and applying one set: the original,
    // then count 2, then music off, then the long name. The long name makes the last write large,
    // so that a partial file would show.
    std::vector<Json::Value> states{parsed(before)};
    states.push_back(states.back());
    states.back()["count"] = 2;
    states.push_back(states.back());
    states.back()["IS_MUSIC_ON"] = false;
    states.push_back(states.back());
    states.back()["name"] = std::string(100000, 'x');
    std::vector<Json::Value> saved;
    // The first callback restores the old file, the second loads it, the third is the work that
    // gets killed, and the last collects what the file holds afterwards.
    const int writes = test::killAtEveryRename(
        [&] { dir.write(KeyValueStore::FILE_NAME, before); }, [this] { store.reload(); },
        [this] {
            store.setInt("count", 2);
            store.setBool("IS_MUSIC_ON", false);
            store.setString("name", std::string(100000, 'x'));
            store.flush();
        },
        [&](int, bool) { saved.push_back(parsed(FileSystem::getInstance().getStringFromFile(settingsPath()))); });
    ASSERT_GE(writes, 1);
    // A kill before the first rename must leave the original, and the last run must end with the
    // three sets saved.
    EXPECT_EQ(saved.front(), states.front());
    EXPECT_EQ(saved.back(), states.back());
    // How many sets share one write is not fixed, so a saved file only has to equal one of the
    // four states.
    for (const Json::Value& state : saved)
        EXPECT_NE(std::find(states.begin(), states.end(), state), states.end()) << state;
}

TEST_F(KeyValueStoreTest, BackgroundFlushIsWaitedForAndNeverOvertakesALaterOne)
{
    store.setInt("plays", 1);
    // Nothing waits between these calls. If an older write could land after the final flush, the
    // reload would give 1 or 2 instead of 3.
    store.flushInBackground();
    store.setInt("plays", 2);
    store.setString("name", "b");
    store.flushInBackground();
    store.setInt("plays", 3);
    store.flush();
    store.reload();
    EXPECT_EQ(store.getInt("plays"), 3);
    EXPECT_EQ(store.getString("name"), "b");

    store.setInt("plays", 4);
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
    FileSystem::getInstance().setWritablePath(dir.path());
    // No set happens after the path is restored, so the value can only be saved if the failed
    // write left it pending.
    store.flush();
    store.reload();
    EXPECT_EQ(store.getInt("plays"), 7);
}

// A good file that this process cannot open (permissions) is neither moved nor written over.
TEST_F(KeyValueStoreTest, AFileThatCannotBeOpenedIsLeftAsItIs)
{
    const std::string good = R"({"IS_SOUND_ON": false})";
    dir.write(KeyValueStore::FILE_NAME, good);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(settingsPath().c_str(), 0);
    // Giving up root cannot be undone within a process, so a child does it and the parent keeps
    // the rights to restore and read the file.
    const pid_t child = fork();
    if (child == 0) {
        // As a user who may not read it (root reads everything).
        if (::getuid() == 0 && ::setuid(65534) != 0)
            ::_exit(3);
        ::testing::internal::CaptureStderr();
        store.reload();
        const bool defaults = store.getBool("IS_SOUND_ON", true);
        // Without root the child owns the folder and could rename a new file over the unreadable
        // one, so the store itself has to hold back from writing.
        store.setInt("count", 1);
        store.flush();
        const std::string logged = ::testing::internal::GetCapturedStderr();
        ::_exit(defaults && logged.find("cannot read settings " + settingsPath()) != std::string::npos ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit code 3 means the child could not change its user, 4 that the default or the log line
    // was wrong.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::chmod(settingsPath().c_str(), 0644);
    EXPECT_EQ(FileSystem::getInstance().getStringFromFile(settingsPath()), good);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    // Exactly one entry means that no .bad- copy and no temporary was made either.
    EXPECT_EQ(names, std::vector<std::string>{KeyValueStore::FILE_NAME});
}

} // namespace
