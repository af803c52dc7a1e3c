#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Scene;
}

// Placeholder of the map scene until the map is built: a plain scene holding this layer, which
// remembers whether the title was asked for.
class SelectScene : public BaseLayer {
public:
    static engine::Scene* createScene(bool withTitle);
    bool init(bool withTitle);

    bool isWithTitle() const { return m_withTitle; }

protected:
    SelectScene() = default;

private:
    bool m_withTitle = false;
};
