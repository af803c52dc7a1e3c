/*
 * Carries out the moves on the blocks: lifting and lowering, dyeing with an animated reveal, and
 * counting steps. The unit of work is a region, the blocks of one colour that are linked by
 * adjacency, gathered by growRegion from the current colours; a region must therefore be collected
 * before a dye changes them. doObjMove locks touch while blocks travel, and a lowered region ends
 * in checkGameOver. dyeObj shows coloured copies first and leaves the real change to dyeBlocks,
 * except under m_isAlgorithm, where the blocks change immediately.
 */
#include "game/stage/Stage.h"

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Layout.h"
#include "game/resources/GameSound.h"
#include "game/resources/SoundMgr.h"
#include "game/stage/GameColorMgr.h"
#include "game/stage/GameUI.h"
#include "game/ui/Retained.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

bool contains(const std::vector<BlockObj*>& list, const BlockObj* block)
{
    return std::find(list.begin(), list.end(), block) != list.end();
}

// The reveal grows over 30 steps of 0.01 s; step 30 ends it.
constexpr int kRevealSteps = 30;
constexpr float kRevealStepSeconds = 0.01f;
constexpr float kDyeDelay = 0.28f;
constexpr float kMoveSettle = 0.35f;

} // namespace

void Stage::setObjSmameAdjasByColor(std::vector<BlockObj*>& region, BlockObj* block)
{
    // The set starts with what the list already holds, so a call for another block extends the
    // list without duplicates.
    std::unordered_set<const BlockObj*> members(region.begin(), region.end());
    growRegion(region, members, block);
}

void Stage::growRegion(std::vector<BlockObj*>& region, std::unordered_set<const BlockObj*>& members, BlockObj* block)
{
    // The block joins the set before its neighbours are visited. Two blocks that list each other
    // would otherwise recurse without end.
    if (members.insert(block).second)
        region.push_back(block);
    for (const std::string& id : block->getObj().adjacents) {
        BlockObj* next = getBlockObj(id);
        // An id that names no block of the table has nothing to join.
        if (next && next->getObj().ColorID == block->getObj().ColorID && !members.count(next))
            growRegion(region, members, next);
    }
}

bool Stage::isTouchSelectObj(BlockObj* block)
{
    // The null test must come first, because isTouchObj walks the region of the selected block.
    return m_selectedObj && isTouchObj(block, m_selectedObj);
}

// A touch on one block counts for the whole region: the result is true when block belongs to the
// same connected colour area as other.
bool Stage::isTouchObj(BlockObj* block, BlockObj* other)
{
    std::vector<BlockObj*> region;
    setObjSmameAdjasByColor(region, other);
    return contains(region, block);
}

void Stage::setObjZorder(BlockObj* block, int z)
{
    std::vector<BlockObj*> region;
    setObjSmameAdjasByColor(region, block);
    for (BlockObj* each : region)
        each->setLocalZ(z);
}

void Stage::refreshObjAction(BlockObj* block)
{
    std::vector<BlockObj*> region;
    setObjSmameAdjasByColor(region, block);
    for (BlockObj* each : region)
        each->doObjActions(false);
}

void Stage::refreshObjsAction(std::vector<BlockObj*>& list)
{
    for (BlockObj* each : list)
        each->doObjActions(false);
}

void Stage::setObjsColorID(std::vector<BlockObj*>& list, const std::string& colour)
{
    for (BlockObj* each : list)
        each->getObj().ColorID = colour;
}

// Returns true when the touch was used up by lifting a first region or lowering the lifted one.
// False means that a block outside the lifted region was touched; the selection is then kept for
// the caller to act on.
bool Stage::doTouchBlock(BlockObj* block)
{
    if (!m_selectedObj) {
        m_selectedObj = block;
        doObjMove(block, true);
        return true;
    }
    if (isTouchSelectObj(block)) {
        m_selectedObj = nullptr;
        doObjMove(block, false);
        // An id of -1 means there is no effect to stop; otherwise the previous sound is cut before
        // the next one replaces its id.
        if (m_soundID != -1)
            SoundMgr::getInstance()->stopEffect(m_soundID, "");
        m_soundID = GameSound::getInstance()->playEffect("TID_SOUND_BLOCK_DOWN");
        return true;
    }
    return false;
}

// Needs a selected block. A target of the same colour is refused: the lifted region is lowered and
// the selection dropped.
bool Stage::isTouchValid(BlockObj* block)
{
    if (block->getObj().ColorID != m_selectedObj->getObj().ColorID)
        return true;
    GameSound::getInstance()->playEffect("TID_SOUND_BLOCK_INVALID");
    // The region is lowered before the pointer is cleared, since doObjMove needs the block to find
    // it.
    doObjMove(m_selectedObj, false);
    m_selectedObj = nullptr;
    return false;
}

