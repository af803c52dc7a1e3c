/*
 * Runs a script whose position is m_step: touchBegan or noticeGuide moves it on, and doNextGuide
 * has enterStep show the new step after a pause. Steps 1, 3, 4 and 5 wait for a touch on this
 * layer, steps 2 and 6 for the overlay's notice. An accepted touch turns touches off until setText
 * has shown the next text or step 6 turns them on itself.
 */
#include "game/guide/S17GuideUI.h"

#include "engine/ui/Text.h"
#include "game/guide/GuideUI.h"
#include "game/resources/TextMgr.h"
#include "game/stage/GameUI.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"

bool S17GuideUI::init(Stage1* stage)
{
    if (!StageGuide::init(stage))
        return false;
    // Set after the base init, which has already run doStratGuide; the step is still 0 while the
    // first text is set.
    m_step = 1;
    return true;
}

void S17GuideUI::doStratGuide()
{
    StageGuide::doStratGuide();
    m_curText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_stage, "DyeingText1"));
    setText(TextMgr::VALUE("GUIDE_TEXT_DYEING1"));
}

void S17GuideUI::touchBegan(engine::Touch* touch)
{
    switch (m_step) {
    case 1:
        m_isTouchEnabled = false;
        m_step = 2;
        doNextGuide(0.3f);
        break;
    case 3:
    case 4:
        doGuidedTap(touch, m_step == 4, 0.5f);
        break;
    // A touch anywhere counts here: no region is tested and nothing goes to doTouchBlock.
    case 5:
        m_step = 6;
        m_isTouchEnabled = false;
        stopObj(false);
        if (m_guideObj)
            m_stage->refreshObjAction(m_guideObj);
        doNextGuide(0.5f);
        break;
    default:
        break;
    }
}

void S17GuideUI::doNextGuide(float delay)
{
    runAfter(delay, [this] { enterStep(); });
}

void S17GuideUI::enterStep()
{
    switch (m_step) {
    case 2: {
        setTextVisible(false);
        setPanelVisible(false);
        if (GuideUI* overlay =
                GuideUI::create("guide_propdyeing.csb", TextMgr::VALUE("GUIDE_TEXT_DYEING2"), true, true))
            m_stage->addChild(overlay, OVERLAY_Z);
        break;
    }
    case 3:
        ObjMove("C_1_5");
        doNextText(TextMgr::VALUE("GUIDE_TEXT_DYEING3"), "DyeingText2", false);
        break;
    case 4:
        ObjMove("C_1_8");
        doNextText(TextMgr::VALUE("GUIDE_TEXT_DYEING4"), "DyeingText2", false);
        break;
    case 5:
        ObjMove("C_1_8");
        doNextText(TextMgr::VALUE("GUIDE_TEXT_DYEING5"), "DyeingText2", false);
        break;
    case 6:
        if (GuideUI* overlay = GuideUI::create("guide_step.csb", TextMgr::VALUE("GUIDE_TEXT_DYEING6"), false, true))
            m_stage->addChild(overlay, OVERLAY_Z);
        setPanelVisible(false);
        setTextVisible(false);
        m_stage->setObjsZorder(1);
        m_isTouchEnabled = true;
        break;
    default:
        break;
    }
}

void S17GuideUI::noticeGuide(engine::Ref* /*object*/)
{
    // Only steps 2 and 6 put up an overlay, so a notice in another step changes nothing.
    if (m_step == 2) {
        m_step = 3;
        GameUI* display = m_stage->getGameUI();
        display->doPropBT(UIHelper::getChild(display, "DyeingBT"));
        doNextGuide(0.3f);
    } else if (m_step == 6) {
        removeGuide();
    }
}
