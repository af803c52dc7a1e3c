/*
 * Starts a floating gift pack's exit; a null node, no match, another node type or a pack already
 * leaving does nothing.
 */
#include "game/screens/PromotionActionUI.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr float PACK_OUT_ARGUMENT = 0.1f;

} // namespace

void UIHelper::doPromotionUIOut(engine::Node* node)
{
    if (!node)
        return;
    auto* pack = dynamic_cast<PromotionActionUI*>(getChild(node, "PromotionActionUI"));
    if (pack && !pack->isGoingOut())
        pack->uiOut(PACK_OUT_ARGUMENT);
}
