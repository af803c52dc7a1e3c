/*
 * Runs a short tutorial on a stage as a sequence of steps held in m_step. touchBegan decides by
 * the step what a tap means, and enterStep later shows what belongs to the step that is current by
 * then. Taps on the two blocks are left to doGuidedTap.
 */
#include "game/guide/BasicRuleGuide.h"

#include "engine/ui/Text.h"
#include "game/resources/TextMgr.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"

BasicRuleGuide::BasicRuleGuide(const char* className, std::string firstBlock, std::string secondBlock)
    : StageGuide(className), m_firstBlock(std::move(firstBlock)), m_secondBlock(std::move(secondBlock))
{
}

bool BasicRuleGuide::init(Stage1* stage)
{
    if (!StageGuide::init(stage))
        return false;
    m_step = 0;
    return true;
}

void BasicRuleGuide::doStratGuide()
{
    StageGuide::doStratGuide();
    // Null when the stage has no such node or it is not a text.
    m_curText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_stage, "StartText"));
    setText(TextMgr::VALUE("GUIDE_TEXT_BASICRULE47_1"));
}

void BasicRuleGuide::touchBegan(engine::Touch* touch)
{
    switch (m_step) {
    case 0:
        // enterStep turns touches on again once the first block is being pointed out. The step
        // advances before scheduling because enterStep acts on the new value.
        m_isTouchEnabled = false;
        m_step = 1;
        doNextGuide(0.5f);
        break;
    case 1:
        doGuidedTap(touch, false, 0.5f);
        break;
    case 2:
        doGuidedTap(touch, true, 1.0f);
        break;
    case 3:
        removeGuide();
        break;
    default:
        break;
    }
}

void BasicRuleGuide::doNextGuide(float delay)
{
    runAfter(delay, [this] { enterStep(); });
}

void BasicRuleGuide::enterStep()
{
    // Reads m_step when the delay is over, not when the call was scheduled.
    switch (m_step) {
    case 1:
        setTextVisible(false);
        ObjMove(m_firstBlock);
        m_isTouchEnabled = true;
        break;
    case 2:
        ObjMove(m_secondBlock);
        m_isTouchEnabled = true;
        break;
    case 3:
        setText(TextMgr::VALUE("GUIDE_TEXT_BASICRULE47_2"));
        break;
    default:
        break;
    }
}

void BasicRuleGuide::noticeGuide(engine::Ref* /*object*/) {}
