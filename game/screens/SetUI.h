#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Event;
}
class SelectLayer;

// Placeholder of the settings panel until it is built: it keeps the map under it, shows a
// title with Back, and closes the way the panel does: map touch on, the map faded back in over
// 0.3 s, the bar's "In", the panel removed.
class SetUI : public BaseLayer {
public:
    SetUI() = default;

    bool init(SelectLayer* map);
    void doBack();

    SelectLayer* getSelectLayer() const { return m_selectLayer; }

private:
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    SelectLayer* m_selectLayer = nullptr;
    bool m_isCanTouch = true;
};
