#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Event;
} // namespace engine
class Stage;

// The pause screen of a stage, on its display: the stage's title, back to the stage, to the
// map, to the shop, a share of the picture, the social service's button and maybe one of the
// maker's other apps.
class StopUI : public BaseLayer {
public:
    static constexpr float TOUCH_ON_DELAY = 5.0f / 12;
    static constexpr float EXIT_SECONDS = 1.0f;
    static constexpr float STAGE_FADE_IN = 0.3f;
    static constexpr float SOCIAL_DELAY = 0.3f;
    static constexpr int SHARE_TEXTS = 5;

    StopUI() = default;
    void onExit() override;

    bool init(Stage* stage);
    void addCsbNode();
    void setText();
    void setBTEvents();
    void showQuelmAds();

    void doBack();
    void toShopUI();
    void chgToSelect();
    void doShare();
    // After "Out" and 1 s: the stage restarts, touchable and fading in; the screen goes.
    void doRestart();
    // doBack without the animation.
    void stopBackGame();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    Stage* getStage() const { return m_stage; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    bool isCanTouch() const { return m_isCanTouch; }
    bool isShowQuelm() const { return m_isShowQuelm; }

private:
    void onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type);
    static void openSocial();
    void giveStageBack();

    Stage* m_stage = nullptr;
    engine::Node* m_csbNode = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    bool m_isShowQuelm = false;
    bool m_isCanTouch = false;
};
