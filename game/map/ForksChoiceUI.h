#pragma once

#include "engine/scene/EventKeyboard.h"
#include "engine/ui/Widget.h"
#include "game/data/StageCfg.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Event;
class Node;
class Ref;
} // namespace engine
class SelectLayer;

// The page over the map at a won fork: its first two branches, the hearts and Back. A branch
// already open leads to its story page; a locked one is unlocked for free and revealed on the
// map. An open branch's button is drawn faded.
class ForksChoiceUI : public BaseLayer {
public:
    static constexpr uint8_t OPEN_BRANCH_OPACITY = 127;
    static constexpr int BRANCH_BUTTONS = 2;
    static constexpr float EXIT_SECONDS = 1.0f;
    static constexpr float MAP_FADE_SECONDS = 0.5f;

    static ForksChoiceUI* create(SelectLayer* map, const StageCfg& fork);

    bool init(SelectLayer* map, const StageCfg& fork);

    void addcsbNode();
    void setBTsOpacity();
    void setText();
    void setBTsEvent();
    void initHPNode();
    void refreshHp(float dt);

    // 0 back, 1 an open branch (its story page), 2 a locked branch (unlocked and revealed).
    void doBack(int kind);
    // The fork's next stage at index (from 0); 0 when there is none.
    int getNextSid(int index) const;

    SelectLayer* getSelectLayer() const { return m_selectLayer; }
    const StageCfg& getCfg() const { return m_cfg; }
    int getChosen() const { return m_chosen; }
    bool isCanTouch() const { return m_isCanTouch; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }

protected:
    ForksChoiceUI() = default;

private:
    void onButton(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    bool m_isCanTouch = true;
    SelectLayer* m_selectLayer = nullptr;
    StageCfg m_cfg;
    int m_chosen = 1;
    engine::Node* m_root = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
};
