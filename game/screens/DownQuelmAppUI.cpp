/*
 * Decides whether the hub app popup is due, builds it over the map and gives the map back when it
 * closes. show tests the conditions and adds the popup to its parent; the layout, texts and
 * buttons are built only on entering, because the map is taken from that parent. Buttons and the
 * back key share the m_isCanTouch lock and both end in doExitLayer, which plays "Out" before the
 * popup is removed.
 */
#include "game/screens/DownQuelmAppUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Event.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/resources/SoundMgr.h"
#include "game/services/UmengConfigMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

#include <utility>

namespace {

const UIHelper::NamedText TEXTS[] = {{"AppdownTitleText", "TID_APPDOWN_TITLE"},
                                     {"AppGiftbText", "TID_APPDOWN_NUM"},
                                     {"AppDownText", "TID_APPDOWN_TEXT"}};
const UIHelper::NamedText BUTTON_TITLES[] = {{"AppDownBT", "TID_APPDOWN_BT_YES"}, {"BackBT", "TID_APPDOWN_BT_NO"}};

} // namespace

bool DownQuelmAppUI::show(engine::Node* parent)
{
    // Both the remote switch and the count must agree. A count of 10 leaves remainder 0 and
    // passes, 7 leaves 2 and shows nothing; a count of 0 passes too.
    if (!UmengConfigMgr::getInstance()->isCanDownQuelmApp() || UIHelper::m_inSelectNums % EVERY_NTH_MAP != 0)
        return false;
    auto* prompt = initialised(new DownQuelmAppUI());
    if (!prompt)
        return false;
    parent->addChild(prompt, UIHelper::POPUP_Z);
    return true;
}

bool DownQuelmAppUI::init()
{
    return engine::Layer::init();
}

void DownQuelmAppUI::onEnter()
{
    engine::Layer::onEnter();
    setName("DownQuelmAppUI");
    // Under a parent of another type this is null, and the exit then just removes the popup.
    m_selectLayer = dynamic_cast<SelectLayer*>(getParent());
    m_isCanTouch = true;
    // Has to run before setText and setBTsEvet, which look for their widgets under the m_csbNode
    // set here.
    addCsbNode();
    setText();
    setBTsEvet();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
}

void DownQuelmAppUI::addCsbNode()
{
    m_csbNode = UIHelper::addLayoutNode(this, LAYOUT_FILE, 1);
    m_timeline = UIHelper::runActionTimeline(m_csbNode, LAYOUT_FILE, "In", false);
}

void DownQuelmAppUI::setText()
{
    for (const auto& [name, id] : TEXTS)
        UIHelper::setText(m_csbNode, name, id);
}

void DownQuelmAppUI::setBTsEvet()
{
    UIHelper::addTitledButtons(
        m_csbNode, BUTTON_TITLES,
        [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButtonTouch(sender, type); });
}

void DownQuelmAppUI::onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_isCanTouch)
        return;
    // The effect gets every touch phase, while the button's action below waits for ENDED.
    doBTEffect(sender, type, false, BT_SOUND_CLICK);
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    const std::string name = static_cast<engine::Node*>(sender)->getName();
    if (name == "AppDownBT") {
        // Stored before the link is opened: opening it can send the game to the background, and
        // the return from there is what looks at the flag.
        engine::KeyValueStore::getInstance().setBool(DOWNING_KEY, true);
        UmengConfigMgr::getInstance()->toDownloadQuelmApp();
        doExitLayer();
    } else if (name == "BackBT") {
        doExitLayer();
    }
}

void DownQuelmAppUI::doExitLayer()
{
    // Cleared first, so that a second tap or back key during the closing second cannot start
    // another exit.
    m_isCanTouch = false;
    SelectLayer* map = m_selectLayer;
    doUIExit(m_timeline, engine::CallFunc::create([this, map] {
                 if (map) {
                     map->fadeAction(MAP_FADE_SECONDS, false);
                     map->m_selectBTsUI->doAction("In", false);
                 }
                 // Removal comes last because it may destroy this popup; the map has been faded in
                 // and its bar called back by then.
                 removeFromParentAndCleanup(true);
             }),
             "Out", CLOSE_SECONDS);
}

void DownQuelmAppUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK || !m_isCanTouch)
        return;
    // Keeps the same key press from also reaching the listeners behind the popup.
    event->stopPropagation();
    SoundMgr::getInstance()->playEffect("click.mp3", false);
    doExitLayer();
}
