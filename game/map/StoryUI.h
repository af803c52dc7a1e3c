#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/data/StageCfg.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Event;
}
class SelectLayer;

// Placeholder of the story page until it is built: it keeps the map and the stage row it was
// opened with, shows the stage's title with Enter and Back, and does what the page's two ways
// out do to the map: Enter goes to the stage through the loading screen, Back (or the back
// key) fades the map back in, brings the bar back with "StroyIn" and removes the page.
class StoryUI : public BaseLayer {
public:
    static StoryUI* create(SelectLayer* map, const StageCfg& row);
    bool init(SelectLayer* map, const StageCfg& row);

    void chgToGame();
    void doBack();

    SelectLayer* getSelectLayer() const { return m_selectLayer; }
    const StageCfg& getCfg() const { return m_cfg; }

protected:
    StoryUI() = default;

private:
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    SelectLayer* m_selectLayer = nullptr;
    StageCfg m_cfg;
    bool m_isCanTouch = true;
};
