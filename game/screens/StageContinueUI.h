#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class Event;
}
class SelectLayer;

// Placeholder of the to-be-continued pop-up until it is built: it keeps the map that opened it,
// shows "CONTINUE_TEXT" with Back, and closes the way the pop-up does: map touch on, the map
// faded back in over 0.3 s, the bar's "In", the pop-up removed.
class StageContinueUI : public BaseLayer {
public:
    StageContinueUI() = default;

    bool init(SelectLayer* map);
    void doBack();

    SelectLayer* getSelectLayer() const { return m_selectLayer; }

private:
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    SelectLayer* m_selectLayer = nullptr;
    bool m_isCanTouch = true;
};
