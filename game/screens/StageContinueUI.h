#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

#include <string>

namespace engine {
class ActionTimeline;
class Event;
} // namespace engine
class SelectLayer;

// The pop-up over the map after the last stage the story has so far: the store's page to rate
// the game, the maker's other games and its page for opinions, and Back, which gives the map
// back (touch on before the fade in, then the bar's "In").
class StageContinueUI : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "continue_ui.csb";
    static constexpr float LINK_DELAY = 0.3f;
    static constexpr float LINK_LOCK_SECONDS = 1.0f;
    static constexpr float CLOSE_SECONDS = 1.0f;

    StageContinueUI() = default;

    bool init(SelectLayer* map);
    void addCsbNode();
    void setText();
    void setBTEvents();
    void doBack();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    SelectLayer* getSelectLayer() const { return m_selectLayer; }
    bool isCanTouch() const { return m_isCanTouch; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }

private:
    void onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type);

    bool m_isCanTouch = true;
    SelectLayer* m_selectLayer = nullptr;
    engine::Node* m_csbNode = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
};
