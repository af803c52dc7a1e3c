#pragma once

#include <future>
#include <map>
#include <string>
#include <variant>

namespace engine {

// Settings store. A set is visible at once and persisted by the next flush (also on
// background and at exit). Its file lives in the writable path and is written atomically.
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
    void flush();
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
    std::string serialise() const;
    void waitForBackgroundWrite();
    bool m_loaded = false;
    bool m_dirty = false;
    std::map<std::string, Value> m_values;
    std::future<bool> m_backgroundWrite;
};

} // namespace engine
