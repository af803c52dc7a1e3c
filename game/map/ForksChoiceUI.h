#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/data/StageCfg.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Event;
}
class SelectLayer;

// Placeholder of the fork choice until it is built: it keeps the map and the fork's row, offers
// the fork's first two branches and Back, and closes the way the page does: an unlocked branch
// opens its story page over the map; Back (or the back key) and a locked branch give the map
// back ("StroyIn" on the bar), the locked branch then unlocked and revealed by the map.
class ForksChoiceUI : public BaseLayer {
public:
    static ForksChoiceUI* create(SelectLayer* map, const StageCfg& fork);
    bool init(SelectLayer* map, const StageCfg& fork);

    // 0 back, 1 an unlocked branch, 2 a locked branch.
    void doBack(int kind);
    // The branch button at position n (1 or 2): nothing when the fork has no such branch.
    void chooseBranch(int n);

    SelectLayer* getSelectLayer() const { return m_selectLayer; }
    const StageCfg& getCfg() const { return m_cfg; }
    int getChosen() const { return m_chosen; }

protected:
    ForksChoiceUI() = default;

private:
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    SelectLayer* m_selectLayer = nullptr;
    StageCfg m_cfg;
    int m_chosen = 1;
    bool m_isCanTouch = true;
};
