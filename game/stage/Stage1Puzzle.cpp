/*
 * Runs the jigsaw part of a stage: pieces wait on their slots, the player drags one, and a piece
 * let go near its place is fixed there. doPuzzleTouch puts the picked piece in m_puzzleObj; the
 * move and end handlers work on it and do nothing while it is null. A placed piece loses its
 * puzzle flag, and once no block has the flag m_isPuzzleComplete is set. doPuzzleComplete sets it
 * too, after starting a slide home for every block.
 */
#include "game/stage/Stage1.h"

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Touch.h"
#include "game/resources/GameSound.h"
#include "game/stage/GameUI.h"
#include "game/ui/Retained.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr float kSnapDistance = 20;

} // namespace

void Stage1::initPuzzle()
{
    for (BlockObj* block : m_objs) {
        if (!block->isPuzzle())
            continue;
        if (engine::Node* slot = UIHelper::getChild(m_csbNode, block->getObj().PuzzleName))
            block->setSlotPos(slot->getPosition());
        block->setPosition(block->getSlotPos());
    }
    // A table with no piece left to drag opens straight on the colour moves.
    checkPuzzleComplete();
}

bool Stage1::doPuzzleTouch(engine::Touch* touch)
{
    for (BlockObj* block : m_objs) {
        if (!block->containsTouch(touch) || !block->isPuzzle())
            continue;
        m_puzzleObj = block;
        engine::Sprite* sprite = block->getObj().node;
        // The gap between finger and sprite position, in the parent's space, so the piece does not
        // jump under the finger on the first move.
        m_puzzleOffset = sprite->getParent()->convertTouchToNodeSpace(touch) - sprite->getPosition();
        block->setLocalZ(10);
        return true;
    }
    return false;
}

void Stage1::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!m_puzzleObj)
        return;
    engine::Sprite* sprite = m_puzzleObj->getObj().node;
    sprite->setPosition(sprite->getParent()->convertTouchToNodeSpace(touch) - m_puzzleOffset);
}

void Stage1::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    if (!m_puzzleObj)
        return;
    BlockObj* block = m_puzzleObj;
    engine::Sprite* sprite = block->getObj().node;
    // A piece dropped exactly 20 units from its place still snaps; at 21 it goes back to its slot.
    if (sprite->getPosition().distance(block->getObj().pos) <= kSnapDistance) {
        sprite->setPosition(block->getObj().pos);
        // Cleared before checkPuzzleComplete runs, or the last piece would still count as waiting.
        block->setIsPuzzle(false);
        // The piece alone: restarting its whole region would tint and move same-colour pieces
        // still waiting on their slots.
        block->doObjActions(false);
        checkPuzzleComplete();
    } else {
        sprite->setPosition(block->getSlotPos());
    }
    block->setLocalZ(0);
    m_puzzleObj = nullptr;
}

void Stage1::onTouchCancelled(engine::Touch* touch, engine::Event* event)
{
    // A cancelled drag must also drop the piece, or it would stay raised with m_puzzleObj still
    // set.
    onTouchEnded(touch, event);
}

void Stage1::checkPuzzleComplete()
{
    for (BlockObj* block : m_objs) {
        if (block->isPuzzle())
            return;
    }
    m_isPuzzleComplete = true;
}

void Stage1::doPuzzleComplete()
{
    m_isCanTouch = false;
    GameSound::getInstance()->playEffect("TID_SOUND_GAME_PROP");
    m_gameUI->doPropBTParticle("PuzzleBT", "vnk_puzzle.plist");
    for (BlockObj* block : m_objs) {
        auto held = retainShared(block);
        block->getObj().node->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, block->getObj().pos),
                                                                 engine::CallFunc::create([this, held] {
                                                                     held->doObjActions(false);
                                                                     // Each block has its own callback, so the first one
                                                                     // to finish turns touch back on.
                                                                     m_isCanTouch = true;
                                                                 })));
    }
    m_isPuzzleComplete = true;
}
