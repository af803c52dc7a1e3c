/*
 * Checks how window points map to the design canvas, then sends hand-built SDL events through
 * DesktopInput and checks what the game's side receives. The fixture's helpers pass each event to
 * handle(); listeners turn the resulting touches and keys into text lines in one shared list.
 * frame() runs a tick, then returns that list and empties it, so an expectation covers just what
 * came since the frame before. Background and foreground calls are counted by a small application
 * instead.
 */
#include "apps/desktop/DesktopInput.h"
#include "apps/desktop/DesktopView.h"
#include "engine/scene/Application.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "engine/scene/EventListenerTouchAllAtOnce.h"
#include "engine/scene/EventListenerTouchOneByOne.h"
#include "engine/scene/Touch.h"

#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using desktop::DesktopInput;
using desktop::DesktopView;
using engine::Rect;
using engine::Vec2;

// The harness drains the autorelease pool the views go into.
using DesktopViewTest = test::AppHarnessTest;

TEST_F(DesktopViewTest, CanvasFitsCentredWithItsAspectKept)
{
    const struct {
        int width;
        int height;
        // The canvas in window pixels. The smaller of width/640 and height/1136 sets the scale:
        // 500x500 gives 500/1136 = 0.44, so the width is 281.7, rounded to 282, and (500 - 282) /
        // 2 = 109 is left at each side.
        Rect viewport;
    } cases[] = {
        {360, 640, {0, 0, 360, 639}},     // a hair wider than the design aspect
        {500, 500, {109, 0, 282, 500}},   // bars left and right
        {640, 2000, {0, 432, 640, 1136}}, // bars above and below
        {1000, 1136, {180, 0, 640, 1136}},
    };
    for (const auto& c : cases) {
        DesktopView* view = DesktopView::create("test", c.width, c.height);
        EXPECT_EQ(view->getViewport(), c.viewport) << c.width << "x" << c.height;
        // The frame size is that of the shown canvas without its bars: 282x500 in a 500x500
        // window.
        EXPECT_EQ(view->getFrameSize(), c.viewport.size) << c.width << "x" << c.height;

        // Corners and middle of the shown canvas land on the design canvas's.
        const Rect& v = c.viewport;
        // Window y grows downwards and design y upwards, so the top edge maps to 1136 and the
        // bottom edge to 0.
        const Vec2 topLeft = view->windowToDesign(v.origin);
        const Vec2 bottomRight = view->windowToDesign({v.getMaxX(), v.getMaxY()});
        const Vec2 middle = view->windowToDesign({v.getMidX(), v.getMidY()});
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, 1136, 1e-3);
        // The rounded viewport has to map exactly edge to edge on both axes. With the unrounded
        // 0.44 scale for x, the 282 pixels would come to about 640.7 and miss this.
        EXPECT_NEAR(bottomRight.x, 640, 1e-3);
        EXPECT_NEAR(bottomRight.y, 0, 1e-3);
        EXPECT_NEAR(middle.x, 320, 1e-3);
        EXPECT_NEAR(middle.y, 568, 1e-3);
    }
}

class CountingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++backgrounds; }
    void applicationWillEnterForeground() override { ++foregrounds; }

    int backgrounds = 0;
    int foregrounds = 0;
};

// What reaches the game's listeners, one line an event.
class DesktopInputTest : public test::AppHarnessTest {
protected:
    DesktopInputTest() : view(DesktopView::create("test", 500, 500)), input(*view, app)
    {
        // The view comes from create() in the autorelease pool; this reference keeps it alive for
        // input when the pool is drained, and the destructor gives it back.
        view->retain();
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            note("began", touch);
            // Claims the touch, so that its moved, ended and cancelled events come to this
            // listener as well.
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { note("moved", touch); };
        touches->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { note("ended", touch); };
        touches->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) { note("cancelled", touch); };
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event*) { noteKey("pressed", code); };
        keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
            noteKey("released", code);
        };
        engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(touches, -1);
        engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(keys, -1);
    }
    ~DesktopInputTest() override { view->release(); }

    // Writes the event, the touch id and the design position rounded to whole units, as in "began
    // 0 320,568".
    void note(const std::string& what, engine::Touch* touch)
    {
        const Vec2 at = touch->getLocation();
        seen.push_back(what + " " + std::to_string(touch->getID()) + " " + std::to_string(int(std::lround(at.x))) +
                       "," + std::to_string(int(std::lround(at.y))));
    }
    void noteKey(const std::string& what, engine::EventKeyboard::KeyCode code)
    {
        // A key that should have been swallowed shows up as "other" and breaks the expected list.
        seen.push_back(what + (code == engine::EventKeyboard::KeyCode::KEY_BACK ? " back" : " other"));
    }

    // Coordinates are window pixels. Like the other helpers it returns handle()'s answer, which is
    // false only for the quit event in these tests.
    bool button(Uint32 type, Uint8 which, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = which;
        event.button.x = x;
        event.button.y = y;
        return input.handle(event);
    }
    // The event's button state is not filled in, so whether a motion drags depends on the button
    // events sent before it.
    bool motion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return input.handle(event);
    }
    // The timestamp is in milliseconds, on the same scale as the time given to input.update().
    bool wheel(int y, Uint32 timestamp, bool flipped = false)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        event.wheel.timestamp = timestamp;
        event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return input.handle(event);
    }
    bool key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        event.key.repeat = repeat;
        return input.handle(event);
    }
    // For a size change the two numbers are the new width and height; the other window events here
    // leave them at 0.
    bool window(Uint8 what, int data1 = 0, int data2 = 0)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        return input.handle(event);
    }
    std::vector<std::string> frame()
    {
        tick();
        return std::exchange(seen, {});
    }

    // Members are built in this order, and input is made from the view and the app, so both must
    // stay above it.
    CountingApp app;
    DesktopView* view;
    DesktopInput input;
    std::vector<std::string> seen;
};

