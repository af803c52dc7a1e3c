#pragma once

#include "game/screens/OverlayOpener.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Event;
class EventListenerTouchOneByOne;
class Node;
class Touch;
} // namespace engine

// A floating gift pack over a stage or the map for 15 s; a tap breaks it open and may offer an
// interstitial ad (ShowAdsUI). Its entry builds nothing in this game; built directly it floats,
// breaks and leaves as described.
class PromotionActionUI : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "promotion_animation.csb";
    static constexpr float STAY_SECONDS = 15.0f;
    // Single precision of 7/12 s, the length of "Out".
    static constexpr float OUT_SECONDS = 0.5833333f;
    static constexpr int TOUCH_PRIORITY = -129;

    PromotionActionUI() = default;
    ~PromotionActionUI() override;

    // Returns at once: parent is left as it is.
    static void showPromotionActionUI(engine::Node* parent, int zOrder, int kind);

    virtual bool init(engine::Node* opener, int kind);
    void onExit() override;

    // "Out", then away 7/12 s later; no touch from now on. The argument is not used.
    void uiOut(float dt);
    // Claims a touch on the pack while it can be touched, and breaks it open.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void setParentTouch(bool on);

    bool isCanTouch() const { return m_isCanTouch; }
    bool isGoingOut() const { return m_isGoingOut; }
    int getKind() const { return m_opener.kind; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }

private:
    void addCsbNode();
    engine::Node* openerNode() const;

    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    OverlayOpener m_opener;
    engine::ActionTimeline* m_timeline = nullptr;
    bool m_isCanTouch = true;
    bool m_isGoingOut = false;
};
