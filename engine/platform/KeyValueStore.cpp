/*
 * Keeps settings in memory as typed values and mirrors them to one JSON file. The first access
 * loads the file, and later reads come from the map alone. A change marks the store dirty and
 * hands the whole serialised text to the background writer, whose callback marks it dirty again on
 * failure so that a later flush retries. The class takes no lock around the map or its flags, so
 * its calls belong on one thread.
 */
#include "engine/platform/KeyValueStore.h"

#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

#include <json/json.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace engine {

namespace {

// Built anew on each call, so a writable path set later is followed. That path ends with "/",
// which is why the name is simply appended.
std::string storePath()
{
    return FileSystem::getInstance().getWritablePath() + KeyValueStore::FILE_NAME;
}

// The stored type must match T exactly, with no conversion between numbers: a key holding the int
// 1 gives getDouble its default, not 1.0.
template <class T>
T typed(const std::map<std::string, std::variant<bool, int, double, std::string>>& values, const std::string& key,
        const T& defaultValue)
{
    const auto it = values.find(key);
    if (it == values.end()) {
        return defaultValue;
    }
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

} // namespace

// Allocated once and never deleted, so a flush made while the program exits still finds the store.
KeyValueStore& KeyValueStore::getInstance()
{
    static auto* instance = new KeyValueStore();
    return *instance;
}

void KeyValueStore::ensureLoaded()
{
    if (!m_loaded) {
        load();
    }
}

void KeyValueStore::load()
{
    // Must come before the flags are reset. It lets a queued write reach the file that is read
    // next, and a failed one sets m_dirty in its callback, which has to be over before m_dirty is
    // cleared.
    BackgroundFileWriter::getInstance().wait();
    // Set before the file is looked at, so every early return below still counts as loaded and the
    // next access does not read again.
    m_loaded = true;
    m_dirty = false;
    m_readOnly = false;
    m_values.clear();
    const std::string path = storePath();
    FileSystem& files = FileSystem::getInstance();
    std::string unreadable;
    switch (files.getFileState(path, &unreadable)) {
    case FileSystem::FileState::Missing:
        return;
    case FileSystem::FileState::Unreadable:
        // Both flush methods return early while this is set; changes then live in memory only,
        // until a reload finds the file readable.
        m_readOnly = true;
        logLine("KeyValueStore", "cannot read settings " + path + " (" + unreadable +
                                     "), starting from the defaults; nothing is written over it");
        return;
    case FileSystem::FileState::Readable:
        break;
    }
    const std::string text = files.getStringFromFile(path);
    // An empty file is no JSON document, so it is treated as damaged. A missing file, by contrast,
    // is a normal first start and is not logged.
    if (text.empty()) {
        keepAside(path, "it is empty");
        return;
    }
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    bool parsed = false;
    // The reader throws, rather than fails, on nesting deeper than its stack limit.
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const Json::Exception& error) {
        errors = error.what();
    }
    // Valid JSON is not enough: a file holding [1, 2] parses, but getMemberNames below needs an
    // object.
    if (!parsed || !root.isObject()) {
        keepAside(path, parsed ? "it holds no object" : "it does not parse: " + errors);
        return;
    }
    for (const std::string& key : root.getMemberNames()) {
        const Json::Value& value = root[key];
        switch (value.type()) {
        case Json::booleanValue:
            m_values[key] = value.asBool();
            break;
        case Json::intValue:
        case Json::uintValue:
            // A whole number outside the range of int is skipped: 3000000000 leaves its key
            // absent, so getInt returns the default.
            if (value.isInt()) {
                m_values[key] = value.asInt();
            }
            break;
        case Json::realValue:
            m_values[key] = value.asDouble();
            break;
        case Json::stringValue:
            m_values[key] = value.asString();
            break;
        // Null, arrays and nested objects have no counterpart in Value and are left out.
        default:
            break;
        }
    }
}

// Kept for inspection, and so that the next flush does not overwrite the only copy.
void KeyValueStore::keepAside(const std::string& path, const std::string& why)
{
    // Whole seconds keep the suffix free of a decimal point: a clock at 1700000000.9 gives
    // "settings.json.bad-1700000000".
    const auto seconds = static_cast<int64_t>(std::floor(Clock::getInstance().nowSeconds()));
    const std::string aside = path + ".bad-" + std::to_string(seconds);
    const bool kept = FileSystem::getInstance().renameFile(path, aside);
    // The parser's message spans lines: one line in the log.
    std::string reason;
    for (const char c : why) {
        const bool blank = c == '\n' || c == ' ';
        if (!blank || (!reason.empty() && reason.back() != ' ')) {
            reason += blank ? ' ' : c;
        }
    }
    if (!reason.empty() && reason.back() == ' ') {
        reason.pop_back();
    }
    logLine("KeyValueStore", "unreadable settings " + path + " (" + reason + "), starting from the defaults; " +
                                 (kept ? "kept as " + aside : "it could not be kept aside"));
}

