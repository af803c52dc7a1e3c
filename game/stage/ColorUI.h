#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Event;
} // namespace engine
class Stage;

// The colour panel over a stage: the layout "color_ui.csb" until its back button or the back
// key closes it and gives the stage back.
class ColorUI : public BaseLayer {
public:
    static constexpr float EXIT_SECONDS = 1.0f;
    static constexpr float STAGE_FADE_IN = 0.2f;

    ColorUI() = default;

    bool init(Stage* stage);
    void addCsbNode();
    // "Out", then 1 s later the stage faded back in, its display's "In", its touch on, and
    // the panel gone.
    void doBack();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    Stage* getStage() const { return m_stage; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    bool isCanTouch() const { return m_isCanTouch; }

private:
    void onBackTouch(engine::Ref* sender, engine::Widget::TouchEventType type);

    engine::ActionTimeline* m_timeline = nullptr;
    Stage* m_stage = nullptr;
    bool m_isCanTouch = true;
};
