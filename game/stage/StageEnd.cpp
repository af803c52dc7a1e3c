/*
 * Decides whether the stage is won, lost or goes on, and runs what follows. checkGameOver tests
 * for the win first, then for spent steps, and otherwise gives touch back through a delayed
 * callback. A win saves progress at once and then plays its delayed ending; a loss either restarts
 * the stage or opens the fail screen. m_isOver keeps a finished stage from failing afterwards, and
 * m_isAlgorithm turns both endings off.
 */
#include "game/stage/Stage.h"

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/data/StageMgr.h"
#include "game/guide/StageGuide.h"
#include "game/map/LoadingUI.h"
#include "game/map/StoryOverUI.h"
#include "game/resources/GameSound.h"
#include "game/services/Umeng.h"
#include "game/stage/FailUI.h"
#include "game/stage/GameColorMgr.h"
#include "game/stage/GameUI.h"
#include "game/stage/TipsMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

#include <cstdio>

void Stage::checkGameOver()
{
    TipsMgr* tips = TipsMgr::getInstance();
    // The win is tested before the step count, so a last move that unites the colours with m_steps
    // at 0 wins instead of failing.
    if (isSuccess()) {
        if (tips->isTiping()) {
            tips->setTipsState(false);
            tips->setCurSteps(0);
            if (engine::Node* veil = UIHelper::getChild(this, TIPS_LAYER_COLOR_NAME))
                veil->setOpacity(0);
        }
        m_isOver = true;
        m_isWin = true;
        // Without m_isAutoSuccess the win is only recorded in the two flags, and no ending starts
        // from here.
        if (m_isAutoSuccess)
            doSuccess();
        return;
    }
    if (m_steps <= 0 && !m_isAlgorithm && !m_isOver) {
        m_isOver = true;
        doFail();
        return;
    }
    if (m_isOver)
        return;
    // The hint state is read once here, so the delay and the callback agree even if it changes in
    // between. A hinted move waits 0.5 s before the next hint step is shown and touch returns.
    const bool tiping = tips->isTiping();
    runAction(engine::Sequence::create(engine::DelayTime::create(tiping ? 0.5f : 0.0f),
                                       engine::CallFunc::create([this, tiping] {
                                           if (tiping) {
                                               setTipsObjZOrder(0);
                                               TipsMgr::getInstance()->addSteps();
                                               refreshTips();
                                           }
                                           m_isCanTouch = true;
                                       })));
}

bool Stage::isSuccess()
{
    const std::vector<BlockObj*> objs = getObjs();
    // An empty list skips the loop, so front() is never called on it and the result is true.
    for (BlockObj* block : objs) {
        if (block->getObj().ColorID != objs.front()->getObj().ColorID)
            return false;
    }
    return true;
}

void Stage::doSuccess()
{
    if (m_isAlgorithm)
        return;
    // The text needs at most 18 bytes: 6 for the prefix, 11 for the longest int with its sign, and
    // the terminator.
    char level[32];
    std::snprintf(level, sizeof level, "level_%d", m_cfg.Sid);
    __Umeng::finishLevel(level);
    UIHelper::m_successNums += 1;
    // Progress is saved before the sequence starts, so it does not depend on the three seconds of
    // delays running to their end.
    refreshStageUnlock();
    const bool ending = StageMgr::getInstance()->isStoryEnd(m_cfg.Sid);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(1), engine::CallFunc::create([this, ending] {
            if (ending) {
                if (m_csbNode)
                    m_csbNode->runAction(engine::FadeOut::create(0.3f));
            } else {
                GameSound::getInstance()->playEffect("TID_SOUND_GAME_SUCCESS");
                // In a won stage the blocks share one colour, so the first block's colour stands
                // for the whole picture.
                const std::string colour = m_objs.empty() ? std::string() : m_objs.front()->getObj().ColorID;
                const engine::Size visible = engine::Director::getInstance().getVisibleSize();
                engine::LayerColor* layer = engine::LayerColor::create(
                    engine::Color4B(GameColorMgr::getInstance()->getRGB(colour), 255), visible.width, visible.height);
                layer->setOpacity(0);
                addChild(layer, SUCCESS_LAYER_Z);
                layer->runAction(engine::FadeIn::create(0.8f));
            }
            m_gameUI->doAction("FillOut");
        }),
        engine::DelayTime::create(2), engine::CallFunc::create([this, ending] {
            if (ending) {
                if (auto* story = initialised(new StoryOverUI(), this))
                    addChild(story, OVERLAY_Z);
            } else {
                LoadingUI::fadeToMap();
            }
        })));
}

void Stage::refreshStageUnlock()
{
    DynamicData* progress = DynamicData::getInstance();
    // A win is saved whole or not at all: never complete with its next stage still locked.
    const BaseDatas::Batch batch(progress);
    const int sid = m_cfg.Sid;
    progress->setLastCompleted(sid);
    // Replaying a completed stage skips these records, but the unlocking of the next stage below
    // is still checked.
    if (!progress->isStageComplete(sid)) {
        progress->newComplete(sid);
        progress->stageComplete(sid);
        progress->setNewCompleteForks(m_cfg.IsForks);
        if (m_cfg.IsForks) {
            progress->setNewCompleteForksStage(sid);
            progress->setLastForksChoiceSid(sid);
        } else {
            progress->setLastStageSid(sid);
        }
    }
    if (m_cfg.IsForks || m_cfg.Next.empty())
        return;
    // Only the first entry of Next is unlocked; further entries are not looked at.
    const int next = m_cfg.Next.front();
    if (progress->isStageUnlock(next))
        return;
    progress->setStageUnlock(next);
    progress->setNewStage(next);
    progress->setNewUnlock(true);
    // This comes after the call for the finished stage above: completing stage 5 with 6 as its
    // next passes 5 and then 6, so the newly unlocked stage is the last one set.
    progress->setLastStageSid(next);
}

void Stage::doFail()
{
    if (m_isAlgorithm)
        return;
    // Stages 1 and 2 have no fail screen: the guide is allowed again and the stage restarts at
    // once.
    if (m_cfg.Sid == 1 || m_cfg.Sid == 2) {
        StageGuide::setIsCanShowGuide(true);
        restart();
        return;
    }
    UIHelper::doPromotionUIOut(this);
    m_gameUI->doAction("FillOut");
    GameSound::getInstance()->playEffect("TID_SOUND_GAME_FAIL");
    // The delays add up: the fail screen appears after 1 s and the fade starts at 2.3 s.
    runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::CallFunc::create([this] {
                                           if (auto* fail = initialised(new FailUI(), this))
                                               addChild(fail, OVERLAY_Z);
                                       }),
                                       engine::DelayTime::create(1.3f),
                                       engine::CallFunc::create([this] { gamesFadeAction(0.3f, true); })));
}
