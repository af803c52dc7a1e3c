#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Event;
class Node;
class Ref;
} // namespace engine

// On a Chinese device, the confirmation before the follow prompt hands over to the messaging
// app; when that app cannot be opened a short notice says so and the confirmation stays.
class ConfirmPromotionFollow : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "weixin.csb";
    static constexpr float FOLLOW_DELAY = 0.3f;
    static constexpr float EXIT_SECONDS = 1.0f;
    static constexpr float FAIL_LOCK_SECONDS = 1.0f;

    ConfirmPromotionFollow() = default;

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

    bool m_isCanTouch = true;
    engine::ActionTimeline* m_timeline = nullptr;
};
