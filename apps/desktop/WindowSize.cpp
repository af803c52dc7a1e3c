/*
 * Works out the height that fits both limits in whole pixels, then derives the width from it.
 */
#include "apps/desktop/WindowSize.h"

#include "engine/scene/Director.h"

#include <algorithm>

namespace desktop {

namespace {
constexpr int DESIGN_WIDTH = static_cast<int>(engine::Director::DESIGN_WIDTH);
constexpr int DESIGN_HEIGHT = static_cast<int>(engine::Director::DESIGN_HEIGHT);
} // namespace

WindowSize windowSizeFor(int usableWidth, int usableHeight)
{
    if (usableWidth <= 0 || usableHeight <= 0) {
        return {DESIGN_WIDTH / 2, DESIGN_HEIGHT / 2};
    }
    // Multiplication precedes division throughout, because 9 / 10 alone is 0 in integers.
    const int height = std::min(usableHeight * 9 / 10, usableWidth * 9 / 10 * DESIGN_HEIGHT / DESIGN_WIDTH);
    return {std::max(1, height * DESIGN_WIDTH / DESIGN_HEIGHT), std::max(1, height)};
}

} // namespace desktop
