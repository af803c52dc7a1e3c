/*
 * Stores a number, lets countOneMore raise it and reads it back.
 */
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "game/data/StoredCounter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(StoredCounterTest, CountsOneMoreAndStopsAtTheLargestInt)
{
    test::TempDir dir;
    engine::FileSystem::getInstance().setWritablePath(dir.path());
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    struct Case {
        int stored, after;
    };
    // 2147483646 still rises to 2147483647, which then stays as it is, since adding one would
    // overflow a signed int.
    for (const Case c :
         {Case{0, 1}, Case{41, 42}, Case{-5, -4}, Case{2147483646, 2147483647}, Case{2147483647, 2147483647}}) {
        SCOPED_TRACE(c.stored);
        store.setInt("KEY_SHARE_COUNTS", c.stored);
        countOneMore("KEY_SHARE_COUNTS");
        EXPECT_EQ(store.getInt("KEY_SHARE_COUNTS"), c.after);
    }
    // The last pass left 2147483647 stored, so the key has to go first.
    store.remove("KEY_SHARE_COUNTS");
    countOneMore("KEY_SHARE_COUNTS");
    EXPECT_EQ(store.getInt("KEY_SHARE_COUNTS"), 1) << "absent counts from 0";
}

} // namespace
