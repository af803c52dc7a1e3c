#pragma once

#include <functional>
#include <string>

namespace engine {
class LoadingBar;
class Node;
} // namespace engine

// The bar of progress towards the next heart, on the display and the fail screen.
class HeartBar {
public:
    static constexpr int DROP_STEPS = 10;
    static constexpr float DROP_STEP_SECONDS = 0.05f;

    // Moves bar to the progress of the hearts data (100 when full): a rise at once; a drop
    // stops owner's refresh under refreshKey, runs on owner in ten steps of 0.05 s, and calls
    // resume after the last.
    static void follow(engine::Node* owner, engine::LoadingBar* bar, const std::string& refreshKey,
                       const std::function<void()>& resume);
};
