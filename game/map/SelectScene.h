#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Scene;
}

// The map scene's layer: the stage-selection map, and over it the title when the player comes
// from the opening animation.
class SelectScene : public BaseLayer {
public:
    static engine::Scene* createScene(bool withTitle);
    bool init(bool withTitle);

protected:
    SelectScene() = default;
};
