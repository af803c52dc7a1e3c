#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

// The page of a screen that is still a placeholder: a dimmed backdrop that takes every touch,
// a title and a column of labelled buttons, each calling onRelease with its name when it is
// released on it. Enough for a player to go on or go back.
class PlaceholderPage {
public:
    using Release = std::function<void(const std::string& buttonName)>;
    // buttons: (node name, title) from top to bottom.
    static engine::Node* create(const std::string& title,
                                const std::vector<std::pair<std::string, std::string>>& buttons, Release onRelease);
};
