// Layout files: any file gives a node tree and a timeline or null; a tree is laid out again and
// its timeline played on it for a second of frames.
#include "engine/core/AutoreleasePool.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"
#include "tests/fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    workspace.write("screen.csb", data, size);
    engine::Node* node = engine::LayoutLoader::createNode("screen.csb");
    engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline("screen.csb");
    if (node) {
        engine::LayoutLoader::doLayout(node);
    }
    if (node && timeline) {
        timeline->startWithTarget(node);
        timeline->gotoFrameAndPlay(0, true);
        for (int frame = 0; frame < 60; ++frame) {
            timeline->step(1.0f / 60);
        }
        timeline->gotoFrameAndPause(1);
        timeline->update(0.5f);
    }
    engine::LayoutLoader::purgeCache();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
