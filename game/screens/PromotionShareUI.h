#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/screens/OverlayOpener.h"
#include "game/ui/BaseLayer.h"

#include <string>

namespace engine {
class ActionTimeline;
class Event;
class Node;
class Ref;
} // namespace engine

// A pop-up that invites the player to share the game for a gift, over a stage or the map. Its
// entry declines in this game, so it is never shown; built directly it shares the gift
// picture, grants its gift on a share success and gives its opener back when it closes.
class PromotionShareUI : public BaseLayer {
public:
    // What a share success gives: a heart, a prop, or one of the two at random.
    enum ShareGiftType { SHARE_GIFT_HEART = 0, SHARE_GIFT_PROP = 1, SHARE_GIFT_HEART_OR_PROP = 2 };

    static constexpr const char* LAYOUT_FILE = "promotion_share.csb";
    static constexpr const char* SHARE_FILE = "screenshoot_vnk2.png";
    static constexpr float TOUCH_ON_DELAY = 0.41666666f;
    static constexpr float SHARE_LOCK_SECONDS = 1.0f;
    static constexpr float GIFT_UI_DELAY = 0.2f;
    static constexpr float EXIT_SECONDS = 1.0f;
    static constexpr int SHARE_TEXTS = 5;

    PromotionShareUI() = default;
    ~PromotionShareUI() override;

    // Declines at once: nothing is built and parent is left as it is. A true answer would
    // leave the pop-up on parent at zOrder, its caller dimming the stage.
    static bool showUI(engine::Node* parent, int kind, int zOrder);

    bool init(engine::Node* opener, int kind);
    void onExit() override;

    void setText(const std::string& textId);
    void setShareBTText(const std::string& textId);
    void setShareGetGift(ShareGiftType type) { m_giftType = type; }
    void doShare();
    void shareGiftCallback(engine::Ref* object);
    void doBack();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    ShareGiftType getGiftType() const { return m_giftType; }
    bool isCanTouch() const { return m_isCanTouch; }
    int getKind() const { return m_opener.kind; }
    Stage* getStage() const { return m_opener.stage; }
    SelectLayer* getSelectLayer() const { return m_opener.map; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }

private:
    void addCsbNode();
    void onButtonEnded(const std::string& name);
    int grantGift() const;

    ShareGiftType m_giftType = SHARE_GIFT_PROP;
    bool m_isCanTouch = false;
    OverlayOpener m_opener;
    engine::ActionTimeline* m_timeline = nullptr;
};
