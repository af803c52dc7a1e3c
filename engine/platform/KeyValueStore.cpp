#include "engine/platform/KeyValueStore.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

#include <json/json.h>

#include <memory>
#include <system_error>

namespace engine {

namespace {

std::string storePath()
{
    return FileSystem::getInstance().getWritablePath() + KeyValueStore::FILE_NAME;
}

template <class T>
T typed(const std::map<std::string, std::variant<bool, int, double, std::string>>& values,
        const std::string& key, const T& defaultValue)
{
    const auto it = values.find(key);
    if (it == values.end()) {
        return defaultValue;
    }
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

} // namespace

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
    waitForBackgroundWrite();
    m_loaded = true;
    m_dirty = false;
    m_values.clear();
    const std::string path = storePath();
    const std::string text = FileSystem::getInstance().getStringFromFile(path);
    if (text.empty()) {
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
    if (!parsed || !root.isObject()) {
        logLine("KeyValueStore", "ignoring unreadable " + path + " " + errors);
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
        default:
            break;
        }
    }
}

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

void KeyValueStore::setBool(const std::string& key, bool value)
{
    ensureLoaded();
    m_values[key] = value;
    m_dirty = true;
}

void KeyValueStore::setInt(const std::string& key, int value)
{
    ensureLoaded();
    m_values[key] = value;
    m_dirty = true;
}

void KeyValueStore::setDouble(const std::string& key, double value)
{
    ensureLoaded();
    m_values[key] = value;
    m_dirty = true;
}

void KeyValueStore::setString(const std::string& key, const std::string& value)
{
    ensureLoaded();
    m_values[key] = value;
    m_dirty = true;
}

bool KeyValueStore::has(const std::string& key)
{
    ensureLoaded();
    return m_values.count(key) != 0;
}

void KeyValueStore::remove(const std::string& key)
{
    ensureLoaded();
    if (m_values.erase(key) != 0) {
        m_dirty = true;
    }
}

std::string KeyValueStore::serialise() const
{
    Json::Value root(Json::objectValue);
    for (const auto& [key, value] : m_values) {
        std::visit([&root, &key = key](const auto& v) { root[key] = Json::Value(v); }, value);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    return Json::writeString(builder, root) + "\n";
}

void KeyValueStore::waitForBackgroundWrite()
{
    if (m_backgroundWrite.valid() && !m_backgroundWrite.get()) {
        m_dirty = true;
    }
}

void KeyValueStore::flush()
{
    ensureLoaded();
    waitForBackgroundWrite();
    if (!m_dirty) {
        return;
    }
    if (FileSystem::getInstance().writeStringAtomically(storePath(), serialise())) {
        m_dirty = false;
    }
}

void KeyValueStore::flushInBackground()
{
    ensureLoaded();
    // One write at a time, in order: the file always ends with the newest values.
    waitForBackgroundWrite();
    if (!m_dirty) {
        return;
    }
    std::string path = storePath(), text = serialise();
    try {
        m_backgroundWrite = std::async(std::launch::async, [path, text] {
            return FileSystem::getInstance().writeStringAtomically(path, text);
        });
        m_dirty = false;
    } catch (const std::system_error&) {
        // No thread to be had: written here instead.
        flush();
    }
}

} // namespace engine
