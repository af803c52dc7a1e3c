/*
 * Teaches a drag through five steps kept in m_step. Touches complete steps 1 to 3, each followed
 * by a delayed enterStep; step 4 hands control to touchMove and touchEnd, and a touch at step 5
 * removes the guide. doPuzzleAction supplies both m_guideObj, which the drag moves, and the ghost,
 * which is taken away as soon as dragging starts and comes back after a missed drop.
 */
#include "game/guide/S22GuideUI.h"

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/resources/TextMgr.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"

namespace {

// One round of the ghost lasts 1.5 + 0.6 = 2.1 seconds: the trip with its fade-in, then the rest
// at home.
constexpr float GHOST_TRIP_SECONDS = 1.5f;
constexpr float GHOST_REST_SECONDS = 0.6f;

} // namespace

bool S22GuideUI::init(Stage1* stage)
{
    if (!StageGuide::init(stage))
        return false;
    m_isDragging = false;
    return true;
}

void S22GuideUI::doStratGuide()
{
    m_step = 1;
    StageGuide::doStratGuide();
    m_curText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_stage, "PuzzlegameText1"));
    setText(TextMgr::VALUE("GUIDE_TEXT_PUZZLEGAME1"));
}

void S22GuideUI::touchBegan(engine::Touch* touch)
{
    switch (m_step) {
    case 1:
        m_isTouchEnabled = false;
        m_step = 2;
        doNextGuide(0.3f);
        break;
    case 2:
        if (!m_guideObj)
            return;
        m_guideObj->setLocalZ(0);
        m_isTouchEnabled = false;
        m_step = 3;
        stopObj(false);
        doNextGuide(0.3f);
        break;
    case 3:
        m_step = 4;
        m_isTouchEnabled = false;
        doNextGuide(0.3f);
        break;
    case 5:
        runAfter(0.3f, [this] {
            setTextVisible(false);
            setPanelVisible(false);
            removeGuide();
        });
        break;
    default:
        break;
    }
    // Worked out for each touch that reaches this point, whatever the step; touchMove and touchEnd
    // use it only at step 4.
    BlockObj* piece = m_stage->getBlockObj(PIECE_ID);
    m_isDragging = piece && piece->containsTouch(touch);
}

void S22GuideUI::touchMove(engine::Touch* touch)
{
    if (m_step != 4 || !m_isDragging)
        return;
    removeGhost();
    // The piece keeps its distance to the finger. With the slot at (100, 100) and a touch begun at
    // (110, 105), the offset is (10, 5), so a finger at (150, 105) puts the piece at (140, 100).
    // m_touchPoint is set when the touch begins, so later moves give the same offset.
    m_grabOffset = m_touchPoint - m_guideObj->getSlotPos();
    m_guideObj->getObj().node->setPosition(convertTouchToNodeSpace(touch) - m_grabOffset);
}

void S22GuideUI::touchEnd(engine::Touch* /*touch*/)
{
    if (m_step != 4 || !m_isDragging)
        return;
    removeGhost();
    BlockObj* piece = m_guideObj;
    const engine::Vec2 home = piece->getObj().pos;
    // The limit itself counts as a hit. With home at (200, 300), a drop at (218, 324) is exactly
    // 30 away and snaps; (219, 324) is about 30.6 away and goes back.
    if (piece->getObj().node->getPosition().distance(home) <= SNAP_DISTANCE) {
        piece->setPosition(home);
        piece->setIsPuzzle(false);
        m_stage->checkPuzzleComplete();
        // The piece alone, as the stage's own drop does: restarting its whole region would tint
        // and move same-colour pieces still waiting on their slots.
        piece->doObjActions(false);
        m_isTouchEnabled = false;
        m_step = 5;
        doNextGuide(0.3f);
    } else {
        // The piece must be back on its slot before doPuzzleAction, which starts the new ghost at
        // the piece's present position.
        piece->setPosition(piece->getSlotPos());
        doPuzzleAction(PIECE_ID);
    }
    m_isDragging = false;
}

void S22GuideUI::doNextGuide(float delay)
{
    runAfter(delay, [this] { enterStep(); });
}

void S22GuideUI::enterStep()
{
    switch (m_step) {
    case 2:
        m_guideObj = m_stage->getBlockObj("C_1_4");
        if (m_guideObj)
            m_guideObj->setLocalZ(10);
        doNextText(TextMgr::VALUE("GUIDE_TEXT_PUZZLEGAME2"), "PuzzlegameText2", false);
        break;
    case 3:
        doPuzzleAction(PIECE_ID);
        doNextText(TextMgr::VALUE("GUIDE_TEXT_PUZZLEGAME3"), "PuzzlegameText3", false);
        break;
    case 4:
        doNextText(TextMgr::VALUE("GUIDE_TEXT_PUZZLEGAME4"), "PuzzlegameText3", false);
        break;
    case 5:
        doNextText(TextMgr::VALUE("GUIDE_TEXT_PUZZLEGAME5"), "PuzzlegameText5", false);
        break;
    default:
        break;
    }
}

void S22GuideUI::doPuzzleAction(const std::string& blockId)
{
    m_guideObj = m_stage->getBlockObj(blockId);
    // Comes before the null check, so an unknown blockId leaves no old ghost behind and a repeated
    // call never shows two.
    removeGhost();
    if (!m_guideObj)
        return;
    m_guideObj->setLocalZ(10);
    engine::Sprite* piece = m_guideObj->getObj().node;
    m_ghost = engine::Sprite::createWithSpriteFrame(piece->getSpriteFrame());
    if (!m_ghost)
        m_ghost = engine::Sprite::create();
    m_ghost->setColor(piece->getColor());
    m_ghost->setRotation(piece->getRotation());
    m_ghost->setOpacity(0);
    m_ghost->setPosition(piece->getPosition());
    // Sharing the piece's parent lets the ghost use the same coordinates for slot and home. It is
    // drawn one level below the piece.
    piece->getParent()->addChild(m_ghost, piece->getLocalZOrder() - 1);
    const engine::Vec2 slot = m_guideObj->getSlotPos();
    engine::Sprite* ghost = m_ghost;
    // Each round ends by placing the ghost on the slot at opacity 0, so the jump back is unseen
    // and the next fade-in starts from nothing. The callback holds the sprite that runs it, so it
    // does not depend on m_ghost, which removeGhost clears.
    m_ghost->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(GHOST_TRIP_SECONDS, m_guideObj->getObj().pos),
                              engine::FadeIn::create(GHOST_TRIP_SECONDS)),
        engine::DelayTime::create(GHOST_REST_SECONDS), engine::Place::create(slot),
        engine::CallFunc::create([ghost] { ghost->setOpacity(0); }))));
}

void S22GuideUI::removeGhost()
{
    if (!m_ghost)
        return;
    m_ghost->removeFromParent();
    m_ghost = nullptr;
}

void S22GuideUI::noticeGuide(engine::Ref* /*object*/) {}
