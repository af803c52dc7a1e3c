#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Node;
}

// Placeholder of the floating gift pack until it is built: only its entry, which returns.
class PromotionActionUI : public BaseLayer {
public:
    // Would float the pack over parent at zOrder for an opener of that kind; this system never
    // shows it, so parent is left unchanged.
    static void showPromotionActionUI(engine::Node* parent, int zOrder, int kind);

protected:
    PromotionActionUI() = default;
};
