#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// One thing a script makes happen, in the frame it is delivered in (frames count from 1).
struct ScriptEvent {
    enum class Kind { TOUCH_BEGAN, TOUCH_MOVED, TOUCH_ENDED, BACK_PRESSED, BACK_RELEASED, BACKGROUND, FOREGROUND };

    uint64_t frame = 0;
    Kind kind = Kind::TOUCH_BEGAN;
    engine::Vec2 location; // touches only; design coordinates

    bool operator==(const ScriptEvent&) const = default;
};

struct Script {
    // Sorted by frame; events of one frame keep the order they were written in.
    std::vector<ScriptEvent> events;
    // Empty when the whole text is valid, else "line N: what is wrong" (events is then empty).
    std::string error;
};

// The format is described in SCRIPT.md beside this file.
Script parseScript(const std::string& text);

} // namespace headless
