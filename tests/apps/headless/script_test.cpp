/*
 * Feeds script text to parseScript and compares the expanded events, or the error message, with
 * what is expected. A script line holds a frame number, an event name and arguments; one line can
 * become several events, which come out sorted by frame. Any error leaves the event list empty, so
 * a caller gets a whole script or none of it.
 */
#include "apps/headless/Script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using headless::parseScript;
using headless::ScriptEvent;
using Kind = ScriptEvent::Kind;

TEST(ScriptTest, TapKeyAndAppEventsExpandInFrameOrder)
{
    // The lines are out of frame order on purpose: 90 comes first in the text and last in the
    // result. The two lines for frame 30 keep their order in the text, so the tap's pair of events
    // precedes the background event.
    const auto script = parseScript("# warm-up\n"
                                    "\n"
                                    "90 foreground\n"
                                    "  30 tap 320 568.5   # centre\n"
                                    "50 key back\n"
                                    "30 background\n");
    ASSERT_EQ(script.error, "");
    const std::vector<ScriptEvent> expected = {
        {30, Kind::TOUCH_BEGAN, {320, 568.5f}}, {30, Kind::TOUCH_ENDED, {320, 568.5f}}, {30, Kind::BACKGROUND, {}},
        {50, Kind::BACK_PRESSED, {}},           {50, Kind::BACK_RELEASED, {}},          {90, Kind::FOREGROUND, {}},
    };
    EXPECT_EQ(script.events, expected);
}

TEST(ScriptTest, DragMovesOneStepPerFrameAndEndsOnItsLastPoint)
{
    // Four steps from (100, 200) to (300, 600) move (50, 100) a frame. The touch begins at frame
    // 40, moves at 41 to 44 and ends at 44 on the point of its last move.
    const auto script = parseScript("40 drag 100 200 300 600 4");
    ASSERT_EQ(script.error, "");
    const std::vector<ScriptEvent> expected = {
        {40, Kind::TOUCH_BEGAN, {100, 200}}, {41, Kind::TOUCH_MOVED, {150, 300}}, {42, Kind::TOUCH_MOVED, {200, 400}},
        {43, Kind::TOUCH_MOVED, {250, 500}}, {44, Kind::TOUCH_MOVED, {300, 600}}, {44, Kind::TOUCH_ENDED, {300, 600}},
    };
    EXPECT_EQ(script.events, expected);
}

TEST(ScriptTest, GesturesMayFollowEachOtherButNotOverlap)
{
    // A drag of 5 frames from frame 10 holds the touch through frame 15, so 16 is the first frame
    // at which another may begin.
    EXPECT_EQ(parseScript("10 drag 0 0 10 10 5\n16 tap 1 1\n17 tap 2 2\n").error, "");

    const auto overlapping = parseScript("10 drag 0 0 10 10 5\n15 tap 1 1\n");
    EXPECT_EQ(overlapping.error, "line 2: touch begins at frame 15 while the touch of line 1 is down until frame 15");
    EXPECT_TRUE(overlapping.events.empty());

    // Written out of order: the gesture that begins later is the one reported.
    EXPECT_EQ(parseScript("12 tap 1 1\n10 drag 0 0 10 10 5\n").error.rfind("line 1: ", 0), 0u);
    // A tap occupies its own frame, so two taps cannot share one.
    EXPECT_NE(parseScript("20 tap 1 1\n20 tap 2 2\n").error, "");
}

TEST(ScriptTest, InvalidLinesAreReportedWithTheirNumber)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"0 tap 1 2", "frame must be a whole number from 1, not \"0\""},
        {"-3 tap 1 2", "frame must be a whole number from 1, not \"-3\""},
        {"1.5 tap 1 2", "frame must be a whole number from 1, not \"1.5\""},
        {"7", "missing event after the frame"},
        {"7 jump", "unknown event \"jump\""},
        {"7 tap 1", "expected a point: two numbers x y"},
        {"7 tap 1 y", "expected a point: two numbers x y"},
        {"7 tap nan 1", "expected a point: two numbers x y"},
        {"7 tap 1 2 3", "unexpected \"3\""},
        {"7 drag 1 2 3 4", "drag needs a frame count from 1 to 100000 after its two points"},
        {"7 drag 1 2 3 4 0", "drag needs a frame count from 1 to 100000 after its two points"},
        {"7 drag 1 2 3 4 2.5", "drag needs a frame count from 1 to 100000 after its two points"},
        {"7 key home", "the only key is \"back\""},
        {"7 key", "the only key is \"back\""},
        {"7 background now", "unexpected \"now\""},
    };
    for (const auto& c : cases) {
        // The bad line stands third, after a comment and a valid tap: the comment must count in
        // the line number, and the tap already parsed must not survive in the events.
        const auto script = parseScript("# first\n5 tap 1 1\n" + std::string(c.line) + "\n9 tap 1 1\n");
        EXPECT_EQ(script.error, std::string("line 3: ") + c.message) << c.line;
        EXPECT_TRUE(script.events.empty()) << c.line;
    }
}

} // namespace
