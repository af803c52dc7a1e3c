#pragma once

#include "game/ui/BaseLayer.h"

class Stage;

// Placeholder of the pause screen until it is built: it remembers the paused stage, shows
// nothing, and gives the stage back when closed.
class StopUI : public BaseLayer {
public:
    StopUI() = default;

    bool init(Stage* stage);
    // The stage touchable again and faded back in (its display plays "In"); the screen goes.
    void doBack();

    Stage* getStage() const { return m_stage; }

private:
    Stage* m_stage = nullptr;
};
