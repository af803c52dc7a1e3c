#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Event;
class Node;
class Ref;
} // namespace engine

// After repeated losses, the invitation to follow the maker's account for a gift: at most once
// a day, never again once the gift was received. Following only records that the player left
// to follow; the app's return to the foreground turns a long enough absence into the gift.
// On a Chinese device the follow goes through ConfirmPromotionFollow to the messaging app;
// elsewhere it opens the maker's Facebook page.
class PromotionFollowUI : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "promotion_follow.csb";
    static constexpr const char* NODE_NAME = "promotionFollowUI";
    static constexpr const char* LAST_FOLLOW_TIME_KEY = "KEY_FOLLOW_LAST_FOLLOW_TIME";
    static constexpr const char* IS_SHOW_FOLLOWED_KEY = "KEY_IS_SHOW_FOLLOWED";
    // The prompt shows again once more than this many seconds have passed.
    static constexpr int SHOW_INTERVAL = 86400;
    static constexpr float TOUCH_ON_DELAY = 0.41666666f;
    static constexpr float FOLLOW_DELAY = 0.3f;
    static constexpr float EXIT_SECONDS = 1.0f;
    static constexpr float FAIL_LOCK_SECONDS = 1.0f;

    PromotionFollowUI() = default;

    // Adds the prompt to parent at zOrder when it is due (see the source for the clock).
    static void showUI(engine::Node* parent, int zOrder);
    // The player left to follow: the time, and "is_following" set and flushed.
    static void setFollowState();

    bool init(engine::Node* unused);
    void addCsbNode();
    void setText();
    void setBTEvents();
    void doFollow();
    void doSuccessFollow();
    void doFailFollow();
    void doBack();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    bool isCanTouch() const { return m_isCanTouch; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }

private:
    void onButtonEnded(const std::string& name);

    bool m_isCanTouch = false;
    engine::ActionTimeline* m_timeline = nullptr;
};
