#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Node;
}

// Placeholder of the rating prompt until it is built: the gate is the prompt's own (once the
// version's two days have passed, until the player rates); a prompt that passes it asks its
// question with Later only and closes the way the prompt does: over the map's bar, the bar's
// "In" and the map faded back in over 0.5 s; then the prompt goes.
class RateUI : public BaseLayer {
public:
    static constexpr double WAIT_SECONDS = 172801;

    // False, with nothing added, when the prompt is not due; otherwise adds one to parent at
    // z-order z. The backdrop is not used.
    static bool show(engine::Node* parent, engine::Node* backdrop, int z);

    bool init(engine::Node* backdrop);
    void back();

protected:
    RateUI() = default;

private:
    bool m_isCanTouch = true;
};
