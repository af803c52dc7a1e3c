// Headless runner scripts: any text gives events or a line-numbered error, never both; events
// come sorted by frame, from frame 1, at finite points, with touches that begin, move and end
// one gesture at a time.
#include "apps/headless/Script.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using Kind = headless::ScriptEvent::Kind;
    const headless::Script script = headless::parseScript(fuzz::text(data, size));
    if (!script.error.empty()) {
        fuzz::check(script.events.empty(), "an error leaves no events");
        fuzz::check(script.error.rfind("line ", 0) == 0, "an error names its line");
        return 0;
    }
    uint64_t frame = 1;
    bool down = false;
    for (const headless::ScriptEvent& event : script.events) {
        fuzz::check(event.frame >= frame, "events sorted by frame, from frame 1");
        frame = event.frame;
        fuzz::check(std::isfinite(event.location.x) && std::isfinite(event.location.y), "finite points");
        switch (event.kind) {
        case Kind::TOUCH_BEGAN:
            fuzz::check(!down, "one finger at a time");
            down = true;
            break;
        case Kind::TOUCH_MOVED:
            fuzz::check(down, "a move belongs to a touch");
            break;
        case Kind::TOUCH_ENDED:
            fuzz::check(down, "an end belongs to a touch");
            down = false;
            break;
        default:
            break;
        }
    }
    fuzz::check(!down, "every touch ends");
    return 0;
}
