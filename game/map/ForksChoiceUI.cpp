#include "game/map/ForksChoiceUI.h"

#include "engine/scene/Event.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "game/data/DynamicData.h"
#include "game/data/StageMgr.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/map/StoryUI.h"
#include "game/resources/TextMgr.h"
#include "game/ui/PlaceholderPage.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr float MAP_FADE_SECONDS = 0.5f;

} // namespace

ForksChoiceUI* ForksChoiceUI::create(SelectLayer* map, const StageCfg& fork)
{
    auto* page = new ForksChoiceUI();
    if (!page->init(map, fork)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool ForksChoiceUI::init(SelectLayer* map, const StageCfg& fork)
{
    if (!engine::Layer::init())
        return false;
    setName("ForksChoiceUI");
    m_selectLayer = map;
    m_cfg = fork;
    m_chosen = 1;
    addChild(PlaceholderPage::create(TextMgr::VALUE("STORY_BT_FORK_TITLE"),
                                     {{"ChoiceBT_1", TextMgr::VALUE("STORY_BT_FORK_1")},
                                      {"ChoiceBT_2", TextMgr::VALUE("STORY_BT_FORK_2")},
                                      {"BackBT", "Back"}},
                                     [this](const std::string& name) {
                                         if (!m_isCanTouch)
                                             return;
                                         doNormalBTSound();
                                         if (name == "BackBT")
                                             doBack(0);
                                         else
                                             chooseBranch(name == "ChoiceBT_1" ? 1 : 2);
                                     }));
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void ForksChoiceUI::chooseBranch(int n)
{
    if (n < 1 || n > static_cast<int>(m_cfg.Next.size()))
        return;
    m_chosen = m_cfg.Next[static_cast<std::size_t>(n - 1)];
    doBack(DynamicData::getInstance()->isStageUnlock(m_chosen) ? 1 : 2);
}

void ForksChoiceUI::doBack(int kind)
{
    m_isCanTouch = false;
    SelectLayer* map = m_selectLayer;
    if (kind == 1) {
        if (StoryUI* story = StoryUI::create(map, StageMgr::getInstance()->getCFG(m_chosen)))
            map->addChild(story, UIHelper::POPUP_Z);
    } else {
        map->fadeAction(MAP_FADE_SECONDS, false);
        map->m_selectBTsUI->doAction("StroyIn", false);
        if (kind == 2)
            map->doForksUnclokNext(m_cfg.Sid, m_chosen);
    }
    removeFromParentAndCleanup(true);
}

void ForksChoiceUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK)
        return;
    event->stopPropagation();
    if (!m_isCanTouch)
        return;
    doNormalBTSound();
    doBack(0);
}
