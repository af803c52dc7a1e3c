/*
 * Shows the promoted picture through the shape of a mask sprite, by placing it in a clipping node
 * whose stencil copies the mask's frame.
 */
#include "game/stage/PromotionIcon.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "game/services/QuelmAdsMgr.h"

#include <algorithm>

namespace {

constexpr float ALPHA_THRESHOLD = 0.1f;

} // namespace

engine::Sprite* PromotionIcon::addBeside(engine::Sprite* mask)
{
    engine::Node* parent = mask ? mask->getParent() : nullptr;
    if (!parent)
        return nullptr;
    engine::Sprite* icon = engine::Sprite::create(QuelmAdsMgr::getInstance()->getIconFile());
    if (!icon)
        return nullptr;
    icon->setName("iconSprite");
    const engine::Size iconSize = icon->getContentSize();
    const float side = std::min(iconSize.width, iconSize.height);
    // The shorter side is fitted to the mask's width: a 200 by 100 icon on a mask 50 wide gets
    // scale 0.5 and measures 100 by 50. A zero side is skipped to avoid dividing by it.
    if (side > 0)
        icon->setScale(mask->getContentSize().width / side);

    engine::ClippingNode* clip = engine::ClippingNode::create();
    clip->setContentSize(mask->getContentSize());
    parent->addChild(clip);
    const engine::Vec2 at = clip->convertToNodeSpace(parent->convertToWorldSpace(mask->getPosition()));
    icon->setPosition(at);
    clip->addChild(icon);
    clip->setInverted(false);
    engine::Sprite* stencil = engine::Sprite::createWithSpriteFrame(mask->getSpriteFrame());
    if (stencil) {
        stencil->setPosition(at);
        clip->setStencil(stencil);
    }
    clip->setAlphaThreshold(ALPHA_THRESHOLD);
    return icon;
}
