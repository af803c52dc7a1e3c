#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Text;
} // namespace engine
class Stage;

// The screen over a lost stage: its title, the hearts with the progress towards the next one,
// restart for a heart, back to the map, a share of the picture, and maybe one of the maker's
// other apps. From the third of a run it asks the follow prompt to show itself.
class FailUI : public BaseLayer {
public:
    static constexpr float FOLLOW_DELAY = 0.4f;
    static constexpr float REFRESH_SECONDS = 0.3f;
    static constexpr float EXIT_SECONDS = 1.0f;
    static constexpr float RESTART_OUT_DELAY = 1.0f;
    static constexpr float RESTART_AFTER_OUT = 1.6f;
    static constexpr int SHARE_TEXTS = 4;

    FailUI() = default;
    void onExit() override;

    bool init(Stage* stage);
    void addCsbNode();
    void initHPNode();
    void setText();
    void setBTEvents();
    void showQuelmAds();
    void refreshHp(float dt);

    void doRestart();
    void doHPAction();
    void chgToSelect();
    void doShare();

    Stage* getStage() const { return m_stage; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    engine::ActionTimeline* getHpTimeline() const { return m_hpTimeline; }
    bool isCanTouch() const { return m_isCanTouch; }
    bool isShowQuelm() const { return m_isShowQuelm; }

private:
    static constexpr const char* REFRESH_KEY = "refreshHp";

    void onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type);
    void scheduleRefreshHp();

    Stage* m_stage = nullptr;
    engine::Node* m_csbNode = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    engine::ActionTimeline* m_hpTimeline = nullptr;
    engine::Text* m_hpText = nullptr;
    bool m_isShowQuelm = false;
    bool m_isCanTouch = true;
};
