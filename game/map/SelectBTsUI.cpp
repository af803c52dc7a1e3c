#include "game/map/SelectBTsUI.h"

#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/map/LoadingUI.h"
#include "game/resources/GameSound.h"

namespace {

constexpr float TO_COLLECT_DELAY = 1.0f;
constexpr float FADE_SECONDS = 1.5f;

} // namespace

SelectBTsUI* SelectBTsUI::create(SelectLayer* map)
{
    auto* bar = new SelectBTsUI();
    if (!bar->init(map)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool SelectBTsUI::init(SelectLayer* map)
{
    if (!engine::Layer::init())
        return false;
    setName("SelectBTsUI");
    m_selectLayer = map;
    return true;
}

void SelectBTsUI::doTimeLine()
{
    m_isTimeLineReady = true;
}

void SelectBTsUI::doAction(const std::string& name, bool /*delayed*/)
{
    m_actions.push_back(name);
}

void SelectBTsUI::toCollect()
{
    runAction(engine::Sequence::create(engine::DelayTime::create(TO_COLLECT_DELAY), engine::CallFunc::create([] {
        GameSound::getInstance()->playEffect("TID_SOUND_SCENE_CHANGE");
        engine::Director::getInstance().replaceScene(
            engine::TransitionFade::create(FADE_SECONDS, LoadingUI::createScene(1, 0, false), engine::Color3B::WHITE));
    })));
}