TEST_F(DesktopInputTest, LeftButtonIsTouchZeroInDesignCoordinates)
{
    // The 500x500 window shows the canvas at x 109..391.
    EXPECT_TRUE(motion(250, 250)); // no button down: nothing
    EXPECT_TRUE(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 250, 250));
    EXPECT_TRUE(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 250, 250));
    EXPECT_TRUE(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 260, 260)); // already down
    EXPECT_TRUE(motion(109, 0));
    EXPECT_TRUE(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 391, 500));
    EXPECT_TRUE(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 391, 500));
    EXPECT_TRUE(motion(200, 200)); // released: nothing
    // The right button and the second left press leave no line. The corners (109,0) and (391,500)
    // of the shown canvas become 0,1136 and 640,0.
    EXPECT_EQ(frame(), (std::vector<std::string>{"began 0 320,568", "moved 0 0,1136", "ended 0 640,0"}));

    // After a resize the same window point maps through the new fit.
    EXPECT_TRUE(window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 1136));
    EXPECT_TRUE(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    EXPECT_TRUE(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100));
    // At 640x1136 the scale is 1 with no bars, so only y is turned over: 1136 - 100 = 1036.
    EXPECT_EQ(frame(), (std::vector<std::string>{"began 0 100,1036", "ended 0 100,1036"}));
}

// The wheel pinches two fingers about the pointer: one event moves both, each notch spreads
// (up) or closes (down) them by the notch factor, and they are lifted as cancelled once the
// wheel has rested.
TEST_F(DesktopInputTest, TheWheelPinchesAboutThePointer)
{
    auto* pinch = engine::EventListenerTouchAllAtOnce::create();
    pinch->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
        // Both fingers must come in one call. A failed ASSERT leaves only this lambda, not the
        // test.
        ASSERT_EQ(touches.size(), 2u);
        char line[80];
        std::snprintf(line, sizeof line, "pinch %.1f -> %.1f",
                      touches[0]->getPreviousLocation().distance(touches[1]->getPreviousLocation()),
                      touches[0]->getLocation().distance(touches[1]->getLocation()));
        seen.push_back(line);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(pinch, 1);

    EXPECT_TRUE(motion(250, 250)); // the canvas centre, no button down
    EXPECT_TRUE(wheel(1, 1000));
    // The fingers start 40 apart about x 320. One notch up multiplies that by 1.1, giving 44, so
    // they move to 298 and 342.
    EXPECT_EQ(frame(), (std::vector<std::string>{"began 1 300,568", "began 2 340,568", "moved 1 298,568",
                                                 "moved 2 342,568", "pinch 40.0 -> 44.0"}));
    EXPECT_TRUE(wheel(-1, 1100, true)); // flipped: spreads again
    // Two notches down in one event divide by 1.1 twice: 48.4 / 1.21 = 40.
    EXPECT_TRUE(wheel(-2, 1150));
    // The rest is counted from the last wheel event at 1150; one millisecond short of it the
    // fingers must still be down.
    input.update(1150 + DesktopInput::PINCH_REST_MS - 1);
    const std::vector<std::string> steps = frame();
    // Each of the two wheel events gives two "moved" lines and then a pinch line, which puts the
    // pinches at 2 and 5.
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[2], "pinch 44.0 -> 48.4");
    EXPECT_EQ(steps[5], "pinch 48.4 -> 40.0");

    input.update(1150 + DesktopInput::PINCH_REST_MS);
    EXPECT_EQ(frame(), (std::vector<std::string>{"cancelled 1 300,568", "cancelled 2 340,568"}));
    input.update(5000); // nothing more to lift
    EXPECT_TRUE(frame().empty());
}

TEST_F(DesktopInputTest, EscapeAndTheBackKeyAreBackWithoutRepeats)
{
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_ESCAPE, 1));
    EXPECT_TRUE(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_TRUE(key(SDL_KEYUP, SDLK_a));
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_AC_BACK));
    EXPECT_TRUE(key(SDL_KEYUP, SDLK_AC_BACK));
    // Seven events leave four lines: the repeated Escape and both events of the A key give none.
    EXPECT_EQ(frame(), (std::vector<std::string>{"pressed back", "released back", "pressed back", "released back"}));
}

TEST_F(DesktopInputTest, MinimiseSendsToTheBackgroundOnceAndCancelsAHeldTouch)
{
    EXPECT_TRUE(window(SDL_WINDOWEVENT_RESTORED)); // not minimised: no foreground
    EXPECT_EQ(app.foregrounds, 0);

    EXPECT_TRUE(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 250, 250));
    EXPECT_EQ(frame(), (std::vector<std::string>{"began 0 320,568"}));
    EXPECT_TRUE(motion(109, 0));
    EXPECT_TRUE(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input.isMinimised());
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_TRUE(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 250, 250)); // its touch is gone
    // The touch is cancelled where it last was, not ended, and the later button release adds no
    // line.
    EXPECT_EQ(frame(), (std::vector<std::string>{"moved 0 0,1136", "cancelled 0 0,1136"}));

    EXPECT_TRUE(window(SDL_WINDOWEVENT_RESTORED));
    // Only the first restore after a minimise counts, so the foreground count stays at 1.
    EXPECT_TRUE(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(input.isMinimised());
    EXPECT_EQ(app.foregrounds, 1);
}

TEST_F(DesktopInputTest, QuitClosesTheWindow)
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    // False is the answer that asks for the window to be closed.
    EXPECT_FALSE(input.handle(event));
}

} // namespace
