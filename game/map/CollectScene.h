#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Scene;
}

// Placeholder of the collection book until it is built: a plain scene holding this empty layer.
class CollectScene : public BaseLayer {
public:
    static engine::Scene* createScene();

protected:
    CollectScene() = default;
};
