/*
 * Builds the stage map from the saved progress and keeps the picture of each stage, fork and line
 * in step with it. init takes the one-shot facts of the last win out of the store, works out the
 * path through the story, then prepares the background, the scroll and the bar. Path membership
 * decides opacity, while unlock and completion flags decide visibility, pictures and looping
 * animations. A newly unlocked stage is left hidden here so that its reveal can bring it in. Nodes
 * are looked up by names made from a stage's table row, and stage numbers travel as node tags.
 */
#include "game/map/SelectLayer.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Log.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/data/StageMgr.h"
#include "game/data/StringUtil.h"
#include "game/map/SelectBTsUI.h"
#include "game/resources/GameSound.h"
#include "game/resources/TextMgr.h"
#include "game/services/ChannelMgr.h"
#include "game/services/KTPlayMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/Retained.h"
#include "game/ui/UIHelper.h"

#include <algorithm>

namespace {

constexpr const char* TAG = "SelectLayer";
constexpr const char* EFFECT_NAME = "StageBTEeffectNode";
constexpr const char* LINK_BUTTON = "StageBT_vnk1";
constexpr const char* LINK_TEXT = "StageText_vnk1";
constexpr const char* CURRENT_FRAME = "stage_button_01.png";
constexpr const char* FORMER_CURRENT_FRAME = "stage_button_03.png";
constexpr const char* FORK_DONE_FRAME = "stage_button_04_01.png";
constexpr const char* ENDING_CHANGE_EVENT = "ForksChgEndCallback";
constexpr int BT_Z = 1;
constexpr int BAR_Z = 3;
constexpr float ARRIVAL_FADE_SECONDS = 1.5f;
constexpr float ENDING_CHANGE_DELAY = 1.5f;

int rowCount()
{
    return static_cast<int>(StageMgr::getInstance()->getStages().size());
}

// Builds a layout name from the row's three numbers: Collection 1, Chapter 2 and Stage 3 turn
// "StageBT_%d_%d_%d" into "StageBT_1_2_3". The format must hold exactly three %d.
std::string triple(const char* format, const StageCfg& cfg)
{
    return formatString(format, cfg.Collection, cfg.Chapter, cfg.Stage);
}

// Characters, not bytes: a title may hold letters of any script.
int codePoints(const std::string& text)
{
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped. The two bytes C3 A9
    // count as one: C3 & C0 is C0, which is counted, and A9 & C0 is 80, which is not.
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

SelectLayer* SelectLayer::create(bool fromTitle)
{
    return initialised(new SelectLayer(), fromTitle);
}

SelectLayer::~SelectLayer() = default;

bool SelectLayer::init(bool fromTitle)
{
    if (!engine::Layer::init())
        return false;
    setName("SelectLayer");
    DynamicData* progress = DynamicData::getInstance();
    const BaseDatas::Batch batch(progress);
    // The facts of the last win are copied into members and reset in the store at once, so they
    // belong to this map alone: a map built later does not play the same ending change or fork
    // reveal again. The reads must stay ahead of the resets.
    m_newComplete = progress->getNewComplete();
    progress->newComplete(1);
    m_lastCompleted = progress->getLastCompleted();
    progress->setLastCompleted(1);
    m_isNewCompleteForks = progress->isNewCompleteForks();
    progress->setNewCompleteForks(false);

    UIHelper::m_inSelectNums += 1;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    m_scale = visible.width / engine::Director::DESIGN_WIDTH;

    engine::Node* layout = UIHelper::createCsbNode("choose_ui.csb", "", false);
    if (layout)
        addChild(layout, 1);
    // The path has to be known before buttons and lines are drawn, because isOnPath picks their
    // opacity.
    setHightStages();
    createBG();
    setSelectScroll(layout);
    setIsCanTouch(false);
    addBTsUI();

    if (!m_selectScroll) {
        ENGINE_LOG(TAG, "choose_ui.csb has no \"SelectScroll\": the map stays empty");
    } else if (fromTitle) {
        // Coming from the title, the map starts one screen height up, with neither the fade nor
        // the scroll to the last button that the other arrival gets here.
        setPositionY(visible.height);
    } else {
        m_selectScroll->setOpacity(0);
        m_selectScroll->runAction(engine::FadeIn::create(ARRIVAL_FADE_SECONDS));
        m_selectBTsUI->doTimeLine();
        scrollToLastBT(false);
    }

    if (ChannelMgr::getInstance()->isKTEnabled() && KTPlayMgr::isCanUseKT())
        KTPlayMgr::showInterstitialNotification();

    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    // Both handlers capture this, so they must not outlive the layer; onExit removes them.
    center.addObserver(
        this, [this](engine::Ref* object) { noticeGuide(object); }, NOTIFACATION_GUIDE);
    center.addObserver(
        this, [this](engine::Ref* object) { timelineCallBack(object); }, NOTIFACATION_TIMELINE_ACTION);
    return true;
}

void SelectLayer::onExit()
{
    BaseLayer::onExit();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void SelectLayer::addBTsUI()
{
    m_selectBTsUI = SelectBTsUI::create(this);
    addChild(m_selectBTsUI, BAR_Z);
}

// Each row is checked against the sid asked for before visit sees it, so a sid without a row ends
// the walk.
bool SelectLayer::walkBack(int sid, const std::function<bool(const StageCfg&)>& visit)
{
    StageMgr* stages = StageMgr::getInstance();
    const int rows = rowCount();
    // One pass more than there are rows, because arriving at stage 1 takes a pass of its own after
    // the last visit. The limit also ends a chain that loops back on itself.
    for (int step = 0; step <= rows; ++step) {
        if (sid == 1)
            return true;
        const StageCfg& row = stages->getCFG(sid);
        if (sid <= 0 || row.Sid != sid || !visit(row))
            return false;
        sid = row.LastStage;
    }
    return false;
}

// Collects the stages drawn at full opacity: the start, its predecessors down to stage 1, then the
// unlocked stages that follow the start. The list is not sorted. With stages 1 to 5 in a row,
// start 3 and stage 5 locked, it becomes 3, 2, 1, 4.
void SelectLayer::setHightStages()
{
    DynamicData* progress = DynamicData::getInstance();
    StageMgr* stages = StageMgr::getInstance();
    m_hightStages.clear();
    int start = progress->getLastStageSid();
    // A stage waiting for its reveal takes precedence over the last one played, so the path
    // already leads to it. A start of 0 means there is no last stage, and the last chosen fork is
    // used instead.
    if (progress->isNewUnlock())
        start = progress->getNewStage();
    if (start == 0)
        start = progress->getLastForksChoiceSid();
    // A damaged or old save may name a stage the table does not have: the map is then built
    // from stage 1.
    if (start <= 0 || stages->getCFG(start).Sid != start)
        start = 1;
    m_hightStages.push_back(start);

    const bool reachedOne = walkBack(start, [this](const StageCfg& row) {
        // Pushing the predecessor rather than the row itself avoids listing the start twice. It
        // also adds stage 1 on the last visit, so only a broken chain needs it added by hand
        // below.
        m_hightStages.push_back(row.LastStage);
        return true;
    });
    if (!reachedOne)
        m_hightStages.push_back(1);

    int sid = start;
    for (int step = 0; step < rowCount(); ++step) {
        const StageCfg& row = stages->getCFG(sid);
        // The way forward ends at a fork, since which branch comes next is not decided by the
        // table. Elsewhere the first entry of Next is followed, and the step limit stops a loop in
        // the table.
        if (row.IsForks || row.Next.empty())
            break;
        sid = row.Next.front();
        if (!progress->isStageUnlock(sid))
            break;
        m_hightStages.push_back(sid);
    }
}

bool SelectLayer::isOnPath(int sid) const
{
    return std::find(m_hightStages.begin(), m_hightStages.end(), sid) != m_hightStages.end();
}

engine::Node* SelectLayer::findNode(const std::string& name)
{
    return UIHelper::getChild(m_selectScroll ? static_cast<engine::Node*>(m_selectScroll) : this, name);
}

// The ending test comes first, so forkButton makes no difference on an ending row. On a row that
// is no fork, asking for the fork button yields the plain stage button.
engine::Button* SelectLayer::getBT(int sid, bool forkButton)
{
    const StageCfg& row = StageMgr::getInstance()->getCFG(sid);
    engine::Node* found = nullptr;
    if (row.IsStoryEnd) {
        if (engine::Node* ending = findNode(triple("StageNode_%d_%d_%d", row)))
            found = UIHelper::getChild(ending, "StoryEndBt");
    } else if (forkButton && row.IsForks) {
        if (engine::Node* fork = findNode(triple("ForksNode_%d_%d_%d", row)))
            found = UIHelper::getChild(fork, "ChoiceBT");
    } else {
        found = findNode(triple("StageBT_%d_%d_%d", row));
    }
    // The cast gives null both for a missing node and for a node of another type, so callers need
    // a single test.
    auto* button = dynamic_cast<engine::Button*>(found);
    // StageBTsAction reads the stage back from this tag, so a button has to be fetched through
    // getBT before it is passed there.
    if (button)
        button->setTag(sid);
    return button;
}

engine::Sprite* SelectLayer::getLine(int sid, bool forkLine)
{
    const StageCfg& row = StageMgr::getInstance()->getCFG(sid);
    const char* format = forkLine && row.IsForks ? "ForksLine_%d_%d_%d" : "StageLine_%d_%d_%d";
    return dynamic_cast<engine::Sprite*>(findNode(triple(format, row)));
}

// An ending's title hangs under its stage node instead of its button, so it can be found even when
// button is null. For other rows a null button means no title.
engine::Text* SelectLayer::getBTText(engine::Button* button, int sid)
{
    const StageCfg& row = StageMgr::getInstance()->getCFG(sid);
    engine::Node* under = button;
    if (row.IsStoryEnd)
        under = findNode(triple("StageNode_%d_%d_%d", row));
    if (!under)
        return nullptr;
    auto* text = dynamic_cast<engine::Text*>(UIHelper::getChild(under, triple("StageText_%d_%d_%d", row)));
    // setBTText relies on this tag to know whose title it is writing.
    if (text)
        text->setTag(sid);
    return text;
}

void SelectLayer::setBTTexture(engine::Button* button, const std::string& frame)
{
    if (!button)
        return;
    // A sheet that went away (the title's, when it leaves) must not take the button's picture.
    if (!engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame))
        return;
    button->loadTextures(frame, frame, frame, engine::TextureResType::PLIST);
}

void SelectLayer::setStageBTs()
{
    StageMgr* stages = StageMgr::getInstance();
    const int rows = rowCount();
    for (int sid = 1; sid <= rows; ++sid) {
        engine::Button* button = getBT(sid, false);
        if (button)
            button->addTouchEventListener(
                [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onStageBT(sender, type); });
        // Runs for a null button too, as initStageBTs does its own test. The fork's second button
        // is handled after the stage button of the same row.
        initStageBTs(button, sid);
        if (stages->isForks(sid))
            initForksChoice(sid);
    }
    UIHelper::setText(this, LINK_TEXT, "TID_UI_TOVNK1");
    if (auto* link = dynamic_cast<engine::Button*>(UIHelper::getChild(this, LINK_BUTTON))) {
        link->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onStageBT(sender, type); });
        link->setVisible(UIHelper::isCanDownVornakel1() && DynamicData::getInstance()->isStageUnlock(2));
    }
}

