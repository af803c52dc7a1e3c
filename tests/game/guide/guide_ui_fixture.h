#pragma once

#include "engine/core/Ref.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/texture/PixelBuffer.h"
#include "engine/texture/PngCodec.h"
#include "engine/texture/SpriteFrameCache.h"
#include "game/data/GameConstants.h"
#include "game/guide/GuideUI.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TempDir.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float GUIDE_READY_DELAY = 0.3f;

inline void PrintTo(const Vec2& v, std::ostream* out)
{
    *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* out)
{
    *out << s.width << " x " << s.height;
}
} // namespace engine

namespace guidetest {

// The overlay takes touches from 0.3 s: written out, so that a changed gate fails here.
constexpr float GUIDE_READY_DELAY = 0.3f;

// Where the fixture layout puts the hole, the light and the text.
inline const engine::Vec2 HOLE{320, 800};
// The layout and the sheet repeat most of these numbers as literals, so change both together.
constexpr float MASK_SIDE = 100;
// Smaller than half of MASK_SIDE, which leaves a clear rim: a point 48 to the side of the centre
// is inside the sprite's box but outside the hole.
constexpr float MASK_RADIUS = 46;
constexpr float LIGHT_SIDE = 24;
constexpr float TEXT_Y = 300;
// The height is that of the layout's bubble before it grows for further lines of text.
constexpr float BUBBLE_HEIGHT = 90;
constexpr float BUBBLE_WIDTH = 560;

// Counts "NOTIFACATION_GUIDE" posts; a test may look at the world in each one.
class GuidePosts : public engine::Ref {
public:
    GuidePosts()
    {
        engine::NotificationCenter::getInstance().addObserver(
            this,
            [this](engine::Ref* object) {
                // Count and list are updated before onPost runs, so the callback sees the current
                // post included. The pointers are stored without a retain and give no guarantee
                // that the object still lives later.
                ++count;
                objects.push_back(object);
                if (onPost)
                    onPost();
            },
            NOTIFACATION_GUIDE);
    }
    // The registered callback holds this, so it must be gone before the object is.
    ~GuidePosts() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }

    int count = 0;
    std::vector<engine::Ref*> objects;
    std::function<void()> onPost;
};

// Counts "NOTIFACATION_TIMELINE_ACTION" posts by event name.
class TimelineEvents : public engine::Ref {
public:
    TimelineEvents()
    {
        engine::NotificationCenter::getInstance().addObserver(
            this,
            [this](engine::Ref* object) {
                // Posts that carry something other than a string object are ignored. An unseen
                // name starts at zero through the map's operator[].
                if (auto* name = dynamic_cast<engine::StringObject*>(object))
                    ++counts[name->getString()];
            },
            NOTIFACATION_TIMELINE_ACTION);
    }
    ~TimelineEvents() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }

    std::map<std::string, int> counts;
};

// A full-screen layer under the overlay that claims every touch it is offered.
class TouchCatcher : public engine::Layer {
public:
    // Returns an autoreleased layer: it has to be added to a parent soon, or the pool lets go of
    // it.
    static TouchCatcher* create()
    {
        auto* layer = new TouchCatcher();
        layer->init();
        layer->autorelease();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [layer](engine::Touch*, engine::Event*) {
            ++layer->touches;
            // Returning true claims the touch, which makes it this layer's own from then on.
            return true;
        };
        // Scene graph priority offers a touch to what is drawn on top first, so the overlay gets
        // it before this layer does.
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, layer);
        return layer;
    }
    int touches = 0;
};

// A resource root with a sprite sheet, the overlay's two timeline files and a guide layout
// (hole, light and text where the constants above say), a running scene over a white backdrop
// and a touch catcher, and helpers to show an overlay and tap.
class GuideUITest : public ::testing::Test {
protected:
    static constexpr const char* LAYOUT = "guide_test.csb";
    static constexpr float TICK = test::AppHarness::TICK;

