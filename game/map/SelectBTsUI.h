#pragma once

#include "engine/ui/Widget.h"
#include "game/ui/BaseLayer.h"

#include <string>

namespace engine {
class ActionTimeline;
class Node;
class Ref;
} // namespace engine
class SelectLayer;

// The map's bottom bar: the collection book, the shop and (with the social switch on) the
// settings. It slides in and out with the animations of its layout; the map and every screen
// over the map drive it through doAction, which never lets "In" and "Out" start over each
// other: a request made while the opposite one plays waits for its end. The end of "In" is
// where the rating prompt gets its chance.
class SelectBTsUI : public BaseLayer {
public:
    static constexpr float IN_RETRY_SECONDS = 0.7f;
    static constexpr float EXIT_SECONDS = 1.0f;
    static constexpr float SCENE_FADE_SECONDS = 1.5f;
    static constexpr float MAP_FADE_SECONDS = 0.3f;
    static constexpr float GIFT_DELAY = 0.2f;
    static constexpr float GIFT_MAP_FADE_SECONDS = 0.5f;
    static constexpr uint8_t RATE_BACKDROP_OPACITY = 180;

    static SelectBTsUI* create(SelectLayer* map);
    ~SelectBTsUI() override;

    bool init(SelectLayer* map);
    void onExit() override;

    // The layout's timeline, run on the bar and paused at its start frame (the bar out of sight).
    void doTimeLine();
    // "In" (delayed: retried every 0.7 s until the bar can come in), "Out", or any other
    // animation of the layout played once.
    void doAction(const std::string& name, bool delayed);
    void doInAtion(float dt);
    void doOutAction();
    // At the end of "In": the rating prompt when it is due after a win; true when it showed.
    bool addRateUI();

    void toCollect();
    void addShopUI();
    void addSetUI();

    void interstitialClose(engine::Ref* object);
    void adsUIExit(engine::Ref* object);
    void promotionCallback(engine::Ref* object);

    bool isShown() const { return m_isShown; }
    bool isHidden() const { return m_isHidden; }
    bool isOutPending() const { return m_isOutPending; }
    bool isInPending() const { return m_isInPending; }
    // The animation played last; empty before the first.
    const std::string& getPlaying() const { return m_playing; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    SelectLayer* getSelectLayer() const { return m_selectLayer; }

protected:
    SelectBTsUI() = default;

private:
    void setBTsEvent();
    void onButton(engine::Ref* sender, engine::Widget::TouchEventType type);
    void play(const std::string& name);
    void onFrameEvent(const std::string& event);
    void onAnimationEnd();
    // The bookkeeping of the end of an animation that brings the bar in (rate: "In" itself,
    // which gives the rating prompt its chance) or takes it out.
    void inOver(bool rate);
    void outOver();

    engine::Node* m_root = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    SelectLayer* m_selectLayer = nullptr;
    std::string m_playing;
    bool m_isShown = false;
    bool m_isHidden = true;
    bool m_isOutPending = false;
    bool m_isInPending = false;
};
