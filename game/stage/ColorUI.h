#pragma once

#include "game/ui/BaseLayer.h"

class Stage;

// Placeholder of the colour panel until it is built: it shows nothing and gives the stage back
// when closed.
class ColorUI : public BaseLayer {
public:
    ColorUI() = default;

    bool init(Stage* stage);
    // The stage fades back in, touchable again, and the panel goes.
    void doBack();

    Stage* getStage() const { return m_stage; }

private:
    Stage* m_stage = nullptr;
};
