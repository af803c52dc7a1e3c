#pragma once

#include "engine/core/Math.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/texture/PixelBuffer.h"
#include "engine/texture/PngCodec.h"
#include "engine/texture/SpriteFrameCache.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A resource root of the test's own (searched at its top and in "layouts/"), a running scene
// to put layouts in, and ticks of any length.
class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() : m_app(m_res.path())
    {
        engine::FileSystem::getInstance().setSearchPaths({"", "layouts/"});
        engine::setLogEnabled(false);
        m_scene = engine::Scene::create();
        m_app.runScene(m_scene);
    }

    void write(const std::string& relative, const std::string& text) const { m_res.write(relative, text); }

    // Loads name and adds it to the running scene.
    engine::Node* show(const std::string& name)
    {
        engine::Node* node = engine::LayoutLoader::createNode(name);
        if (node) {
            m_scene->addChild(node);
        }
        return node;
    }

    // One frame of dt seconds (the clock moves with it, as the runner does).
    static void tick(float dt)
    {
        engine::Clock::getInstance().advance(dt);
        engine::Director::getInstance().mainLoop(dt);
    }
    static void ticks(int count, float dt = test::AppHarness::TICK)
    {
        for (int i = 0; i < count; ++i) {
            tick(dt);
        }
    }

    // A 4×2 sheet "sheet.png" with the 2×2 frames "a.png" (left) and "b.png" (right), loaded.
    void loadSheet() const
    {
        engine::PixelBuffer pixels;
        pixels.width = 4;
        pixels.height = 2;
        pixels.pixels.assign(8, engine::premultipliedPixel(engine::Color4B(200, 100, 50, 255)));
        const std::vector<uint8_t> png = engine::pngcodec::encode(pixels, true);
        const std::string path = m_res.file("sheet.png");
        ASSERT_TRUE(engine::FileSystem::getInstance().writeFileAtomically(path, png.data(), png.size()));
        write("sheet.plist", R"({"texture": "sheet.png", "frames": {
            "a.png": {"x": 0, "y": 0, "w": 2, "h": 2}, "b.png": {"x": 2, "y": 0, "w": 2, "h": 2}}})");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist");
    }

    static engine::SpriteFrame* frame(const std::string& name)
    {
        return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }

    test::TempDir m_res;
    test::AppHarness m_app;
    engine::Scene* m_scene = nullptr;
};

// The first node of that name below root, in pre-order.
inline engine::Node* findNode(engine::Node* root, const std::string& name)
{
    for (engine::Node* child : root->getChildren()) {
        if (child->getName() == name) {
            return child;
        }
        if (engine::Node* found = findNode(child, name)) {
            return found;
        }
    }
    return nullptr;
}
