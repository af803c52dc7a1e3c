/*
 * Drives a tutorial as a state machine on m_step. touchBegan decides whether a touch completes the
 * present step and the step number goes up; doNextGuide then waits and lets enterStep set up the
 * new step. Steps 1 to 3 get their touches back through doNextText, while step 4 leaves them off
 * and waits for noticeGuide.
 */
#include "game/guide/S13GuideUI.h"

#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/guide/GuideUI.h"
#include "game/resources/TextMgr.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"

void S13GuideUI::doStratGuide()
{
    m_step = 0;
    m_textNum = 1;
    StageGuide::doStratGuide();
    m_curText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_stage, "PrimaryText1"));
    setText(TextMgr::VALUE("GUIDE_TEXT_PRIMARY1_1"));
}

void S13GuideUI::touchBegan(engine::Touch* touch)
{
    switch (m_step) {
    case 0:
        doTextSeries("GUIDE_TEXT_PRIMARY1_%d", "PrimaryText1", 0.1f);
        break;
    case 1:
    case 2:
        // The flag is worked out before doGuidedTap raises m_step: a hit at step 1 passes false,
        // and 0.6 seconds later enterStep runs with step 2.
        doGuidedTap(touch, m_step == 2, 0.6f);
        break;
    case 3:
        m_isTouchEnabled = false;
        m_step = 4;
        doNextGuide(0.3f);
        break;
    default:
        break;
    }
}

void S13GuideUI::doNextGuide(float delay)
{
    runAfter(delay, [this] { enterStep(); });
}

void S13GuideUI::enterStep()
{
    switch (m_step) {
    case 1:
        doNextText(TextMgr::VALUE("GUIDE_TEXT_PRIMARY2"), "PrimaryText2", false);
        ObjMove("C_1_12");
        break;
    case 2:
        doNextText(TextMgr::VALUE("GUIDE_TEXT_PRIMARY3"), "PrimaryText3", false);
        ObjMove("C_1_9");
        break;
    case 3:
        // m_guideObj is still C_1_9 from step 2, as no ObjMove has run since.
        if (m_guideObj)
            m_guideObj->setLocalZ(6);
        doNextText(TextMgr::VALUE("GUIDE_TEXT_PRIMARY4"), "PrimaryText4", false);
        break;
    case 4: {
        setPanelVisible(false);
        setTextVisible(false);
        GuideUI* overlay = GuideUI::create("guide_storyend.csb", TextMgr::VALUE("GUIDE_TEXT_PRIMARY5"), true, true);
        if (!overlay)
            break;
        m_stage->addChild(overlay, OVERLAY_Z);
        if (auto* colorBT = dynamic_cast<engine::Button*>(UIHelper::getChild(m_stage, "ColorBT")))
            overlay->setMaskPost(colorBT);
        overlay->setTextPostY(0.5f * engine::Director::getInstance().getVisibleSize().height);
        break;
    }
    default:
        break;
    }
}

void S13GuideUI::noticeGuide(engine::Ref* /*object*/)
{
    if (m_step != 4)
        return;
    // The stage is reached through this guide, so the panel is added before removeGuide, which may
    // free the guide.
    m_stage->addColorUI();
    removeGuide();
}