// Can be run again on a map already drawn, as doForksUnclokNext does after a branch is unlocked.
// Without a button nothing is done for the stage, its node animation included.
void SelectLayer::initStageBTs(engine::Button* button, int sid)
{
    if (!button)
        return;
    DynamicData* progress = DynamicData::getInstance();
    const StageCfg& row = StageMgr::getInstance()->getCFG(sid);
    const bool unlocked = progress->isStageUnlock(sid);
    const bool newUnlock = progress->isNewUnlock();
    const int newStage = progress->getNewStage();
    const int last = progress->getLastStageSid();
    const bool complete = progress->isStageComplete(sid);

    button->setOpacity(isOnPath(sid) ? ON_PATH_OPACITY : OFF_PATH_OPACITY);
    button->setVisible(unlocked);
    // An unlocked stage that still awaits its reveal is hidden again; StageBTsAction makes it
    // visible later. It receives the current-stage picture further down, so it already wears it
    // when it turns in.
    const bool isNew = newUnlock && sid == newStage;
    if (isNew)
        button->setVisible(false);
    const bool isCurrent = sid == last && !newUnlock;
    // While a newly completed fork waits for its reveal, the stage button gets no effect;
    // endReveal puts it on the fork button instead.
    if (isCurrent && !m_isNewCompleteForks)
        addCurrentEffect(getBT(sid, false));
    if (complete) {
        if (row.IsStoryEnd) {
            doStoryEndAction(sid);
        } else {
            if (row.IsForks && !m_isNewCompleteForks)
                doForksAction(sid);
            if (isCurrent && !m_isNewCompleteForks)
                setBTTexture(button, CURRENT_FRAME);
        }
    } else if (isNew) {
        setBTTexture(button, CURRENT_FRAME);
    }
    setBTText(getBTText(button, sid), newStage, newUnlock, unlocked);
}

