#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

#include <string>

namespace engine {
class ActionTimeline;
class Event;
} // namespace engine
class SelectLayer;

// The settings panel over the map: music and sound switches, share, credits, contact, the
// store's rating page, the maker's other games and, with the social switch on, the social
// service. Whoever opens it has faded and locked the map; Back gives the map back, while the
// credits and the contact panel take it over and hand it to a new settings panel later.
class SetUI : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "set_ui.csb";
    static constexpr const char* MUSIC_LAYOUT_FILE = "node_music.csb";
    static constexpr const char* SOUND_LAYOUT_FILE = "node_sound.csb";
    // 25/60 s, the length of "In".
    static constexpr float TOUCH_ON_DELAY = 0.41666666f;
    static constexpr float SWITCH_SECONDS = 0.5f;
    static constexpr float LINK_DELAY = 0.3f;
    static constexpr float LINK_LOCK_SECONDS = 1.0f;
    static constexpr float SOCIAL_DELAY = 0.3f;
    static constexpr float CLOSE_SECONDS = 1.25f;
    static constexpr float ABOUT_DELAY = 0.6666667f;
    static constexpr float CONTACT_DELAY = 0.6f;
    // After the contact panel came.
    static constexpr float CONTACT_REMOVE_DELAY = 1.0f;

    SetUI() = default;
    // new, init and autorelease, as every opener builds the panel; null when init fails.
    static SetUI* create(SelectLayer* map);
    bool init(SelectLayer* map);

    void addCsbNode();
    void setText();
    void setBTEvents();

    void doMusic();
    void doSound();
    void doShare();
    void chgToAboutUI();
    void doContact();
    void doBack();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    bool isCanTouch() const { return m_isCanTouch; }
    SelectLayer* getSelectLayer() const { return m_selectLayer; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    engine::ActionTimeline* getMusicTimeline() const { return m_musicTimeline; }
    engine::ActionTimeline* getSoundTimeline() const { return m_soundTimeline; }

private:
    void onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type);
    // A switch's timeline runs on its node; null when the panel lacks one of them.
    engine::ActionTimeline* addSwitch(const char* nodeName, const char* file, bool on);
    void doSwitch(engine::ActionTimeline* timeline, bool on, void (*flip)());

    bool m_isCanTouch = false;
    SelectLayer* m_selectLayer = nullptr;
    engine::Node* m_csbNode = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    engine::ActionTimeline* m_musicTimeline = nullptr;
    engine::ActionTimeline* m_soundTimeline = nullptr;
};
