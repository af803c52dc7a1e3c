#include "game/ui/LayoutParts.h"

#include "engine/platform/Log.h"
#include "game/ui/UIHelper.h"

#include <set>
#include <utility>

LayoutParts::LayoutParts(engine::Node* root, std::string file) : m_root(root), m_file(std::move(file))
{
    if (!root)
        reportMissing(m_file, MISSING_FILE);
}

engine::Node* LayoutParts::find(const std::string& name) const
{
    return UIHelper::getChild(m_root, name);
}

void LayoutParts::reportMissing(const std::string& file, const std::string& what)
{
    // Screens are built again and again (every map entry, every stage): one line is enough.
    static std::set<std::pair<std::string, std::string>> reported;
    if (reported.emplace(file, what).second)
        engine::logLine("layout", "\"" + file + "\": " + what);
}
