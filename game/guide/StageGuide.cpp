#include "game/guide/StageGuide.h"

bool StageGuide::m_isCanshowGuide = true;

bool StageGuide::init(Stage1* stage)
{
    if (!engine::Layer::init())
        return false;
    m_stage = stage;
    setName(m_className);
    return true;
}
