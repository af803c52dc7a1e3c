#pragma once

#include "engine/platform/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/SearchPaths.h"
#include "game/stage/Stage1.h"
#include "tests/support/AppHarness.h"
#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

// A test on the sample pack under RES_ROOT, with the application's search paths. A missing pack
// fails the test: a skip would pass a build that never made the pack.
class PackTest : public AppHarnessTest {
protected:
    void SetUp() override
    {
        if (engine::FileSystem::getInstance().fullPathForFilename("csv/Stage01.csv").empty())
            FAIL() << "no content pack under RES_ROOT (\"" << resourceRoot()
                   << "\"): build the content_pack target and run the test through ctest";
        // As the application sets them.
        engine::FileSystem::getInstance().setSearchPaths(resourceSearchPaths());
        // A step of the shared play helpers that goes wrong fails the test.
        play::faultHook() = [](const std::string& why) { ADD_FAILURE() << why; };
    }

    // The first child of the running scene that is a T.
    template <class T>
    static T* sceneChild()
    {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>()) {
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        }
        return nullptr;
    }

    static Stage1* runningStage() { return sceneChild<Stage1>(); }
};

} // namespace test
