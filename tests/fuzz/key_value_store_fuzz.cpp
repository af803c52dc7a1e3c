// The settings store over any settings file: reading every type, then a set that survives a
// flush and a fresh read of the rewritten file.
#include "engine/platform/KeyValueStore.h"
#include "tests/fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    workspace.clear();
    workspace.write(engine::KeyValueStore::FILE_NAME, data, size);
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.reload();
    for (const char* key : {"", "a", "music", "sound", "0"}) {
        (void)store.has(key);
        (void)store.getBool(key);
        (void)store.getInt(key);
        (void)store.getDouble(key);
        (void)store.getString(key);
    }
    store.setInt("a", 7);
    store.setString("fuzz", "value");
    store.remove("0");
    store.flush();
    store.reload();
    fuzz::check(store.getInt("a") == 7, "an int survives the rewrite");
    fuzz::check(store.getString("fuzz") == "value", "a text survives the rewrite");
    fuzz::check(!store.has("0"), "a removed key stays removed");
    return 0;
}
