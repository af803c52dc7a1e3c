/*
 * Gives the UI tests a running scene, finger steps to drive it and two ways to check the result: a
 * text log of widget events and the pixels of the drawn frame. A test builds widgets under the
 * scene and hooks them up with record; down, move and up then each queue one input and tick, so
 * the log is ready to compare as soon as they return.
 */
#pragma once

#include "engine/core/AutoreleasePool.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/Scene.h"
#include "engine/texture/Image.h"
#include "engine/texture/PixelBuffer.h"
#include "engine/ui/Widget.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace uitest {

using namespace engine;
using test::TouchDriver;

// A running scene drawn each frame, and a log of widget events.
class UiTest : public test::AppHarnessTest {
protected:
    void SetUp() override
    {
        Renderer::getInstance().install();
        scene = Scene::create();
        runScene(scene);
    }
    void TearDown() override { AutoreleasePool::getInstance().drain(); }

    static const char* name(Widget::TouchEventType type)
    {
        switch (type) {
        case Widget::TouchEventType::BEGAN:
            return "BEGAN";
        case Widget::TouchEventType::MOVED:
            return "MOVED";
        case Widget::TouchEventType::ENDED:
            return "ENDED";
        case Widget::TouchEventType::CANCELED:
            return "CANCELED";
        }
        return "?";
    }

    // Logs "<tag> <EVENT>" for each touch event and "<tag> click" for each click.
    void record(Widget* widget, const std::string& tag)
    {
        // The tag is captured by copy because the listener outlives this call. It also captures
        // the fixture, so the widget must not receive touches after the test object is gone.
        widget->addTouchEventListener(
            [this, tag](Ref*, Widget::TouchEventType type) { log.push_back(tag + " " + name(type)); });
        widget->addClickEventListener([this, tag](Ref*) { log.push_back(tag + " click"); });
    }

    // Finger steps, one a frame.
    static void down(const Vec2& p)
    {
        // All three steps use finger 0, so a down, its moves and its up form one gesture.
        InputQueue::getInstance().touchBegan(0, p);
        TouchDriver::tick();
    }
    static void move(const Vec2& p)
    {
        InputQueue::getInstance().touchMoved(0, p);
        TouchDriver::tick();
    }
    static void up(const Vec2& p)
    {
        InputQueue::getInstance().touchEnded(0, p);
        TouchDriver::tick();
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// A PNG of the painted texture in dir; its full path.
inline std::string writePicture(const std::string& dir, const std::string& fileName, int w, int h,
                                const std::function<Color4B(int, int)>& paint)
{
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Pixels are stored row by row: with w = 4, the point (1, 2) lands at 2 * 4 + 1 = 9.
            pixels[static_cast<std::size_t>(y) * w + x] = premultipliedPixel(paint(x, y));
        }
    }
    Image image;
    image.initWithPixels(std::move(pixels), w, h);
    const std::string path = dir + "/" + fileName;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value;
    // the path is returned even when saving fails.
    EXPECT_TRUE(image.saveToPNG(path, true));
    return path;
}

// The last frame's pixel at design coordinates (y up).
inline Color4B framePixel(const Vec2& p)
{
    const Canvas& frame = Renderer::getInstance().getFrameBuffer();
    // Frame rows count from the top, so y is flipped: in a frame 1136 high, y = 0 reads row 1135.
    // Fractions are cut off.
    return frame.getPixel(static_cast<int>(p.x), frame.getHeight() - 1 - static_cast<int>(p.y));
}

} // namespace uitest
