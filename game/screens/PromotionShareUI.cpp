#include "game/screens/PromotionShareUI.h"

bool PromotionShareUI::showUI(engine::Node* /*parent*/, int /*kind*/, int /*zOrder*/)
{
    return false;
}