void SelectLayer::initForksChoice(int sid)
{
    DynamicData* progress = DynamicData::getInstance();
    engine::Button* button = getBT(sid, true);
    engine::Sprite* line = getLine(sid, true);
    if (button)
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onForksBT(sender, type); });
    const uint8_t opacity = isOnPath(sid) ? ON_PATH_OPACITY : OFF_PATH_OPACITY;
    const bool complete = progress->isStageComplete(sid);
    // The fork completed by the last win stays hidden, button and line alike, until its own reveal
    // shows them.
    const bool waiting = sid == progress->getNewCompleteForksStage() && m_isNewCompleteForks;
    // The casts give both pointers one type for the list; either may be null.
    for (engine::Node* node : {static_cast<engine::Node*>(button), static_cast<engine::Node*>(line)}) {
        if (!node)
            continue;
        node->setOpacity(opacity);
        node->setVisible(complete && !waiting);
    }
    if (sid == progress->getLastForksChoiceSid()) {
        if (!m_isNewCompleteForks)
            addCurrentEffect(button);
        else
            setBTTexture(button, CURRENT_FRAME);
    }
}

void SelectLayer::initLines()
{
    DynamicData* progress = DynamicData::getInstance();
    const int rows = rowCount();
    // Starts at 2 because the path begins at stage 1, so no line leads to it.
    for (int sid = 2; sid <= rows; ++sid) {
        engine::Sprite* line = getLine(sid, false);
        if (!line)
            continue;
        // The line to a stage awaiting its reveal is hidden as well, since doLineAction draws it
        // in and shows it at the end.
        line->setVisible(progress->isStageUnlock(sid) && !(progress->isNewUnlock() && sid == progress->getNewStage()));
        line->setOpacity(isOnPath(sid) ? ON_PATH_OPACITY : OFF_PATH_OPACITY);
    }
}

