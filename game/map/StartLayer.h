#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Event;
class Sprite;
} // namespace engine
class SelectLayer;

// The title over the map: the game's title on a background taller than the screen, with wind
// and its own music. Its start button slides the background, brings the map down from above
// and leaves; on the title the back key quits when pressed twice within 1.2 s. Its sheets and
// textures are dropped when it leaves the scene.
class StartLayer : public BaseLayer {
public:
    static constexpr float BACK_AGAIN_SECONDS = 1.2f;
    // The quit toast, drawn in FONT_DEFAULT whatever the language.
    static constexpr const char* QUIT_TOAST_TEXT = "再按一次退出游戏";

    static StartLayer* create(SelectLayer* map);
    ~StartLayer() override;

    bool init(SelectLayer* map);
    void addStartNode();
    void setBTEvent();
    void chgToSelect();
    void releaseRes();
    void onExit() override;

    bool isCanTouch() const { return m_isCanTouch; }
    bool isBackPressed() const { return m_isBackPressed; }
    engine::Sprite* getBgSprite() const { return m_bgSprite; }

protected:
    StartLayer() = default;

private:
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void showBackToast();

    SelectLayer* m_selectLayer = nullptr;
    bool m_isCanTouch = true;
    float m_scale = 1;
    int m_windSound = -1;
    engine::Sprite* m_bgSprite = nullptr;
    bool m_isBackPressed = false;
};
