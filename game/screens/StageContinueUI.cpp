#include "game/screens/StageContinueUI.h"

#include "engine/action/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/resources/TextMgr.h"
#include "game/services/MakerLinks.h"
#include "game/services/Platform.h"
#include "game/stage/StageScreen.h"
#include "game/ui/UIHelper.h"

#include <utility>

namespace {

const std::pair<const char*, const char*> BUTTON_TITLES[] = {{"BackBT", "CONTACT_BT_BACK"},
                                                             {"RateBT", "CONTINUE_RATE_BT"},
                                                             {"MoreBT", "CONTINUE_MORE_BT"},
                                                             {"OpinionBT", "CONTINUE_OPINION_BT"}};

} // namespace

bool StageContinueUI::init(SelectLayer* map)
{
    if (!engine::Layer::init())
        return false;
    setName("StageContinueUI");
    m_selectLayer = map;
    addCsbNode();
    return true;
}

void StageContinueUI::addCsbNode()
{
    StageScreen::addLayout(this, LAYOUT_FILE, m_csbNode, m_timeline);
    setText();
    setBTEvents();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
}

void StageContinueUI::setText()
{
    if (auto* text = dynamic_cast<engine::Text*>(UIHelper::getChild(m_csbNode, "ContinueText")))
        text->setString(TextMgr::VALUE("CONTINUE_TEXT"));
    for (const auto& [name, id] : BUTTON_TITLES) {
        if (auto* button = dynamic_cast<engine::Button*>(UIHelper::getChild(m_csbNode, name)))
            button->setTitleText(TextMgr::VALUE(id));
    }
}

void StageContinueUI::setBTEvents()
{
    auto handler = [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButtonTouch(sender, type); };
    for (const auto& [name, id] : BUTTON_TITLES) {
        if (auto* button = dynamic_cast<engine::Widget*>(UIHelper::getChild(m_csbNode, name)))
            button->addTouchEventListener(handler);
    }
}

void StageContinueUI::onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_isCanTouch)
        return;
    doBTEffect(sender, type, true, BT_SOUND_CLICK);
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    const std::string name = static_cast<engine::Node*>(sender)->getName();
    if (name == "BackBT")
        doBack();
    else if (name == "RateBT")
        openUrl(MakerLinks::storePage());
    else if (name == "MoreBT")
        openUrl(MakerLinks::moreGamesPage());
    else if (name == "OpinionBT")
        openUrl(MakerLinks::socialPage());
}

void StageContinueUI::openUrl(const std::string& url)
{
    setTouch(m_isCanTouch, false, true, LINK_LOCK_SECONDS);
    runAction(engine::Sequence::create(engine::DelayTime::create(LINK_DELAY),
                                       engine::CallFunc::create([url] { __Platform::openUrl(url); })));
}

void StageContinueUI::doBack()
{
    m_isCanTouch = false;
    SelectLayer* map = m_selectLayer;
    doUIExit(m_timeline, engine::CallFunc::create([this, map] {
                 map->setIsCanTouch(true);
                 map->fadeAction(MAP_FADE_SECONDS, false);
                 map->m_selectBTsUI->doAction("In", false);
                 removeFromParentAndCleanup(true);
             }),
             "Out", CLOSE_SECONDS);
}

void StageContinueUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
