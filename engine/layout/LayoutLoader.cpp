/*
 * Static entry points over one shared LayoutFileCache, so a node tree and a timeline asked for
 * under the same name come from a single read of the file.
 */
#include "engine/layout/LayoutLoader.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/LayoutRoot.h"
#include "engine/layout/NodeBuilder.h"

namespace engine {
namespace {

// The cache is local to the function, so it is built at first use and not during static
// initialisation.
LayoutFileCache& cache()
{
    static LayoutFileCache files;
    return files;
}

} // namespace

Node* LayoutLoader::createNode(const std::string& fileName)
{
    NodeBuilder builder(cache());
    return builder.buildFile(fileName);
}

ActionTimeline* LayoutLoader::createTimeline(const std::string& fileName)
{
    const std::shared_ptr<const LayoutFile> file = cache().load(fileName);
    return file ? ActionTimeline::create(file->timeline) : nullptr;
}

void LayoutLoader::doLayout(Node* node)
{
    LayoutRoot::layoutSubtree(node);
}

void LayoutLoader::purgeCache()
{
    cache().purge();
}

} // namespace engine
