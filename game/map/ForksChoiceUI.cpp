/*
 * Shows the page for choosing a branch at a fork and carries the choice back to the map.
 * addcsbNode builds the layout first, since the later steps look up their nodes under m_root.
 * onButton turns a tap into a stage id in m_chosen and a kind for doBack, which locks input, plays
 * the exit and then acts on the map. A timer keeps the hearts and their bar current while the page
 * is up.
 */
#include "game/map/ForksChoiceUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/scene/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/StageMgr.h"
#include "game/data/StringUtil.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/map/StoryHearts.h"
#include "game/map/StoryUI.h"
#include "game/resources/TextMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr const char* LAYOUT_FILE = "story_fork_ui.csb";
constexpr const char* REFRESH_KEY = "refreshHp";

} // namespace

ForksChoiceUI* ForksChoiceUI::create(SelectLayer* map, const StageCfg& fork)
{
    return initialised(new ForksChoiceUI(), map, fork);
}

bool ForksChoiceUI::init(SelectLayer* map, const StageCfg& fork)
{
    if (!engine::Layer::init())
        return false;
    setName("ForksChoiceUI");
    m_selectLayer = map;
    // A copy, so the page does not depend on how long the caller's row lives.
    m_cfg = fork;
    m_chosen = 1;
    addcsbNode();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    return true;
}

void ForksChoiceUI::addcsbNode()
{
    m_root = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    m_timeline = UIHelper::runActionTimeline(m_root, LAYOUT_FILE, "In", false);
    setBTsOpacity();
    setText();
    setBTsEvent();
    initHPNode();
    schedule([this](float dt) { refreshHp(dt); }, REFRESH_KEY, StoryHearts::REFRESH_SECONDS);
}

void ForksChoiceUI::setBTsOpacity()
{
    if (!m_cfg.IsForks)
        return;
    DynamicData* progress = DynamicData::getInstance();
    // Only the first two branches have a button.
    for (int n = 1; n <= BRANCH_BUTTONS && n <= static_cast<int>(m_cfg.Next.size()); ++n) {
        if (!progress->isStageUnlock(getNextSid(n - 1)))
            continue;
        if (engine::Node* button = UIHelper::getChild(m_root, formatString("ChoiceBT_%d", n)))
            button->setOpacity(OPEN_BRANCH_OPACITY);
    }
}

void ForksChoiceUI::setText()
{
    UIHelper::setText(m_root, "TitleText", "STORY_BT_FORK_TITLE");
}

void ForksChoiceUI::setBTsEvent()
{
    // A null title leaves Back with the text the layout gave it.
    const std::pair<const char*, const char*> buttons[] = {
        {"ChoiceBT_1", "STORY_BT_FORK_1"}, {"ChoiceBT_2", "STORY_BT_FORK_2"}, {"BackBT", nullptr}};
    for (const auto& [name, title] : buttons) {
        auto* button = dynamic_cast<engine::Button*>(UIHelper::getChild(m_root, name));
        if (!button)
            continue;
        if (title)
            button->setTitleText(TextMgr::VALUE(title));
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButton(sender, type); });
    }
}

void ForksChoiceUI::initHPNode()
{
    StoryHearts::attach(m_root);
}

// Full hearts show a full bar; otherwise the bar shows how far the next heart has been restored.
void ForksChoiceUI::refreshHp(float /*dt*/)
{
    StoryHearts::showCount(m_root);
    DataMgr* inventory = DataMgr::getInstance();
    if (engine::LoadingBar* bar = StoryHearts::getBar(m_root))
        bar->setPercent(inventory->isFullHeart() ? 100.0f : inventory->heartRestoredPercent());
}

// Next counts from 0 but the buttons from 1: with Next holding 12 and 15, ChoiceBT_2 asks for
// index 1 and gets 15. With 12 alone it gets 0, which onButton takes as no branch.
int ForksChoiceUI::getNextSid(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_cfg.Next.size()))
        return 0;
    return m_cfg.Next[static_cast<std::size_t>(index)];
}

void ForksChoiceUI::onButton(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_isCanTouch)
        return;
    auto* button = static_cast<engine::Node*>(sender);
    const std::string& name = button->getName();
    // Runs for each touch phase, before the filter below lets only the end of a touch through.
    doBTEffect(sender, type, name != "BackBT", BT_SOUND_CLICK);
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    if (name == "BackBT") {
        doBack(0);
        return;
    }
    const int branch = getNextSid(name == "ChoiceBT_1" ? 0 : 1);
    // A button without a branch does nothing, and the page stays open for another choice.
    if (branch == 0)
        return;
    m_chosen = branch;
    // Kind 1 is for a branch already unlocked, kind 2 for a locked one.
    doBack(DynamicData::getInstance()->isStageUnlock(m_chosen) ? 1 : 2);
}

void ForksChoiceUI::doBack(int kind)
{
    // Set before the exit starts, so neither a tap nor the back key can begin a second one while
    // "Out" plays.
    m_isCanTouch = false;
    SelectLayer* map = m_selectLayer;
    doUIExit(m_timeline, engine::CallFunc::create([this, map, kind] {
                 // Kind 1 puts the story page over the map and does not call the map's fade. Kinds
                 // 0 and 2 fade the map and bring its buttons back, and 2 then passes the fork and
                 // the chosen stage on to be unlocked.
                 if (kind == 1) {
                     if (StoryUI* story = StoryUI::create(map, StageMgr::getInstance()->getCFG(m_chosen)))
                         map->addChild(story, UIHelper::POPUP_Z);
                 } else {
                     map->fadeAction(MAP_FADE_SECONDS, false);
                     map->m_selectBTsUI->doAction("StroyIn", false);
                     if (kind == 2)
                         map->doForksUnclokNext(m_cfg.Sid, m_chosen);
                 }
                 // Must stay last: removal can destroy this page, and the lines above still read
                 // m_chosen and m_cfg.
                 removeFromParentAndCleanup(true);
             }),
             "Out", EXIT_SECONDS);
}

void ForksChoiceUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK)
        return;
    // The key is consumed even while the page is closing, so that it does not reach listeners
    // further down.
    event->stopPropagation();
    if (!m_isCanTouch)
        return;
    doNormalBTSound();
    doBack(0);
}
