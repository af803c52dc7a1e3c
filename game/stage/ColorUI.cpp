/*
 * Shows a panel over a stage and hands control back when it closes. The back button and the back
 * key both end in doBack, and m_isCanTouch, true from the start, lets the first of them through
 * and blocks the rest. The stage is borrowed and must outlive the exit animation, whose callback
 * uses it.
 */
#include "game/stage/ColorUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "game/stage/GameUI.h"
#include "game/stage/Stage.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr const char* LAYOUT_FILE = "color_ui.csb";

} // namespace

bool ColorUI::init(Stage* stage)
{
    if (!engine::Layer::init())
        return false;
    m_stage = stage;
    setName("ColorUI");
    addCsbNode();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    return true;
}

void ColorUI::addCsbNode()
{
    engine::Node* csb = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    if (!csb)
        return;
    m_timeline = UIHelper::runActionTimeline(csb, LAYOUT_FILE, "In", false);
    if (auto* back = dynamic_cast<engine::Widget*>(UIHelper::getChild(csb, "BackBT"))) {
        back->addTouchEventListener(
            [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onBackTouch(sender, type); });
    }
}

void ColorUI::onBackTouch(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_isCanTouch)
        return;
    doBTEffect(sender, type, false, BT_SOUND_CLICK);
    if (type == engine::Widget::TouchEventType::ENDED)
        doBack();
}

void ColorUI::doBack()
{
    // Cleared before the exit starts, so a second tap or key press cannot run the closing steps
    // twice.
    m_isCanTouch = false;
    Stage* stage = m_stage;
    doUIExit(m_timeline, engine::CallFunc::create([this, stage] {
                 stage->gamesFadeAction(STAGE_FADE_IN, false);
                 stage->getGameUI()->doAction("In");
                 stage->setIsCanTouch(true);
                 // Comes last because it may destroy the panel that this callback belongs to.
                 removeFromParent();
             }),
             "Out", EXIT_SECONDS);
}

void ColorUI::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
