#include "game/stage/Stage.h"

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "game/data/GameConstants.h"
#include "game/stage/TipsMgr.h"
#include "game/ui/UIHelper.h"

engine::LayerColor* Stage::getTipsLayer()
{
    if (auto* veil = dynamic_cast<engine::LayerColor*>(UIHelper::getChild(this, TIPS_LAYER_COLOR_NAME)))
        return veil;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visible.width, visible.height);
    veil->setName(TIPS_LAYER_COLOR_NAME);
    // A stage without blocks keeps its veil on itself.
    engine::Node* parent =
        m_objs.empty() ? static_cast<engine::Node*>(this) : m_objs.front()->getObj().node->getParent();
    parent->addChild(veil, 10);
    // Over the visible screen wherever the picture's panel sits, and however it is scaled.
    const engine::Vec2 origin((engine::Director::DESIGN_WIDTH - visible.width) / 2,
                              (engine::Director::DESIGN_HEIGHT - visible.height) / 2);
    veil->setPosition(parent->convertToNodeSpace(origin));
    veil->setScale(1 / parent->getScaleX());
    return veil;
}

void Stage::refreshTips()
{
    TipsMgr* tips = TipsMgr::getInstance();
    if (!tips->isTiping())
        return;
    const DyeParts parts = tips->getTipsParts();
    BlockObj* hinted = getBlockObj(m_selectedObj ? parts.dyedID : parts.dyerID);
    // With no move left to show (the list ran out or names no block) nothing is veiled and the
    // stage plays on as usual.
    if (hinted) {
        engine::LayerColor* veil = getTipsLayer();
        veil->setOpacity(0);
        veil->runAction(engine::FadeTo::create(0.3f, 150));
        tipsObjDoMove(hinted);
    }
    m_isCanTouch = true;
}

void Stage::tipsObjDoMove(BlockObj* block)
{
    if (!block)
        return;
    setObjZorder(block, 12);
    std::vector<BlockObj*> region;
    setObjSmameAdjasByColor(region, block);
    for (BlockObj* each : region) {
        auto* up = engine::MoveBy::create(0.5f, engine::Vec2(0, 15));
        auto* bob = engine::RepeatForever::create(engine::Sequence::create(up, up->reverse()));
        bob->setTag(BlockObj::TIPS_ACTION_TAG);
        each->getObj().node->runAction(bob);
    }
}

void Stage::setTipsObjZOrder(int z)
{
    const DyeParts parts = TipsMgr::getInstance()->getTipsParts();
    if (BlockObj* dyer = getBlockObj(parts.dyerID))
        setObjZorder(dyer, z);
    if (BlockObj* dyed = getBlockObj(parts.dyedID))
        setObjZorder(dyed, z);
}