    GuideUITest() : m_app(m_res.path())
    {
        engine::FileSystem::getInstance().setSearchPaths({""});
        // The sheet and its list must exist before the next line loads them, and the frames must
        // be registered before a layout names one as a picture.
        writeSheet();
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("guide.plist");
        // One pass lasts 30 frames: the scale goes from 1 to 1.5 and back, and the event fires at
        // the peak, frame 15.
        m_res.write("guide_light_node.csb", R"({"timeline": {"duration": 30,
            "events": [{"frame": 15, "name": "LightPulse"}],
            "tracks": [{"node": "Glow", "property": "scale",
                        "keys": [{"frame": 0, "value": 1}, {"frame": 15, "value": 1.5}, {"frame": 30, "value": 1}]}]}})");
        m_res.write("guide_girl_node.csb",
                    R"({"timeline": {"duration": 20, "events": [{"frame": 5, "name": "GirlBlink"}]}})");
        writeLayout(LAYOUT, true);
        m_scene = engine::Scene::create();
        // The backdrop lies at -10, beneath the catcher at the default order and far beneath the
        // overlays.
        m_scene->addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)), -10);
        m_catcher = TouchCatcher::create();
        m_scene->addChild(m_catcher);
        m_app.runScene(m_scene);
    }

    // The guide layout; withExtras adds the optional "Arrow" and "Frame".
    void writeLayout(const std::string& name, bool withExtras, float maskRotation = 0)
    {
        const std::string extras = withExtras ? R"(,
            {"kind": "Sprite", "name": "Arrow", "picture": "guide_arrow.png", "position": [320, 900]},
            {"kind": "Node", "name": "Frame"})"
                                              : "";
        m_res.write(name, R"({"node": {"name": "GuideRoot", "size": [640, 1136], "children": [
            {"kind": "Node", "name": "LightNode", "position": [320, 800],
             "children": [{"kind": "Sprite", "name": "Glow", "picture": "guide_light.png", "opacity": 120}]},
            {"kind": "Sprite", "name": "Light", "picture": "guide_light.png", "position": [320, 800]},
            {"kind": "Sprite", "name": "Mask", "picture": "guide_mask.png", "position": [320, 800],
             "rotation": )" + std::to_string(maskRotation) +
                              R"(},
            {"kind": "Node", "name": "TextAnimationNode", "position": [320, 250], "children": [
                {"kind": "ImageView", "name": "TextBgImage", "picture": "guide_bubble.png", "size": [560, 90]},
                {"kind": "Sprite", "name": "Girl", "picture": "guide_girl.png", "position": [-250, 60]}]},
            {"kind": "Text", "name": "GuideText", "text": "from the layout", "fontSize": 20, "size": [200, 40],
             "textColor": [40, 40, 40], "hAlign": "center", "position": [320, 300]})" +
                              extras + R"(]},
            "timeline": {"duration": 40, "events": [{"frame": 10, "name": "LayoutTick"}]}})");
    }

    // Frames: a 100 x 100 disc with hard edges (the hole), a soft 24 x 24 light, a 40 x 40
    // bubble, a 60 x 80 guide character and a 20 x 20 arrow, side by side in one sheet.
    void writeSheet() const
    {
        struct Frame {
            const char* name;
            int w, h;
            std::function<engine::Color4B(int, int)> colour;
        };
        const std::vector<Frame> frames = {
            {"guide_mask.png", 100, 100,
             [](int x, int y) {
                 const bool in = std::hypot(x + 0.5f - 50, y + 0.5f - 50) <= MASK_RADIUS;
                 return engine::Color4B(255, 255, 255, in ? 255 : 0);
             }},
            {"guide_light.png", 24, 24,
             [](int x, int y) {
                 const float a = std::clamp(1 - std::hypot(x + 0.5f - 12, y + 0.5f - 12) / 12, 0.0f, 1.0f);
                 return engine::Color4B(255, 230, 90, static_cast<uint8_t>(a * 255));
             }},
            {"guide_bubble.png", 40, 40, [](int, int) { return engine::Color4B(255, 250, 225, 255); }},
            {"guide_girl.png", 60, 80,
             [](int x, int y) {
                 return engine::Color4B(240, 120, 160, (x - 30) * (x - 30) + (y - 40) * (y - 40) / 2 < 800 ? 255 : 0);
             }},
            {"guide_arrow.png", 20, 20,
             [](int x, int y) { return engine::Color4B(230, 60, 60, y >= std::abs(x - 10) ? 255 : 0); }},
        };
        engine::PixelBuffer sheet;
        for (const Frame& frame : frames) {
            sheet.width += frame.w;
            sheet.height = std::max(sheet.height, frame.h);
        }
        sheet.pixels.assign(static_cast<std::size_t>(sheet.width * sheet.height), 0);
        std::string list = R"({"texture": "guide.png", "frames": {)";
        int left = 0;
        for (const Frame& frame : frames) {
            for (int y = 0; y < frame.h; ++y)
                for (int x = 0; x < frame.w; ++x)
                    sheet.pixels[static_cast<std::size_t>(y * sheet.width + left + x)] =
                        engine::premultipliedPixel(frame.colour(x, y));
            list += (left ? ", \"" : "\"") + std::string(frame.name) + "\": {\"x\": " + std::to_string(left) +
                    ", \"y\": 0, \"w\": " + std::to_string(frame.w) + ", \"h\": " + std::to_string(frame.h) + "}";
            left += frame.w;
        }
        const std::vector<uint8_t> png = engine::pngcodec::encode(sheet, true);
        ASSERT_TRUE(
            engine::FileSystem::getInstance().writeFileAtomically(m_res.file("guide.png"), png.data(), png.size()));
        m_res.write("guide.plist", list + "}}");
    }

    // An overlay over the scene at the tutorials' z-order.
    GuideUI* show(const std::string& text, bool inHoleOnly, bool closeOnTouch, const std::string& layout = LAYOUT)
    {
        // Creation can give null, which is passed on without touching the scene, so a test should
        // check the result before using it.
        GuideUI* guide = GuideUI::create(layout, text, inHoleOnly, closeOnTouch);
        if (guide)
            m_scene->addChild(guide, 10000);
        return guide;
    }

    // Past the overlay's first 0.3 s.
    void waitReady() { m_app.advance(GUIDE_READY_DELAY + 2 * TICK); }

    static void tap(const engine::Vec2& at) { test::TouchDriver::tap(at); }

    // Declared before m_app, which takes its path: members are built in this order and destroyed
    // in reverse, so the folder outlives the app.
    test::TempDir m_res;
    test::AppHarness m_app;
    // Plain pointers without a reference of their own; the running scene and its list of children
    // keep both objects alive.
    engine::Scene* m_scene = nullptr;
    TouchCatcher* m_catcher = nullptr;
};

} // namespace guidetest
