/*
 * Turns a layout name into a parsed LayoutFile that callers share. load resolves the name to a
 * full path, answers from m_files when that path was read before, and otherwise parses the text,
 * checks its members and stores the result. A missing file, a parse error or a root that is not an
 * object ends the load, while a bad "node" or "sheets" is logged and treated as absent.
 */
#include "engine/layout/LayoutFile.h"

#include "engine/layout/TimelineParser.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

#include <json/reader.h>

namespace engine {

std::shared_ptr<const LayoutFile> LayoutFileCache::load(const std::string& name)
{
    const FileSystem& files = FileSystem::getInstance();
    const std::string path = files.fullPathForFilename(name);
    if (path.empty()) {
        ENGINE_LOG("layout", "layout file \"%s\" not found", name.c_str());
        return nullptr;
    }
    // The key is the resolved path, so two names that lead to the same file share one entry.
    if (const auto cached = m_files.find(path); cached != m_files.end()) {
        return cached->second;
    }
    const std::string text = files.getStringFromFile(path);
    Json::CharReaderBuilder builder;
    Json::Value json;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    bool parsed = false;
    // The reader throws, rather than fails, on nesting deeper than its stack limit.
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &json, &errors);
    } catch (const Json::Exception& error) {
        errors = error.what();
    }
    if (!parsed || !json.isObject()) {
        ENGINE_LOG("layout", "%s is not a layout (a JSON object): %s", path.c_str(), errors.c_str());
        return nullptr;
    }
    auto file = std::make_shared<LayoutFile>();
    file->path = path;
    file->node = json["node"];
    if (!file->node.isNull() && !file->node.isObject()) {
        ENGINE_LOG("layout", "%s: \"node\" should be an object; ignored", path.c_str());
        file->node = Json::Value();
    }
    const Json::Value& sheets = json["sheets"];
    if (sheets.isArray()) {
        for (const Json::Value& sheet : sheets) {
            if (sheet.isString()) {
                file->sheets.push_back(sheet.asString());
            } else {
                ENGINE_LOG("layout", "%s: a sheet is named by a string; one is ignored", path.c_str());
            }
        }
    } else if (!sheets.isNull()) {
        ENGINE_LOG("layout", "%s: \"sheets\" should be an array; ignored", path.c_str());
    }
    // Set even for a file with no "timeline", so a stored file's timeline pointer is not null.
    file->timeline = std::make_shared<const TimelineData>(parseTimeline(json["timeline"], path));
    // The map and the caller share ownership: purge() drops the entry, but a file still held
    // elsewhere stays alive.
    m_files.emplace(path, file);
    return file;
}

} // namespace engine
