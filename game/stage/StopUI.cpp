#include "game/stage/StopUI.h"

#include "game/stage/Stage.h"

bool StopUI::init(Stage* stage)
{
    if (!engine::Layer::init())
        return false;
    m_stage = stage;
    setName("StopUI");
    return true;
}

void StopUI::doBack()
{
    m_stage->setIsCanTouch(true);
    m_stage->gamesFadeAction(0.3f, false);
    removeFromParent();
}
