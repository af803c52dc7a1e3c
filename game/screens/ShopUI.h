#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/screens/OverlayOpener.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Event;
class EventListenerTouchOneByOne;
class Node;
class PageView;
class Ref;
class Touch;
} // namespace engine
class SelectLayer;
class Stage;

// The shop. Its one offer is the daily share gift: a tap on the gift button starts a share of
// the gift picture, and every share success while the shop is open gives a heart. It opens
// over a stage (kind 3) or the map (kind 2), whose opener it gives back when it closes, or
// standalone, leaving the screen under it as it is.
class ShopUI : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "purchase.csb";
    static constexpr const char* SHARE_LAST_TIME_KEY = "KEY_SHARE_LAST_TIME";
    static constexpr const char* SHARE_COUNTS_KEY = "KEY_SHARE_COUNTS";
    static constexpr const char* SHARE_FILE = "screenshoot_vnk2.png";
    static constexpr int GIFT_READY = 0;
    static constexpr int GIFT_TAKEN = 2;
    // A window lasts while now - start stays at or below this many seconds.
    static constexpr int SHARE_WINDOW_LAST_SECOND = 86399;
    static constexpr float TOUCH_ON_DELAY = 1.2f;
    static constexpr float EXIT_SECONDS = 1.0f;
    static constexpr float GIFT_UI_DELAY = 0.2f;
    static constexpr float PAGE_POINT_INTERVAL = 0.1f;
    static constexpr float ADS_BT_INTERVAL = 0.5f;
    static constexpr float SPRING_SECONDS = 0.1f;
    static constexpr float SPRING_EASE_RATE = 1.8f;
    static constexpr int TOUCH_PRIORITY = -128;
    static constexpr uint8_t CURRENT_POINT_OPACITY = 255;
    static constexpr uint8_t OTHER_POINT_OPACITY = 150;
    static constexpr int SHARE_TEXTS = 5;

    ShopUI() = default;
    ~ShopUI() override;

    // The standalone shop; null when it cannot be built.
    static ShopUI* create();
    virtual bool init();
    // Over a stage (kind 3) or the map layer (kind 2), with the shop's music.
    bool init(engine::Node* opener, int kind);
    void onExit() override;

    void initShop();
    // GIFT_READY when the share gift may be claimed now, else GIFT_TAKEN. The first call after
    // a window has run out (or ever) starts a new one.
    int getGiftType();
    void doShare();
    void shareGiftCallback(engine::Ref* object);
    void refreshPagePoint(float dt);
    void refreshAdsBT(float dt);
    void doBack();

    // Pulling the page view past its first or last page, and its spring back.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    int getKind() const { return m_opener.kind; }
    bool isStandalone() const { return m_isStandalone; }
    bool isCanTouch() const { return m_isCanTouch; }
    Stage* getStage() const { return m_opener.stage; }
    SelectLayer* getSelectLayer() const { return m_opener.map; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    engine::PageView* getPageView() const { return m_pageView; }

private:
    void setBTEvents();
    void onButtonEnded(const std::string& name);
    void springBack();

    bool m_isCanTouch = false;
    bool m_isStandalone = false;
    OverlayOpener m_opener;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    engine::PageView* m_pageView = nullptr;
    int m_dragPage = 0;
    float m_dragX = 0;
};
