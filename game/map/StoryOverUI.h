#pragma once

#include "game/data/StageCfg.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine
class Stage;

// The end of a story: over the won ending, the ending music and the ending's text rising slowly
// through its window. From 2 s on, a tap outside the text leaves for the map.
class StoryOverUI : public BaseLayer {
public:
    static constexpr float TAP_AFTER = 2.0f;
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float FONT_SIZE_CHINESE = 32;
    static constexpr float FONT_SIZE = 24;
    static constexpr float TEXT_WIDTH = 0.8f;
    static constexpr float LINE_FACTOR = 2.5f;
    static constexpr float WINDOW_Y = 0.6f;
    static constexpr int VISIBLE_LINES = 9;
    static constexpr int TEXT_Z = 10000;

    StoryOverUI() = default;
    ~StoryOverUI() override;

    bool init(Stage* stage);
    void onExit() override;

    void addCsbNode();
    void addScrollText(const StageCfg& row);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    Stage* getStage() const { return m_stage; }
    bool isTapAllowed() const { return m_isTapAllowed; }

private:
    Stage* m_stage = nullptr;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    bool m_isTapAllowed = false;
};
