#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Scene;
}

// The notice that asks the player to wear headphones. 1.5 s after it is built a touch anywhere
// goes on, once: to the official-version prompt over the notice when the remote configuration
// asks for it, else to the opening animation.
class HeadphoneScene : public BaseLayer {
public:
    static constexpr float TOUCH_DELAY = 1.5f;
    static constexpr float FADE_SECONDS = 1.5f;

    static engine::Scene* createScene();
    // Decodes the notice's pictures off the game's thread, so that building it later does not.
    static void loadPicturesAsync();
    bool init() override;
    void onExit() override;

    // The scene-change sound and a white fade to the opening animation. Uses nothing of a
    // notice, so the prompt shown over it calls it too.
    static void chgToStartAction();

    bool isCanTouch() const { return m_isCanTouch; }

protected:
    HeadphoneScene() = default;

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    bool m_isCanTouch = false;
};
