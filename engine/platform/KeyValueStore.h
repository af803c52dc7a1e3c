#pragma once

#include <functional>
#include <future>
#include <map>
#include <string>
#include <variant>

namespace engine {

// Settings store. A set is visible at once and persisted by the next flush (also on
// background and at exit). Its file lives in the writable path and is written atomically. A
// file that cannot be read as an object of settings is kept aside as "<file>.bad-<seconds>"
// and the store starts from the defaults.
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
    // A flush that cannot write keeps the changes in memory, to be written by the next one.
    void flush();
    // Told the reason whenever a flush cannot write the file (a background write's failure is
    // told when it is waited for, on the caller's thread).
    void setFlushFailedHandler(std::function<void(const std::string& reason)> handler);
    // A flush that does not wait for the disk: the file is written on a worker thread. A later
    // flush or reload waits for that write first (so do the flushes at background and exit),
    // and a write that failed is made again by the next flush.
    void flushInBackground();
    // Drops what is in memory and reads the file again (a fresh start, for tests).
    void reload();

    static constexpr const char* FILE_NAME = "settings.json";

private:
    using Value = std::variant<bool, int, double, std::string>;
    void load();
    void ensureLoaded();
    struct WriteResult {
        bool written = false;
        std::string error;
    };
    void keepAside(const std::string& path, const std::string& why);
    std::string serialise() const;
    void waitForBackgroundWrite();
    bool m_loaded = false;
    bool m_dirty = false;
    std::map<std::string, Value> m_values;
    std::function<void(const std::string&)> m_flushFailed;
    std::future<WriteResult> m_backgroundWrite;
};

} // namespace engine
