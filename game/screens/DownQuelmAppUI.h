#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Event;
class Node;
} // namespace engine
class SelectLayer;

// Invites the player to download the maker's hub app for a gift, on every fifth map entry
// while the remote switch allows it. Yes arms the stored flag that the next return to the
// foreground turns into the gift, and opens the download link; either answer gives the map
// back.
class DownQuelmAppUI : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "appdown.csb";
    static constexpr const char* DOWNING_KEY = "KEY_IS_DOWNING_QUELMAPP";
    static constexpr int EVERY_NTH_MAP = 5;
    static constexpr float CLOSE_SECONDS = 1.0f;
    static constexpr float MAP_FADE_SECONDS = 0.5f;

    // False, with nothing added, when the prompt is not due; otherwise adds one to parent at
    // z-order 10000.
    static bool show(engine::Node* parent);

    bool init() override;
    // Built when it enters: the map is the parent it entered under.
    void onEnter() override;
    void addCsbNode();
    void setText();
    void setBTsEvet();
    void doExitLayer();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    SelectLayer* getSelectLayer() const { return m_selectLayer; }
    bool isCanTouch() const { return m_isCanTouch; }

protected:
    DownQuelmAppUI() = default;

private:
    void onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type);

    bool m_isCanTouch = false;
    engine::Node* m_csbNode = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    SelectLayer* m_selectLayer = nullptr;
};