// The width plus one average character: 4 characters rendered 80 wide give 5 × 20 = 100. The empty
// title returns early to avoid dividing by zero.
float SelectLayer::getBTTextOffsetX(engine::Text* text)
{
    const int n = codePoints(text->getString());
    if (n == 0)
        return 0;
    const float w = text->getContentSize().width;
    return static_cast<float>(n + 1) * (w / static_cast<float>(n));
}

void SelectLayer::setBTText(engine::Text* text, int newStage, bool newUnlock, bool unlocked)
{
    if (!text)
        return;
    DynamicData* progress = DynamicData::getInstance();
    const int sid = text->getTag();
    text->setOpacity(sid == progress->getLastStageSid() ? ON_PATH_OPACITY : OTHER_TITLE_OPACITY);
    const bool endingDone = StageMgr::getInstance()->isStoryEnd(sid) && progress->isStageComplete(sid);
    text->setString(TextMgr::VALUE(formatString(endingDone ? "TITLE_TEXT_END_%d" : "TITLE_TEXT_%d", sid)));
    // A locked title, or one awaiting its reveal, stays at x 0. The reveal then moves it by the
    // same getBTTextOffsetX, so it ends where a freshly built map would put it. The string must be
    // set first, because the offset is measured from it.
    text->setPositionX(0);
    if (!(sid == newStage && newUnlock) && unlocked)
        text->setPositionX(getBTTextOffsetX(text));
}

