// The reveal of what the last win made available: the line drawn in, the button turned in with
// an unlock sound, the title slid out, then the stage (or fork) is the current one. Also the
// branch unlock the fork choice asks for.
#include "game/map/SelectLayer.h"

#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "engine/render/ProgressActions.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/data/DynamicData.h"
#include "game/data/StageMgr.h"
#include "game/data/StringUtil.h"
#include "game/resources/GameSound.h"
#include "game/ui/UIHelper.h"

// Runs the whole reveal: 2 s for the line, then 0.3 s for the button's turn and 0.8 s for the
// title, 3.1 s in all. From here to endReveal m_isRevealing keeps onStoryEndEvent from giving
// touch back too early.
void SelectLayer::doNewStage(bool fork)
{
    DynamicData* progress = DynamicData::getInstance();
    const int sid = fork ? progress->getNewCompleteForksStage() : progress->getNewStage();
    m_isRevealing = true;
    doLineAction(getLine(sid, fork));
    // The wait runs on the layer rather than on the line, so a layout without the line still
    // reveals its button. sid is captured by value, so later changes to the store do not affect a
    // reveal under way.
    runAction(engine::Sequence::create(engine::DelayTime::create(REVEAL_LINE_SECONDS),
                                       engine::CallFunc::create([this, sid, fork] {
                                           engine::Button* button = getBT(sid, fork);
                                           if (button)
                                               StageBTsAction(button, getBTText(button, sid));
                                           else
                                               endReveal(nullptr, sid);
                                       })));
}

// Draws the line in with a temporary progress bar that copies its picture and transform, while the
// real line stays hidden underneath. When the bar is full, the line is shown and the bar removed.
void SelectLayer::doLineAction(engine::Sprite* line)
{
    if (!line || !line->getParent())
        return;
    engine::ProgressTimer* timer =
        engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrame(line->getSpriteFrame()));
    if (!timer)
        return;
    timer->setAnchorPoint(line->getAnchorPoint());
    timer->setPosition(line->getPosition());
    timer->setScale(line->getScaleX(), line->getScaleY());
    timer->setRotation(line->getRotation());
    timer->setSkewX(line->getSkewX());
    timer->setSkewY(line->getSkewY());
    timer->setType(engine::ProgressTimer::Type::BAR);
    // From the top-left corner of the line's picture.
    timer->setMidpoint(engine::Vec2(0, 1));
    line->getParent()->addChild(timer, line->getLocalZOrder());
    // Both actions run side by side and last the same time, so the swap comes as the bar reaches
    // 100.
    timer->runAction(engine::ProgressTo::create(REVEAL_LINE_SECONDS, 100));
    timer->runAction(engine::Sequence::create(engine::DelayTime::create(REVEAL_LINE_SECONDS),
                                              engine::CallFunc::create([line, timer] {
                                                  line->setVisible(true);
                                                  timer->removeFromParentAndCleanup(true);
                                              })));
}

void SelectLayer::StageBTsAction(engine::Button* button, engine::Text* title)
{
    // Picks one of two sounds: a random 0.37 gives k = 3 and 3 % 2 + 1 = 2, while 0.42 gives k = 4
    // and sound 1.
    const int k = static_cast<int>(engine::Random::getInstance().randFloat() * 10.0f);
    GameSound::getInstance()->playEffect(formatString("TID_SOUND_GAME_UNLOCK%d", k % 2 + 1));

    // Turned before it is shown, so that it is not seen upright first.
    button->setRotation(90);
    button->setVisible(true);
    if (engine::Node* marker = UIHelper::getChild(button, "BTSprite"))
        marker->setVisible(false);
    button->runAction(engine::RotateTo::create(REVEAL_TURN_SECONDS, 0));

    const int sid = button->getTag();
    // Runs once, from whichever branch below applies: after 1.1 s with a title, after 0.3 s
    // without.
    engine::CallFunc* end = engine::CallFunc::create([this, button, sid] { endReveal(button, sid); });
    if (title) {
        title->runAction(engine::Sequence::create(engine::DelayTime::create(REVEAL_TURN_SECONDS),
                                                  engine::EaseBackOut::create(engine::MoveBy::create(
                                                      REVEAL_TITLE_SECONDS, engine::Vec2(getBTTextOffsetX(title), 0))),
                                                  end));
    } else {
        runAction(engine::Sequence::create(engine::DelayTime::create(REVEAL_TURN_SECONDS), end));
    }
}

// Makes the revealed stage the current one and ends the lock. addCurrentEffect must come before
// setLastStageSid, as it reads the former stage from the store to change its picture back. When a
// guide opens, touch stays off.
void SelectLayer::endReveal(engine::Button* button, int sid)
{
    DynamicData* progress = DynamicData::getInstance();
    const BaseDatas::Batch batch(progress);
    m_isRevealing = false;
    progress->setNewUnlock(false);
    addCurrentEffect(button);
    progress->setLastStageSid(sid);
    if (!addGuideUI())
        setIsCanTouch(true);
}

// Unlocks branch and reveals it on the map already on screen. The store, the path and
// m_isNewCompleteForks must all be updated before the redraw loop, which reads them: the branch is
// then drawn on the path but hidden, and the fork appears as completed.
void SelectLayer::doForksUnclokNext(int /*fork*/, int branch)
{
    DynamicData* progress = DynamicData::getInstance();
    StageMgr* stages = StageMgr::getInstance();
    setIsCanTouch(false);
    const BaseDatas::Batch batch(progress);
    progress->setNewStage(branch);
    progress->setStageUnlock(branch);
    progress->setNewUnlock(true);
    m_hightStages.push_back(branch);
    m_isNewCompleteForks = false;

    const int rows = static_cast<int>(stages->getStages().size());
    for (int sid = 1; sid <= rows; ++sid) {
        initStageBTs(getBT(sid, false), sid);
        if (stages->isForks(sid))
            initForksChoice(sid);
    }
    if (engine::Sprite* line = getLine(branch, true))
        line->setOpacity(ON_PATH_OPACITY);
    // The redraw dimmed this title to 204, since the branch is not yet the last stage; it is
    // raised to 255 ahead of the slide.
    if (engine::Text* title = getBTText(getBT(branch, false), branch))
        title->setOpacity(ON_PATH_OPACITY);

    if (m_selectScroll) {
        // The jump moves the map, so its position is saved before the size is refreshed and put
        // back afterwards.
        const engine::Vec2 position = m_selectScroll->getInnerContainerPosition();
        m_selectScroll->jumpToPercentBothDirection(engine::Vec2(50, 100));
        refreshScrollSize();
        m_selectScroll->setInnerContainerPosition(position);
    }
    doNewStage(false);
    // The reveal has already taken its sid, so the flag can go now. A map built before the reveal
    // ends then shows the branch as an ordinary unlocked stage.
    progress->setNewUnlock(false);
}
