#pragma once

#include "engine/layout/TimelineData.h"

#include <json/value.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A layout file as read: its node tree (JSON, built afresh for every createNode) and its
// timeline (shared by every timeline made from it).
struct LayoutFile {
    std::string path;
    // The "node" member; null when the file has none.
    Json::Value node;
    std::shared_ptr<const TimelineData> timeline;
    // Frame lists (the "sheets" member) that the node tree's pictures come from.
    std::vector<std::string> sheets;
};

// Layout files by full path, each read once until purged.
class LayoutFileCache {
public:
    // Null (logged) when the name is not found through the search paths or the file is not a
    // JSON object. Failures are not kept, so a file that appears later is read then.
    std::shared_ptr<const LayoutFile> load(const std::string& name);
    void purge() { m_files.clear(); }

private:
    std::map<std::string, std::shared_ptr<const LayoutFile>> m_files;
};

} // namespace engine