// Moves the single current-stage effect to button. A null button returns before anything is
// removed, so the old effect stays where it was.
void SelectLayer::addCurrentEffect(engine::Button* button)
{
    if (!button)
        return;
    button->setLocalZOrder(BT_Z);
    if (engine::Node* effect = UIHelper::getChild(this, EFFECT_NAME)) {
        effect->removeFromParentAndCleanup(true);
        DynamicData* progress = DynamicData::getInstance();
        // The store must still name the former stage at this point, which is why endReveal calls
        // this before setLastStageSid. With no last stage, the last chosen fork is the one whose
        // picture changes back. Endings keep their own look.
        int previous = progress->getLastStageSid();
        if (previous == 0)
            previous = progress->getLastForksChoiceSid();
        if (!StageMgr::getInstance()->isStoryEnd(previous))
            setBTTexture(getBT(previous, false), FORMER_CURRENT_FRAME);
    }
    engine::Node* effect = UIHelper::createCsbNode("choose_current_effect.csb", "", true);
    if (!effect || !button->getParent())
        return;
    effect->setName(EFFECT_NAME);
    // The effect is a sibling of the button, so the button's position can be used unchanged and
    // the button's rotation does not turn it.
    button->getParent()->addChild(effect);
    effect->setPosition(button->getPosition());
}

engine::ActionTimeline* SelectLayer::addBTNodeAction(int sid, const std::string& layoutFile)
{
    const StageCfg& row = StageMgr::getInstance()->getCFG(sid);
    engine::Node* node = findNode(triple(row.IsForks ? "ForksNode_%d_%d_%d" : "StageNode_%d_%d_%d", row));
    if (!node)
        return nullptr;
    engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(layoutFile);
    if (!timeline)
        return nullptr;
    // A redraw attaches a new timeline to the same node; without this stop the earlier one would
    // go on running beside it. The new one waits on its start frame until the caller plays it.
    node->stopAllActions();
    node->runAction(timeline);
    timeline->gotoFrameAndPause(timeline->getData().startFrame);
    return timeline;
}

void SelectLayer::doStoryEndAction(int sid)
{
    engine::ActionTimeline* timeline = addBTNodeAction(sid, "choose_storyend_bt.csb");
    if (!timeline)
        return;
    // The handler is set before anything plays, because the events of "Change" are what lead on to
    // "Run".
    timeline->setFrameEventCallFunc(
        [this, timeline](const std::string& event, engine::Node*) { onStoryEndEvent(timeline, event); });
    // Only the ending just won plays "Change"; one completed earlier goes straight to its loop.
    if (sid != m_newComplete) {
        timeline->play("Run", true);
        return;
    }
    // The node's hold on the timeline can end during the delay, when a redraw stops its actions.
    // The retained reference keeps the pointer valid until the callback has run.
    auto held = retainShared(timeline);
    runAction(engine::Sequence::create(engine::DelayTime::create(ENDING_CHANGE_DELAY),
                                       engine::CallFunc::create([held] { held->play("Change", false); })));
}

void SelectLayer::doForksAction(int sid)
{
    setBTTexture(getBT(sid, true), FORK_DONE_FRAME);
    if (engine::ActionTimeline* timeline = addBTNodeAction(sid, "choose_choice_bt.csb"))
        timeline->play("Run", true);
}

// Each event is posted first, and timelineCallBack turns it into a sound. Only the event that ends
// "Change" goes further: it starts the loop, then either opens the guide with touch still locked
// or unlocks the map.
void SelectLayer::onStoryEndEvent(engine::ActionTimeline* timeline, const std::string& event)
{
    engine::NotificationCenter::getInstance().post(NOTIFACATION_TIMELINE_ACTION, engine::StringObject::create(event));
    if (event != ENDING_CHANGE_EVENT)
        return;
    timeline->play("Run", true);
    if (isCanSHowStoryEndGuide()) {
        DynamicData::getInstance()->setShowStoryEndGuide(true);
        if (addGuideUI())
            return;
    }
    // A branch revealed on the map of the ending's first win draws the ending again; the
    // reveal's end gives touch back itself.
    if (!m_isRevealing)
        setIsCanTouch(true);
}

void SelectLayer::timelineCallBack(engine::Ref* object)
{
    if (auto* name = dynamic_cast<engine::StringObject*>(object))
        GameSound::getInstance()->playEventSound(name->getString().c_str());
}
