#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <json/json.h>

namespace {

using engine::FileSystem;
using engine::KeyValueStore;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { FileSystem::getInstance().setWritablePath(dir.path()); }

    std::string settingsPath() const { return dir.path() + KeyValueStore::FILE_NAME; }

    test::TempDir dir;
    KeyValueStore& store = KeyValueStore::getInstance();
};

TEST_F(KeyValueStoreTest, SetIsVisibleAtOnceAndPersistedByTheNextFlush)
{
    store.setBool("IS_SOUND_ON", false);
    store.setInt("count", -7);
    store.setDouble("time", 1700000000.25);
    store.setDouble("whole", 2.0);
    store.setString("name", "héllo \"q\"");
    EXPECT_FALSE(store.getBool("IS_SOUND_ON", true));
    EXPECT_EQ(store.getInt("count"), -7);

    store.reload(); // nothing flushed yet: a fresh start sees none of it
    EXPECT_FALSE(store.has("count"));
    EXPECT_TRUE(store.getBool("IS_SOUND_ON", true));

    store.setBool("IS_SOUND_ON", false);
    store.setInt("count", -7);
    store.setDouble("time", 1700000000.25);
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
    store.remove("a");
    store.flush();
    store.reload();
    EXPECT_FALSE(store.has("a"));
    EXPECT_EQ(store.getInt("b"), 2);
}

TEST_F(KeyValueStoreTest, DamagedFileGivesDefaultsAndIsReplacedWhole)
{
    for (const char* damaged : {"{\"a\": 5", "[1, 2]", "\x01\x02garbage", "7"}) {
        dir.write(KeyValueStore::FILE_NAME, damaged);
        store.reload();
        EXPECT_EQ(store.getInt("a", -1), -1) << damaged;
    }
    store.setInt("a", 9);
    store.flush();
    Json::Value root;
    std::istringstream in(FileSystem::getInstance().getStringFromFile(settingsPath()));
    in >> root;
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root["a"].asInt(), 9);
}

TEST_F(KeyValueStoreTest, BackgroundFlushIsWaitedForAndNeverOvertakesALaterOne)
{
    store.setInt("plays", 1);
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
    store.flush();
    store.reload();
    EXPECT_EQ(store.getInt("plays"), 7);
}

} // namespace
