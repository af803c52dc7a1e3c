#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {

// Settings store. A set is visible at once; one that changes a value is written in the
// background at once (flushInBackground), and the store is flushed on background and at exit.
// Its file lives in the writable path and is written atomically. A file that cannot be read as
// an object of settings is kept aside as "<file>.bad-<seconds>" and the store starts from the
// defaults; one that cannot be opened at all (permissions) stays where it is, untouched: the
// store starts from the defaults and writes nothing over it in this run.
class KeyValueStore {
public:
    static KeyValueStore& getInstance();

    bool getBool(const std::string& key, bool defaultValue = false);
    int getInt(const std::string& key, int defaultValue = 0);
    double getDouble(const std::string& key, double defaultValue = 0);
    std::string getString(const std::string& key, const std::string& defaultValue = "");
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key);
    void remove(const std::string& key);
    // Waits for every background write (BackgroundFileWriter, the game's saves included), then
    // writes what has changed since. A flush that cannot write keeps the changes in memory, to
    // be written by the next one.
    void flush();
    // Told the reason whenever a flush cannot write the file (a background write's failure is
    // told when it is waited for, on the caller's thread).
    void setFlushFailedHandler(std::function<void(const std::string& reason)> handler);
    // A flush that does not wait for the disk: the file is written on the background writer,
    // after the writes given before it. A later flush or reload waits for that write first (so
    // do the flushes at background and exit), and a write that failed is made again by the
    // next flush.
    void flushInBackground();
    // Drops what is in memory and reads the file again (a fresh start, for tests).
    void reload();

    static constexpr const char* FILE_NAME = "settings.json";

private:
    using Value = std::variant<bool, int, double, std::string>;
    void load();
    void ensureLoaded();
    void keepAside(const std::string& path, const std::string& why);
    void set(const std::string& key, Value value);
    std::string serialise() const;
    bool m_loaded = false;
    bool m_dirty = false;
    bool m_readOnly = false; // the file is there but could not be read
    std::map<std::string, Value> m_values;
    std::function<void(const std::string&)> m_flushFailed;
};

} // namespace engine
