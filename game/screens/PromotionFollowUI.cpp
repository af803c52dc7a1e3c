#include "game/screens/PromotionFollowUI.h"

namespace {

std::vector<PromotionFollowUI::Request>& requests()
{
    static std::vector<PromotionFollowUI::Request> list;
    return list;
}

} // namespace

bool PromotionFollowUI::showUI(engine::Node* parent, int zOrder)
{
    requests().push_back({parent, zOrder});
    return false;
}

const std::vector<PromotionFollowUI::Request>& PromotionFollowUI::getRequests()
{
    return requests();
}
