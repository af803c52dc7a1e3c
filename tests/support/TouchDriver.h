#pragma once

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace test {

// Plays input into the engine the way a player would: each step is queued in design
// coordinates and delivered by the next director frame. A frame is what AppHarness::tick runs
// (1/60 s, the manual clock advanced with it), so the two mix freely in one test.
class TouchDriver {
public:
    static constexpr float FRAME_SECONDS = 1.0f / 60;

    // Down in one frame, up in the next.
    static void tap(const engine::Vec2& location, int touchId = 0);
    // Down at from; `steps` moves (one a frame) ending at to; up at to in the frame after.
    static void drag(const engine::Vec2& from, const engine::Vec2& to, int steps, int touchId = 0);
    // Press and release of the back key, delivered in one frame.
    static void pressBack();
    // Taps the world centre of the node's content box; a null node fails the test.
    static void tapNode(const engine::Node* node, int touchId = 0);
    static engine::Vec2 worldCentre(const engine::Node* node);

    static void tick(int frames = 1);
};

} // namespace test
