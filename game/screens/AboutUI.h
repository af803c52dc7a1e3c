#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

#include <string>

namespace engine {
class ActionTimeline;
class Event;
class ScrollView;
} // namespace engine
class SelectLayer;

// The credits over the map, with their own music: the credits slide up from below the screen
// (a tap finishes the slide at once), then roll slowly to their end; buttons lead to the
// maker's pages. Back hands the map to a new settings panel and brings the map's music back.
class AboutUI : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "about_ui.csb";
    static constexpr float TOUCH_LOCK_SECONDS = 1.0f;
    static constexpr float SLIDE_DELAY = 0.6666667f;
    static constexpr float SLIDE_SECONDS = 4.0f;
    static constexpr float SHORT_SLIDE_SECONDS = 0.2f;
    // Visible heights the roll covers in a second.
    static constexpr float ROLL_SPEED = 0.25f;
    static constexpr float LINK_DELAY = 0.3f;
    static constexpr float BACK_SECONDS = 1.0f;

    // new, init and autorelease; null when init fails.
    static AboutUI* create(SelectLayer* map);
    bool init(SelectLayer* map);

    void addCsbNode();
    void setText();
    void setBTEvents();
    // Touch on or off now; on again 1.0 s later either way. The scroll view follows it.
    void setTouch(bool on);
    void doScrollMove(float seconds);
    void openUrl(const std::string& url);
    void doBack();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    bool isCanTouch() const { return m_isCanTouch; }
    bool isRolling() const { return m_isRolling; }
    engine::ScrollView* getScrollView() const { return m_scrollView; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }

protected:
    AboutUI() = default;

private:
    void onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onRootTouch(engine::Widget::TouchEventType type);
    // Where the non-Chinese layout puts its texts and two link buttons.
    void placeForOtherLanguages();

    bool m_isCanTouch = true;
    bool m_isRolling = false;
    SelectLayer* m_selectLayer = nullptr;
    engine::Node* m_csbNode = nullptr;
    engine::ScrollView* m_scrollView = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
};
