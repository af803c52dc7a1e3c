/*
 * Takes one touch to leave the opening text, then lets notifications drive the rest. enterStep
 * puts up one overlay that serves two notifications: the first changes its text and its touch
 * rules, the second gives the reward and brings up another overlay. The third notification removes
 * the guide.
 */
#include "game/guide/S23GuideUI.h"

#include "engine/ui/Text.h"
#include "game/guide/GuideUI.h"
#include "game/resources/TextMgr.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"

bool S23GuideUI::init(Stage1* stage)
{
    if (!StageGuide::init(stage))
        return false;
    // Runs after StageGuide::init, and so after doStratGuide; moving these resets must not wipe
    // out a later step.
    m_guideUI = nullptr;
    m_step = 0;
    return true;
}

void S23GuideUI::doStratGuide()
{
    StageGuide::doStratGuide();
    m_curText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_stage, "StageGuideText"));
    setText(TextMgr::VALUE("GUIDE_TEXT_FILL1"));
}

void S23GuideUI::touchBegan(engine::Touch* /*touch*/)
{
    // Past step 0 the script moves on through noticeGuide, so touches on the guide itself no
    // longer count.
    if (m_step != 0)
        return;
    m_isTouchEnabled = false;
    m_step = 1;
    doNextGuide(0.5f);
}

void S23GuideUI::doNextGuide(float delay)
{
    runAfter(delay, [this] { enterStep(); });
}

void S23GuideUI::enterStep()
{
    if (m_step != 1)
        return;
    setTextVisible(false);
    setPanelVisible(false);
    m_guideUI = GuideUI::create("guide_propfill.csb", TextMgr::VALUE("GUIDE_TEXT_FILL2"), false, false);
    if (m_guideUI)
        m_stage->addChild(m_guideUI, OVERLAY_Z);
    m_isTouchEnabled = true;
}

void S23GuideUI::noticeGuide(engine::Ref* /*object*/)
{
    switch (m_step) {
    case 1:
        m_step = 2;
        // The overlay is altered in place instead of being replaced. m_guideUI is not used after
        // this step, because the overlay may close on the next touch.
        m_guideUI->chgTextMgr(TextMgr::VALUE("GUIDE_TEXT_FILL3"));
        m_guideUI->m_isInHoleOnly = true;
        m_guideUI->m_isCloseOnTouch = true;
        break;
    case 2:
        m_stage->doAddStepPorp();
        if (GuideUI* last = GuideUI::create("guide_step.csb", TextMgr::VALUE("GUIDE_TEXT_FILL4"), false, true))
            m_stage->addChild(last, OVERLAY_Z);
        m_step = 3;
        break;
    case 3:
        removeGuide();
        break;
    default:
        break;
    }
}
