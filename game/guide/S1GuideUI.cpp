/*
 * Steps through the rule texts in step 0, two guided taps in steps 1 and 2 and a closing overlay
 * in step 3. Each accepted touch turns touches off and queues enterStep, which reads m_step only
 * when the pause is over. The overlay's notice, not a touch on this layer, ends the script.
 */
#include "game/guide/S1GuideUI.h"

#include "engine/ui/Text.h"
#include "game/guide/GuideUI.h"
#include "game/resources/TextMgr.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"

void S1GuideUI::doStratGuide()
{
    m_step = 0;
    m_textNum = 1;
    StageGuide::doStratGuide();
    m_curText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_stage, "BaicruleText"));
    setText(TextMgr::VALUE("GUIDE_TEXT_BASICRULE1"));
}

void S1GuideUI::touchBegan(engine::Touch* touch)
{
    switch (m_step) {
    case 0:
        doTextSeries("GUIDE_TEXT_BASICRULE%d", "BaicruleText", 0.1f);
        break;
    case 1:
        doGuidedTap(touch, false, 0.5f);
        break;
    // The shape of doGuidedTap written out; a miss leaves the step and touches as they are, so the
    // player can try again.
    case 2:
        if (!isTouchGuideObj(touch))
            break;
        setPanelVisible(false);
        setTextVisible(false);
        handOnGuidedTap(true, 1.0f);
        break;
    default:
        break;
    }
}

void S1GuideUI::doNextGuide(float delay)
{
    runAfter(delay, [this] { enterStep(); });
}

void S1GuideUI::enterStep()
{
    switch (m_step) {
    case 1:
        doNextText(TextMgr::VALUE("GUIDE_TEXT_STAGE1STEP1"), "Stage1Step1Text", false);
        ObjMove("C_1_2");
        break;
    case 2:
        doNextText(TextMgr::VALUE("GUIDE_TEXT_STAGE1STEP2"), "Stage1Step2Text", false);
        ObjMove("C_1_1");
        break;
    // No setText follows, so touches on this layer stay off under the overlay.
    case 3:
        setPanelVisible(false);
        setTextVisible(false);
        if (GuideUI* overlay = GuideUI::create("guide_step.csb", TextMgr::VALUE("GUIDE_TEXT_STAGE1STEP3"), false, true))
            m_stage->addChild(overlay, OVERLAY_Z);
        m_stage->setObjsZorder(1);
        break;
    default:
        break;
    }
}

void S1GuideUI::noticeGuide(engine::Ref* /*object*/)
{
    m_stage->doSuccess();
    removeGuide();
}
