#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/screens/ContactUI.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Event;
} // namespace engine
class SelectLayer;

// Asks before the game hands over to the messaging app of its type; when that app cannot be
// opened, a short notice runs over the map and the panel stays. Back leads to a new settings
// panel.
class ConfirmContactUI : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "weixin.csb";
    static constexpr const char* NOTICE_FILE = "noweixin.csb";
    static constexpr const char* NOTICE_END_EVENT = "NoFollowRunEndCallBack";
    static constexpr float BUTTON_LOCK_SECONDS = 1.5f;
    static constexpr float CALL_DELAY = 0.3f;
    static constexpr float LEAVE_SECONDS = 1.0f;

    // new, init and autorelease; null when init fails.
    static ConfirmContactUI* create(SelectLayer* map, ContactType type);
    bool init(SelectLayer* map, ContactType type);

    // The messaging app of the type, or the failure notice when it cannot be opened.
    void doContactWechat();
    void doContactQQ();
    void doContactFail(int type);
    void doBack();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    bool isCanTouch() const { return m_isCanTouch; }
    ContactType getContactType() const { return m_contactType; }

protected:
    ConfirmContactUI() = default;

private:
    void onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type);

    bool m_isCanTouch = true;
    SelectLayer* m_selectLayer = nullptr;
    engine::Node* m_csbNode = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    ContactType m_contactType = CONTACT_WECHAT;
};
