#include "game/map/StoryOverUI.h"

#include "game/stage/Stage.h"

bool StoryOverUI::init(Stage* stage)
{
    if (!engine::Layer::init())
        return false;
    m_stage = stage;
    setName("StoryOverUI");
    return true;
}

void StoryOverUI::doClose()
{
    m_stage->chgToSelect();
}
