/*
 * Shows numbered texts one after another, one for each accepted touch, and removes itself when the
 * next number has none. touchBegan does all the work while m_step is 0; touches stay off between
 * texts until setText turns them on again.
 */
#include "game/guide/S18GuideUI.h"

#include "engine/action/Actions.h"
#include "engine/ui/Text.h"
#include "game/resources/TextMgr.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"

void S18GuideUI::doStratGuide()
{
    m_step = 0;
    m_textNum = 1;
    StageGuide::doStratGuide();
    m_curText = dynamic_cast<engine::Text*>(UIHelper::getChild(m_stage, "TwogameText1"));
    setText(TextMgr::VALUE("GUIDE_TEXT_TWO1"));
}

void S18GuideUI::touchBegan(engine::Touch* /*touch*/)
{
    if (m_step != 0)
        return;
    m_isTouchEnabled = false;
    ++m_textNum;
    if (m_panel)
        m_panel->setLocalZOrder(1);
    setObjsZorder(2);
    const std::string text = getDiscrebeText("GUIDE_TEXT_TWO%d");
    if (!text.empty()) {
        doNextText(text, "TwogameText1", false);
        return;
    }
    if (m_curText)
        m_curText->runAction(engine::FadeOut::create(TEXT_FADE_SECONDS));
    // Removal waits as long as the fade, since onExit would cut the text to opacity 0 at once.
    // Step 1 makes touchBegan ignore anything further.
    runAfter(TEXT_FADE_SECONDS, [this] { removeGuide(); });
    ++m_step;
}

// Empty because touchBegan calls neither doTextSeries nor handOnGuidedTap, the helpers that hand
// on through here.
void S18GuideUI::doNextGuide(float /*delay*/) {}

void S18GuideUI::noticeGuide(engine::Ref* /*object*/) {}