bool Stage::subStep()
{
    // A move made while the dye prop is armed costs no step, which the false result reports.
    if (isPropDyeArmed())
        return false;
    --m_steps;
    m_gameUI->refreshStepText(true, false);
    return true;
}

void Stage::dyeAfter(BlockObj* /*block*/)
{
    // The raw flag lasts for one dye only, so code that dyes several blocks must copy it before
    // the first call here.
    m_isRawDye = false;
}

void Stage::doObjMove(BlockObj* block, bool up)
{
    std::vector<BlockObj*> region;
    setObjSmameAdjasByColor(region, block);
    for (BlockObj* each : region) {
        if (up)
            each->stopActions(true);
        each->move(up, !m_isGuiding);
    }
    // Touch stays locked for the 0.35 s of the move. After a lift it returns directly; after a
    // lowering checkGameOver decides, so a finished stage does not accept another touch from here.
    m_isCanTouch = false;
    runAction(engine::Sequence::create(engine::DelayTime::create(kMoveSettle), engine::CallFunc::create([this, up] {
                                           if (up)
                                               m_isCanTouch = true;
                                           else
                                               checkGameOver();
                                       })));
}

void Stage::dyeObj(std::vector<BlockObj*>& region, const std::string& colour)
{
    if (m_isAlgorithm) {
        // Copied because dyeAfter clears the flag after the first block; without the copy, a raw
        // dye of three blocks would treat the last two as ordinary ones.
        const bool raw = m_isRawDye;
        for (BlockObj* block : region) {
            block->doDye(colour, raw);
            dyeAfter(block);
        }
        return;
    }
    getTipsLayer()->setOpacity(0);
    m_soundID = GameSound::getInstance()->playEffect("TID_SOUND_COLOR_DYE");
    engine::Node* inner = createDyeClipPanel(region);
    const float side = inner->getContentSize().width;
    const bool raw = isPropDyeArmed() || m_isRawDye;
    GameColorMgr* colors = GameColorMgr::getInstance();
    std::vector<std::shared_ptr<BlockObj>> blocks;
    // Each block with the copy the reveal finds by its ID (the first of that name).
    std::unordered_map<std::string, engine::Node*> copiesByID;
    for (BlockObj* block : region) {
        block->stopActions(false);
        // A raw dye uses the colour as given, while an ordinary one asks for the result block by
        // block. This is done now, while the blocks still have their old colours.
        const std::string dyed = raw ? colour : colors->getDyeColor(colour, block);
        engine::Sprite* copy = engine::Sprite::createWithSpriteFrame(block->getObj().node->getSpriteFrame());
        // An empty sprite stands in when no copy can be made from the frame, so the calls below
        // and the map always have a node.
        if (!copy)
            copy = engine::Sprite::create();
        copy->setColor(colors->getRGB(dyed));
        // Cancels the inner panel's 45 degree turn, so the copy stands upright over its block.
        copy->setRotation(-45);
        copy->setName(block->getObj().ID);
        inner->addChild(copy);
        copiesByID.emplace(block->getObj().ID, copy);
        blocks.push_back(retainShared(block));
    }
    // Shared by the reveal's 31 steps.
    auto covers = std::make_shared<std::vector<std::pair<std::shared_ptr<BlockObj>, engine::Node*>>>();
    for (const auto& block : blocks)
        covers->emplace_back(block, copiesByID.at(block->getObj().ID));
    // The blocks change colour at 0.28 s and the panel goes at 0.30 s. By then the copies are
    // revealed to 29 of 30 parts, so the real change happens beneath them.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kDyeDelay),
        engine::CallFunc::create([this, blocks, colour, raw] { dyeBlocks(blocks, colour, raw); })));
    // The copies are the inner panel's children: they live as long as it does.
    auto outer = retainShared(inner->getParent());
    auto heldInner = retainShared(inner);
    // The steps are separate sequences started together, each with its own delay from 0 to 0.30 s,
    // not a chain.
    for (int i = 0; i <= kRevealSteps; ++i) {
        runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(i) * kRevealStepSeconds),
                                           engine::CallFunc::create([outer, heldInner, covers, side, i] {
                                               if (i == kRevealSteps) {
                                                   outer->removeFromParent();
                                                   return;
                                               }
                                               // With a side of 300 the first step shows 10 units
                                               // and step 29 the full 300, so the last step only
                                               // has to remove the panel.
                                               const float s = side / kRevealSteps * static_cast<float>(i + 1);
                                               outer->setContentSize(engine::Size(s, s));
                                               heldInner->setContentSize(engine::Size(s, s));
                                               heldInner->setPosition(engine::Vec2(s / 2, s / 2));
                                               // Resizing the inner panel moves its local origin,
                                               // so each copy is placed again through world
                                               // coordinates. Without this the copies would drift
                                               // off their blocks as the opening grows.
                                               for (const auto& [block, copy] : *covers) {
                                                   engine::Sprite* sprite = block->getObj().node;
                                                   const engine::Vec2 world =
                                                       sprite->getParent()->convertToWorldSpace(sprite->getPosition());
                                                   copy->setPosition(heldInner->convertToNodeSpace(world));
                                               }
                                           })));
    }
}

