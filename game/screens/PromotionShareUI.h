#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Node;
}

// Placeholder of the share-gift pop-up until it is built: only its entry, which declines.
class PromotionShareUI : public BaseLayer {
public:
    // Would show the pop-up on parent at zOrder for an opener of that kind; this system never
    // shows it, so it builds nothing and answers false.
    static bool showUI(engine::Node* parent, int kind, int zOrder);

protected:
    PromotionShareUI() = default;
};
