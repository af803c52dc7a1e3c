/*
 * Loads the pop-up's layout, wires its four buttons and the back key, and closes it again. Button
 * touches come to onButtonTouch and key releases to onKeyReleased. Both go by m_isCanTouch, and
 * both can end in doBack, which plays the exit and gives the map back.
 */
#include "game/screens/StageContinueUI.h"

#include "engine/action/Actions.h"
#include "game/map/SelectLayer.h"
#include "game/screens/OverlayOpener.h"
#include "game/services/MakerLinks.h"
#include "game/stage/StageScreen.h"
#include "game/ui/UIHelper.h"

#include <utility>

namespace {

// Each first text is both the node's name in the layout and the name onButtonTouch compares with,
// so a renamed button has to change in both places.
const UIHelper::NamedText BUTTON_TITLES[] = {{"BackBT", "CONTACT_BT_BACK"},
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
    // Has to come first: it fills m_csbNode, which the texts and buttons below are looked up in,
    // and m_timeline, which doBack plays.
    StageScreen::addLayout(this, LAYOUT_FILE, m_csbNode, m_timeline);
    setText();
    setBTEvents();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
}

void StageContinueUI::setText()
{
    UIHelper::setText(m_csbNode, "ContinueText", "CONTINUE_TEXT");
}

void StageContinueUI::setBTEvents()
{
    UIHelper::addTitledButtons(
        m_csbNode, BUTTON_TITLES,
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButtonTouch(sender, type); });
}

void StageContinueUI::onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_isCanTouch)
        return;
    // Runs for each touch phase, before the ENDED check, so a press that is later cancelled gets
    // its effect too but starts no action.
    doBTEffect(sender, type, true, BT_SOUND_CLICK);
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    const std::string name = static_cast<engine::Node*>(sender)->getName();
    if (name == "BackBT")
        doBack();
    else if (name == "RateBT")
        openUrlLocked(m_isCanTouch, MakerLinks::storePage(), LINK_LOCK_SECONDS, LINK_DELAY);
    else if (name == "MoreBT")
        openUrlLocked(m_isCanTouch, MakerLinks::moreGamesPage(), LINK_LOCK_SECONDS, LINK_DELAY);
    else if (name == "OpinionBT")
        openUrlLocked(m_isCanTouch, MakerLinks::socialPage(), LINK_LOCK_SECONDS, LINK_DELAY);
}

void StageContinueUI::doBack()
{
    m_isCanTouch = false;
    // Made now and captured by value, so the callback has its own copy. In the callback the map is
    // given back before the removal, since this layer may be gone after it.
    const OverlayOpener opener = OverlayOpener::of(m_selectLayer, SCENE_KIND_MAP);
    doUIExit(m_timeline, engine::CallFunc::create([this, opener] {
                 opener.giveBack();
                 removeFromParentAndCleanup(true);
             }),
             "Out", CLOSE_SECONDS);
}

void StageContinueUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
