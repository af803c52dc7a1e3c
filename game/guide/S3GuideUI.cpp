/*
 * Leaves its opening text on the first touch and then follows notifications. enterStep adds one
 * overlay, which stays for two of them: the first tightens its touch rules and changes its text,
 * the second removes the guide and starts hint mode.
 */
#include "game/guide/S3GuideUI.h"

#include "engine/ui/Text.h"
#include "game/guide/GuideUI.h"
#include "game/resources/TextMgr.h"
#include "game/stage/GameUI.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"

bool S3GuideUI::init(Stage1* stage)
{
    if (!StageGuide::init(stage))
        return false;
    m_guideUI = nullptr;
    m_step = 0;
    return true;
}

void S3GuideUI::doStratGuide()
{
    StageGuide::doStratGuide();
    m_curText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_stage, "BasicruleText"));
    setText(TextMgr::VALUE("GUIDE_TEXT_HINTS_BASICRULE"));
}

void S3GuideUI::touchBegan(engine::Touch* /*touch*/)
{
    if (m_step != 0)
        return;
    m_isTouchEnabled = false;
    // Set before the 0.5 second wait, so enterStep finds step 1 and another touch is ignored.
    m_step = 1;
    doNextGuide(0.5f);
}

void S3GuideUI::doNextGuide(float delay)
{
    runAfter(delay, [this] { enterStep(); });
}

void S3GuideUI::enterStep()
{
    if (m_step != 1)
        return;
    setTextVisible(false);
    setPanelVisible(false);
    m_guideUI = GuideUI::create("guide_prophints.csb", TextMgr::VALUE("GUIDE_TEXT_HINTS1"), false, false);
    if (m_guideUI)
        m_stage->addChild(m_guideUI, OVERLAY_Z);
    m_isTouchEnabled = true;
}

void S3GuideUI::noticeGuide(engine::Ref* /*object*/)
{
    if (m_step == 1) {
        m_step = 2;
        m_guideUI->chgTextMgr(TextMgr::VALUE("GUIDE_TEXT_HINTS2"));
        m_guideUI->m_isInHoleOnly = true;
        m_guideUI->m_isCloseOnTouch = true;
    } else if (m_step == 2) {
        // Fetched while the guide still exists, since removeGuide may free it along with m_stage.
        // Removal goes first so that onExit has ended the guiding state before hint mode starts.
        GameUI* display = m_stage->getGameUI();
        removeGuide();
        display->doHintsProp(true);
    }
}
