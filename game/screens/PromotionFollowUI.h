#pragma once

#include <vector>

namespace engine {
class Node;
}

// Placeholder of the follow prompt until it is built: it records each request to show itself
// and shows nothing.
class PromotionFollowUI {
public:
    struct Request {
        engine::Node* parent;
        int zOrder;
    };

    // Asks the prompt to show itself on parent; the placeholder's rules never allow it.
    static bool showUI(engine::Node* parent, int zOrder);
    static const std::vector<Request>& getRequests();
};
