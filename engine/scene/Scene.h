#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Root of a running tree: the visible size, placed by its bottom-left corner at 0,0.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
