#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Scene;
}

// The first scene of every start: the launch logo over the whole screen for 1 s, then the
// headphone notice in its place, with no transition.
class LaunchScene : public BaseLayer {
public:
    static constexpr float LOGO_SECONDS = 1.0f;
    static constexpr const char* LOGO_FILE = "luanch_icon.png";

    static engine::Scene* createScene();
    bool init() override;
    // After the logo's second: the headphone notice replaces this scene.
    void gotoMainScene();

protected:
    LaunchScene() = default;
};