void Stage::dyeBlocks(const std::vector<std::shared_ptr<BlockObj>>& blocks, const std::string& colour, bool raw)
{
    // A dyed block's dyeAfter spreads exchange marks through its new region and clears the raw
    // flag. With no mark on the stage there is nothing to spread: the last block alone takes it,
    // so that the region is walked once, not once a block.
    const bool marked =
        std::any_of(m_objs.begin(), m_objs.end(), [](const BlockObj* block) { return block->getObj().IsExchg; });
    for (const auto& block : blocks) {
        block->doDye(colour, raw);
        if (marked || block == blocks.back())
            dyeAfter(block.get());
    }
    // Each block's idle animations restart with its region's; one walk from all the dyed blocks
    // reaches every block that those regions hold, and each restarts once.
    std::vector<BlockObj*> joined;
    std::unordered_set<const BlockObj*> members;
    for (const auto& block : blocks) {
        if (!members.count(block.get()))
            growRegion(joined, members, block.get());
    }
    for (BlockObj* block : joined)
        block->doObjActions(false);
}

void Stage::dyeObj(BlockObj* block, const std::string& colour)
{
    std::vector<BlockObj*> region;
    setObjSmameAdjasByColor(region, block);
    dyeObj(region, colour);
}

void Stage::dyeObj(BlockObj* block, BlockObj* dyer)
{
    dyeObj(block, dyer->getObj().ColorID);
}

// Builds two nested clipping panels over the region and returns the inner one; the caller reaches
// the outer one as its parent. The region must not be empty.
engine::Node* Stage::createDyeClipPanel(std::vector<BlockObj*> region)
{
    // 0 stands for an extreme not found yet.
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    BlockObj* minXBlock = region.front();
    BlockObj* maxXBlock = region.front();
    BlockObj* minYBlock = region.front();
    BlockObj* maxYBlock = region.front();
    const auto unset = [](float extreme) { return std::fabs(extreme) < 0.1f; };
    for (BlockObj* block : region) {
        const engine::Vec2 p = block->getObj().node->getPosition();
        if (p.x < minX || unset(minX)) {
            minX = p.x;
            minXBlock = block;
        }
        if (p.x > maxX || unset(maxX)) {
            maxX = p.x;
            maxXBlock = block;
        }
        if (p.y < minY || unset(minY)) {
            minY = p.y;
            minYBlock = block;
        }
        if (p.y > maxY || unset(maxY)) {
            maxY = p.y;
            maxYBlock = block;
        }
    }
    const auto width = [](BlockObj* b) { return b->getObj().node->getContentSize().width; };
    const auto height = [](BlockObj* b) { return b->getObj().node->getContentSize().height; };
    // Positions are taken as block centres, so half of each end block is added. Centres at 100 and
    // 300 with widths 40 and 60 give 200 + 50 = 250.
    const float w = (maxX - minX) + (width(minXBlock) + width(maxXBlock)) / 2;
    const float h = (maxY - minY) + (height(minYBlock) + height(maxYBlock)) / 2;
    // A square turned by 45 degrees needs a side of (w + h) / √2 to cover a w by h box, and the
    // diagonal is never less. For 300 by 400 it is 500 against about 495.
    const float side = std::sqrt(w * w + h * h);

    engine::Layout* outer = engine::Layout::create();
    outer->setClippingEnabled(true);
    outer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    outer->setPosition(engine::Vec2(minX + (maxX - minX) / 2, minY + (maxY - minY) / 2));
    // Starts with no area, so nothing shows until the first reveal step sizes it.
    outer->setContentSize(engine::Size::ZERO);
    // Sharing the blocks' parent lets the position computed from their coordinates be used
    // unchanged.
    region.front()->getObj().node->getParent()->addChild(outer, OVERLAY_Z);

    engine::Layout* inner = engine::Layout::create();
    inner->setClippingEnabled(true);
    inner->setRotation(45);
    inner->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    inner->setContentSize(engine::Size(side, side));
    outer->addChild(inner);
    return inner;
}

void Stage::doAddStepPorp()
{
    m_steps += 3;
    GameSound::getInstance()->playEffect("TID_SOUND_GAME_PROP");
    m_gameUI->doPropBTParticle("FillBT", "vnk_fill1.plist");
    m_gameUI->refreshStepText(true, true);
}
