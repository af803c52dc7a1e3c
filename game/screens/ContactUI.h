#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

#include <functional>
#include <string>

namespace engine {
class ActionTimeline;
class Event;
} // namespace engine
class SelectLayer;

// What a confirmation hands over to a messaging app.
enum ContactType { CONTACT_WECHAT = 0, CONTACT_QQ = 1 };

// The contact panel over the map: the maker's public account and chat group for Chinese
// players, the maker's pages for the others. Every way out builds the next panel (a
// confirmation, or a new settings panel), so the map stays faded and locked meanwhile.
class ContactUI : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "contact_ui.csb";
    static constexpr float BUTTON_LOCK_SECONDS = 1.5f;
    static constexpr float LINK_LOCK_SECONDS = 1.0f;
    static constexpr float CALL_DELAY = 0.3f;
    static constexpr float LEAVE_SECONDS = 1.0f;

    // new, init and autorelease; null when init fails.
    static ContactUI* create(SelectLayer* map);
    bool init(SelectLayer* map);

    void confirmContact(ContactType type);
    void doContactWechat();
    void doBack();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    bool isCanTouch() const { return m_isCanTouch; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }

protected:
    ContactUI() = default;

private:
    void onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type);
    // "Out", then 1.0 s later the panel that next builds takes this one's place on the map.
    void leaveFor(std::function<BaseLayer*()> next);

    bool m_isCanTouch = true;
    SelectLayer* m_selectLayer = nullptr;
    engine::Node* m_csbNode = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
};
