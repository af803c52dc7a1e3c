#include "game/screens/PromotionActionUI.h"

void PromotionActionUI::showPromotionActionUI(engine::Node* /*parent*/, int /*zOrder*/, int /*kind*/)
{
}
