// The four map tutorials, their order, and when the ending tutorial is due.
#include "game/map/SelectLayer.h"

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/data/DynamicData.h"
#include "game/data/StageMgr.h"
#include "game/guide/GuideUI.h"
#include "game/map/SelectBTsUI.h"
#include "game/resources/TextMgr.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr float FORK_SCROLL_SECONDS = 0.5f;
constexpr float FORK_SCROLL_FROM_TOP = 0.5f;
// Longer than FORK_SCROLL_SECONDS by 0.1 s, so the fork button is at rest when the guide's mask is
// placed on it.
constexpr float FORK_GUIDE_DELAY = 0.6f;

float textWidth()
{
    return 0.8f * engine::Director::getInstance().getVisibleSize().width;
}

} // namespace

// Tests the tutorials in a fixed order and puts up the first that is due, so two do not stack.
// True means a guide is up and its touch carries on through noticeGuide, so callers leave the map
// locked. False means nothing is due or the guide could not be created, and m_guideKind keeps its
// value.
bool SelectLayer::addGuideUI()
{
    DynamicData* progress = DynamicData::getInstance();
    if (!progress->isStageComplete(1)) {
        GuideUI* guide = GuideUI::create("guide_stage1.csb", TextMgr::VALUE("GUIDE_TEXT_STAGE1"), true, true);
        if (!guide)
            return false;
        m_guideKind = 1;
        addChild(guide, UIHelper::POPUP_Z);
        if (engine::Button* button = getBT(1, false))
            guide->setMaskPost(button);
        guide->setTextAtLightDown();
        return true;
    }
    if (progress->canShowCollectGuide()) {
        GuideUI* guide = GuideUI::create("guide_collection.csb", TextMgr::VALUE("GUIDE_TEXT_COLLECTION"), true, true);
        if (!guide)
            return false;
        m_guideKind = 2;
        guide->setTextMaxWidth(textWidth());
        addChild(guide, UIHelper::POPUP_Z);
        return true;
    }
    // On a later map entry the fork and the ending of the first entry are gone (the fork
    // reads as stage 1): the tutorial waits for an entry that finds them again.
    if (progress->canShowStoryEndGuide() && StageMgr::getInstance()->isForks(m_storyEndForks)) {
        // The flags are written before the guide is created, so this entry uses up the request
        // even when create returns null.
        progress->setShowStoryEndGuide(false);
        progress->haveShowedStoryEndGuide();
        GuideUI* guide = GuideUI::create("guide_storyend.csb", TextMgr::VALUE("GUIDE_TEXT_STORYEND"), false, true);
        if (!guide)
            return false;
        m_guideKind = 3;
        guide->setTextMaxWidth(textWidth());
        addChild(guide, UIHelper::POPUP_Z);
        if (engine::Button* button = getBT(m_lastCompleted, false))
            guide->setMaskPost(button);
        guide->setTextAtLightDown();
        return true;
    }
    return false;
}

// Carries out what the guide on screen led up to, chosen by m_guideKind. Kind 3 leads on to kind
// 4: the ending is shown first, then the fork that can be chosen again.
void SelectLayer::noticeGuide(engine::Ref* /*object*/)
{
    switch (m_guideKind) {
    case 1:
        addStoryUI(1);
        break;
    case 2:
        DynamicData::getInstance()->setShowCollectGuide(false);
        m_selectBTsUI->toCollect();
        break;
    case 3:
        doNormalBTSound();
        scollToForksGuide();
        break;
    case 4:
        addForksChoiceUI(m_storyEndForks);
        break;
    default:
        break;
    }
    // Cleared after the switch. Kind 4 survives this because scollToForksGuide sets it in a
    // callback 0.6 s later; a case that set a new kind at once would lose it here.
    m_guideKind = 0;
}

void SelectLayer::scollToForksGuide()
{
    scrollToBT(getBT(m_storyEndForks, true), FORK_SCROLL_SECONDS, FORK_SCROLL_FROM_TOP);
    runAction(engine::Sequence::create(engine::DelayTime::create(FORK_GUIDE_DELAY), engine::CallFunc::create([this] {
                                           GuideUI* guide = GuideUI::create(
                                               "guide_storyend.csb", TextMgr::VALUE("GUIDE_TEXT_CHOOSE"), true, true);
                                           if (!guide)
                                               return;
                                           // Set once the guide exists, so that its touch reaches
                                           // the fork choice in noticeGuide.
                                           m_guideKind = 4;
                                           guide->setTextMaxWidth(textWidth());
                                           addChild(guide, UIHelper::POPUP_Z);
                                           if (engine::Button* button = getBT(m_storyEndForks, true))
                                               guide->setMaskPost(button);
                                           guide->setTextAtLightDown();
                                       })));
}

void SelectLayer::setStoryEndLastForks(int sid)
{
    // Returning false ends the walk at the nearest fork: on a way back 9, 7, 4, 1 with forks at 7
    // and 4, it stores 7. When the walk meets no fork, m_storyEndForks keeps its earlier value.
    walkBack(sid, [this](const StageCfg& row) {
        if (!row.IsForks)
            return true;
        m_storyEndForks = row.Sid;
        return false;
    });
}

// Besides answering, this stores the fork in m_storyEndForks that addGuideUI and the fork guide
// use, so it has to run before them. The store can change even when the answer is false.
bool SelectLayer::isCanSHowStoryEndGuide()
{
    DynamicData* progress = DynamicData::getInstance();
    StageMgr* stages = StageMgr::getInstance();
    if (!progress->isHaveShowedStoryEndGuide() && stages->isStoryEnd(m_newComplete)) {
        setStoryEndLastForks(m_newComplete);
        return true;
    }
    // The second way in is for an ending completed earlier. It does not ask whether the tutorial
    // was shown, but needs a branch of the fork that is still locked, so there is something left
    // to choose.
    if (stages->isStoryEnd(m_lastCompleted) && m_newComplete != m_lastCompleted) {
        setStoryEndLastForks(m_lastCompleted);
        for (int next : stages->getCFG(m_storyEndForks).Next) {
            if (!progress->isStageUnlock(next))
                return true;
        }
    }
    return false;
}
