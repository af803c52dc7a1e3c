#pragma once

#include "game/ui/BaseLayer.h"

class Stage;

// Placeholder of the fail screen until it is built: it remembers the lost stage and shows
// nothing; the stage stays over under it.
class FailUI : public BaseLayer {
public:
    FailUI() = default;

    bool init(Stage* stage);
    Stage* getStage() const { return m_stage; }

private:
    Stage* m_stage = nullptr;
};
