/*
 * Alternates guided taps with short waits after an opening series of texts. touchBegan checks the
 * tap and raises m_step through the shared helpers, and enterStep then starts the next block's
 * guide action. Since these steps show no new text, enterStep itself has to turn touches on again.
 */
#include "game/guide/S2GuideUI.h"

#include "engine/ui/Text.h"
#include "game/resources/TextMgr.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"

void S2GuideUI::doStratGuide()
{
    StageGuide::doStratGuide();
    m_curText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_stage, "BasicruleText"));
    setText(TextMgr::VALUE("GUIDE_TEXT_BASICRULE2_1"));
}

void S2GuideUI::touchBegan(engine::Touch* touch)
{
    switch (m_step) {
    case 0:
        doTextSeries("GUIDE_TEXT_BASICRULE2_%d", "BasicruleText", 0.5f);
        break;
    case 1:
    case 2:
        // Steps 1 and 2 form one move and steps 3 and 4 the next; the even step is the last tap of
        // its move.
        doGuidedTap(touch, m_step == 2, 1.0f);
        break;
    case 3:
    case 4:
        doGuidedTap(touch, m_step == 4, 0.5f);
        break;
    default:
        break;
    }
}

void S2GuideUI::doNextGuide(float delay)
{
    runAfter(delay, [this] { enterStep(); });
}

void S2GuideUI::enterStep()
{
    switch (m_step) {
    case 1:
        setTextVisible(false);
        ObjMove("C_1_1");
        break;
    case 2:
        ObjMove("C_1_2");
        break;
    case 3:
        // The taps of the first move set the dimming to 0, so it is brought back for the second.
        setPanelVisible(true);
        ObjMove("C_1_4");
        break;
    case 4:
        ObjMove("C_1_1");
        break;
    case 5:
        m_isTouchEnabled = true;
        removeGuide();
        // Returns instead of breaking, because the line after the switch would write to a guide
        // that may already be freed.
        return;
    default:
        return;
    }
    m_isTouchEnabled = true;
}

void S2GuideUI::noticeGuide(engine::Ref* /*object*/) {}
