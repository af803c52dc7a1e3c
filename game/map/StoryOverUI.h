#pragma once

#include "game/ui/BaseLayer.h"

class Stage;

// Placeholder of the end-of-story screen until it is built: it remembers the won stage and
// leaves it for the map when tapped through doClose.
class StoryOverUI : public BaseLayer {
public:
    StoryOverUI() = default;

    bool init(Stage* stage);
    // The way out of the ending: the stage's change to the map.
    void doClose();
    Stage* getStage() const { return m_stage; }

private:
    Stage* m_stage = nullptr;
};
