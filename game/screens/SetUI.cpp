#include "game/screens/SetUI.h"

#include "engine/scene/Event.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/resources/TextMgr.h"
#include "game/ui/PlaceholderPage.h"

namespace {

constexpr float MAP_FADE_SECONDS = 0.3f;

} // namespace

bool SetUI::init(SelectLayer* map)
{
    if (!engine::Layer::init())
        return false;
    setName("SetUI");
    m_selectLayer = map;
    addChild(PlaceholderPage::create("Settings", {{"BackBT", "Back"}}, [this](const std::string&) {
        if (!m_isCanTouch)
            return;
        doNormalBTSound();
        doBack();
    }));
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void SetUI::doBack()
{
    m_isCanTouch = false;
    m_selectLayer->setIsCanTouch(true);
    m_selectLayer->fadeAction(MAP_FADE_SECONDS, false);
    m_selectLayer->m_selectBTsUI->doAction("In", false);
    removeFromParentAndCleanup(true);
}

void SetUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK)
        return;
    event->stopPropagation();
    if (!m_isCanTouch)
        return;
    doNormalBTSound();
    doBack();
}
