#include "game/stage/ColorUI.h"

#include "game/stage/Stage.h"

bool ColorUI::init(Stage* stage)
{
    if (!engine::Layer::init())
        return false;
    m_stage = stage;
    setName("ColorUI");
    return true;
}

void ColorUI::doBack()
{
    m_stage->gamesFadeAction(0.2f, false);
    m_stage->setIsCanTouch(true);
    removeFromParent();
}
