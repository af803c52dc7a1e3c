/*
 * Adds one to the int stored under key, a missing entry counting as 0, capped at INT_MAX.
 */
#include "game/data/StoredCounter.h"

#include "engine/platform/KeyValueStore.h"

#include <climits>

void countOneMore(const std::string& key)
{
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const int count = store.getInt(key, 0);
    store.setInt(key, count < INT_MAX ? count + 1 : INT_MAX);
}
