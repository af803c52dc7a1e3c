/*
 * Runs a prop tutorial as a step counter. Step 0 shows the stage's text, a touch moves to step 1,
 * and half a second later the overlay appears. noticeGuide answers the first counted touch itself
 * by narrowing the overlay to its hole, and hands later ones to noticeFromHole, where each stage's
 * script gives its prop and ends.
 */
#include "game/guide/PropGuide.h"

#include "engine/ui/Text.h"
#include "game/guide/GuideUI.h"
#include "game/resources/TextMgr.h"
#include "game/stage/GameUI.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"

PropGuide::PropGuide(const char* className, const Script& script) : StageGuide(className), m_script(script) {}

bool PropGuide::init(Stage1* stage)
{
    if (!StageGuide::init(stage))
        return false;
    m_guideUI = nullptr;
    m_step = 0;
    return true;
}

void PropGuide::doStratGuide()
{
    StageGuide::doStratGuide();
    m_curText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_stage, m_script.textNode));
    setText(TextMgr::VALUE(m_script.text));
}

void PropGuide::touchBegan(engine::Touch* /*touch*/)
{
    if (m_step != 0)
        return;
    // Touches are off until enterStep, and the step changes at once, so a second touch cannot
    // schedule the overlay twice.
    m_isTouchEnabled = false;
    m_step = 1;
    doNextGuide(0.5f);
}

void PropGuide::doNextGuide(float delay)
{
    runAfter(delay, [this] { enterStep(); });
}

void PropGuide::enterStep()
{
    if (m_step != 1)
        return;
    setTextVisible(false);
    setPanelVisible(false);
    m_guideUI = GuideUI::create(m_script.overlayLayout, TextMgr::VALUE(m_script.overlayText), false, false);
    if (m_guideUI)
        m_stage->addChild(m_guideUI, OVERLAY_Z);
    m_isTouchEnabled = true;
}

void PropGuide::noticeGuide(engine::Ref* /*object*/)
{
    // Step 0 is passed on too; the scripts ignore steps they do not handle.
    if (m_step != 1) {
        noticeFromHole();
        return;
    }
    m_step = 2;
    m_guideUI->chgTextMgr(TextMgr::VALUE(m_script.holeText));
    // From here the overlay removes itself on the next counted touch, before noticeFromHole runs.
    m_guideUI->m_isInHoleOnly = true;
    m_guideUI->m_isCloseOnTouch = true;
}

S3GuideUI::S3GuideUI()
    : PropGuide("S3GuideUI", {"BasicruleText", "GUIDE_TEXT_HINTS_BASICRULE", "guide_prophints.csb", "GUIDE_TEXT_HINTS1",
                              "GUIDE_TEXT_HINTS2"})
{
}

void S3GuideUI::noticeFromHole()
{
    if (m_step != 2)
        return;
    // Fetched before removeGuide, so nothing of this guide is read afterwards.
    GameUI* display = m_stage->getGameUI();
    removeGuide();
    display->doHintsProp(true);
}

S23GuideUI::S23GuideUI()
    : PropGuide("S23GuideUI",
                {"StageGuideText", "GUIDE_TEXT_FILL1", "guide_propfill.csb", "GUIDE_TEXT_FILL2", "GUIDE_TEXT_FILL3"})
{
}

void S23GuideUI::noticeFromHole()
{
    switch (m_step) {
    case 2:
        m_stage->doAddStepPorp();
        if (GuideUI* last = GuideUI::create("guide_step.csb", TextMgr::VALUE("GUIDE_TEXT_FILL4"), false, true))
            m_stage->addChild(last, OVERLAY_Z);
        // The last overlay closes on a touch anywhere, and its notification arrives as step 3.
        m_step = 3;
        break;
    case 3:
        removeGuide();
        break;
    default:
        break;
    }
}
