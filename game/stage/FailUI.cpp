#include "game/stage/FailUI.h"

bool FailUI::init(Stage* stage)
{
    if (!engine::Layer::init())
        return false;
    m_stage = stage;
    setName("FailUI");
    return true;
}
