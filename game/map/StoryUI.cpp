#include "game/map/StoryUI.h"

#include "engine/scene/Director.h"
#include "engine/scene/Event.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "engine/scene/TransitionFade.h"
#include "game/data/StringUtil.h"
#include "game/map/LoadingUI.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/resources/GameSound.h"
#include "game/resources/TextMgr.h"
#include "game/ui/PlaceholderPage.h"

namespace {

constexpr float MAP_FADE_SECONDS = 0.5f;
constexpr float SCENE_FADE_SECONDS = 1.5f;

} // namespace

StoryUI* StoryUI::create(SelectLayer* map, const StageCfg& row)
{
    auto* page = new StoryUI();
    if (!page->init(map, row)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool StoryUI::init(SelectLayer* map, const StageCfg& row)
{
    if (!engine::Layer::init())
        return false;
    setName("StoryUI");
    m_selectLayer = map;
    m_cfg = row;
    addChild(PlaceholderPage::create(TextMgr::VALUE(formatString("TITLE_TEXT_%d", row.Sid)),
                                     {{"EnterBT", TextMgr::VALUE("STORY_BT")}, {"BackBT", "Back"}},
                                     [this](const std::string& name) {
                                         if (!m_isCanTouch)
                                             return;
                                         doNormalBTSound();
                                         if (name == "EnterBT")
                                             chgToGame();
                                         else
                                             doBack();
                                     }));
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void StoryUI::chgToGame()
{
    m_isCanTouch = false;
    GameSound::getInstance()->playEffect("TID_SOUND_SCENE_CHANGE");
    engine::Director::getInstance().replaceScene(engine::TransitionFade::create(
        SCENE_FADE_SECONDS, LoadingUI::createScene(3, m_cfg.Sid, false), engine::Color3B::WHITE));
}

void StoryUI::doBack()
{
    m_isCanTouch = false;
    m_selectLayer->fadeAction(MAP_FADE_SECONDS, false);
    m_selectLayer->m_selectBTsUI->doAction("StroyIn", false);
    removeFromParentAndCleanup(true);
}

void StoryUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK || !m_isCanTouch)
        return;
    event->stopPropagation();
    doNormalBTSound();
    doBack();
}