// Goes straight to load, bypassing the m_loaded check that would keep the values in memory.
void KeyValueStore::reload()
{
    load();
}

bool KeyValueStore::getBool(const std::string& key, bool defaultValue)
{
    ensureLoaded();
    return typed(m_values, key, defaultValue);
}

int KeyValueStore::getInt(const std::string& key, int defaultValue)
{
    ensureLoaded();
    return typed(m_values, key, defaultValue);
}

double KeyValueStore::getDouble(const std::string& key, double defaultValue)
{
    ensureLoaded();
    return typed(m_values, key, defaultValue);
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue)
{
    ensureLoaded();
    return typed(m_values, key, defaultValue);
}

// The four setters differ only in the alternative their Value holds, and the getter of the same
// type is the one that finds it again.
void KeyValueStore::setBool(const std::string& key, bool value)
{
    set(key, Value(value));
}

void KeyValueStore::setInt(const std::string& key, int value)
{
    set(key, Value(value));
}

void KeyValueStore::setDouble(const std::string& key, double value)
{
    set(key, Value(value));
}

void KeyValueStore::setString(const std::string& key, const std::string& value)
{
    set(key, Value(value));
}

// A change is on its way to the disk at once: a process killed after it keeps it.
void KeyValueStore::set(const std::string& key, Value value)
{
    ensureLoaded();
    const auto it = m_values.find(key);
    // Variants compare equal only when both type and value match. Setting the same value again
    // costs no write, while replacing the int 1 by the double 1.0 does count as a change.
    if (it != m_values.end() && it->second == value) {
        return;
    }
    m_values[key] = std::move(value);
    m_dirty = true;
    flushInBackground();
}

// True whatever the type of the value, so a typed getter can still return its default for a key
// that is present.
bool KeyValueStore::has(const std::string& key)
{
    ensureLoaded();
    return m_values.count(key) != 0;
}

void KeyValueStore::remove(const std::string& key)
{
    ensureLoaded();
    // Removing an absent key erases nothing and so starts no write.
    if (m_values.erase(key) != 0) {
        m_dirty = true;
        flushInBackground();
    }
}

std::string KeyValueStore::serialise() const
{
    Json::Value root(Json::objectValue);
    for (const auto& [key, value] : m_values) {
        // The value's own type picks the Json::Value constructor, so load gets the same
        // alternative back. The key is captured through an initialiser because C++17 lambdas
        // cannot capture a structured binding directly.
        std::visit([&root, &key = key](const auto& v) { root[key] = Json::Value(v); }, value);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    return Json::writeString(builder, root) + "\n";
}

void KeyValueStore::flush()
{
    ensureLoaded();
    // Waiting comes before the check of m_dirty: a background write that failed sets the flag
    // again, and this flush then writes those changes itself.
    BackgroundFileWriter::getInstance().wait();
    if (!m_dirty || m_readOnly) {
        return;
    }
    std::string error;
    if (FileSystem::getInstance().writeStringAtomically(storePath(), serialise(), &error)) {
        m_dirty = false;
    } else if (m_flushFailed) {
        m_flushFailed(error);
    }
}

// An empty function turns the reports off, since both flush methods test it before calling.
void KeyValueStore::setFlushFailedHandler(std::function<void(const std::string& reason)> handler)
{
    m_flushFailed = std::move(handler);
}

void KeyValueStore::flushInBackground()
{
    ensureLoaded();
    if (!m_dirty || m_readOnly) {
        return;
    }
    // Cleared before the write is handed over, so that a change or a failure that comes later can
    // set it again without being lost.
    m_dirty = false;
    // The text is made here, on the caller's thread, so the writer works on a finished copy and
    // never touches m_values.
    BackgroundFileWriter::getInstance().write({storePath()}, serialise(),
                                              [this](bool written, const std::string& error) {
                                                  if (written) {
                                                      return;
                                                  }
                                                  m_dirty = true;
                                                  if (m_flushFailed) {
                                                      m_flushFailed(error);
                                                  }
                                              });
}

} // namespace engine
