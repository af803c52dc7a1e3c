/*
 * Runs the confirmation: the go button locks input, waits 0.3 s and then tries to open the
 * messaging app. Success records the follow state and closes the panel, while failure shows a
 * notice and gives input back after a second. The back button and the back key share one exit.
 */
#include "game/screens/ConfirmPromotionFollow.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "game/screens/FollowNotice.h"
#include "game/screens/PromotionFollowUI.h"
#include "game/services/MakerLinks.h"
#include "game/services/Share.h"
#include "game/ui/UIHelper.h"

bool ConfirmPromotionFollow::init(engine::Node* /*unused*/)
{
    if (!engine::Layer::init())
        return false;
    setName("ConfirmPromotionFollow");
    addCsbNode();
    setText();
    setBTEvents();
    addKeyReleasedListener([this](auto code, auto* event) { onKeyReleased(code, event); });
    return true;
}

void ConfirmPromotionFollow::addCsbNode()
{
    m_timeline = UIHelper::runPausedTimeline(UIHelper::addLayoutNode(this, LAYOUT_FILE), LAYOUT_FILE);
    if (m_timeline)
        m_timeline->play("In", false);
}

void ConfirmPromotionFollow::setText()
{
    UIHelper::setText(this, "GoWeixinText", "JUMP_WEIXIN_TEXT");
    UIHelper::setTitle(this, "BackBT", "CONTACT_BT_BACK");
    UIHelper::setTitle(this, "GoWeixinBT", "JUMP_WEIXIN_BT");
}

void ConfirmPromotionFollow::setBTEvents()
{
    auto handler = namedButtonHandler(m_isCanTouch, true, [this](const std::string& name) { onButtonEnded(name); });
    const char* const buttons[] = {"BackBT", "GoWeixinBT"};
    UIHelper::addTouchListeners(this, buttons, handler);
}

void ConfirmPromotionFollow::onButtonEnded(const std::string& name)
{
    if (name == "BackBT") {
        doBack();
    } else if (name == "GoWeixinBT") {
        // Locked without a timer, because the outcome decides: doFollow either leaves through
        // doBack with input still off, or has doFailFollow schedule the unlock.
        m_isCanTouch = false;
        runAction(engine::Sequence::create(engine::DelayTime::create(FOLLOW_DELAY),
                                           engine::CallFunc::create([this] { doFollow(); })));
    }
}

void ConfirmPromotionFollow::doFollow()
{
    if (!__Share::followWecaht(MakerLinks::publicAccount())) {
        doFailFollow();
        return;
    }
    // The state is recorded only after the share call has reported success, and before the exit
    // starts.
    PromotionFollowUI::setFollowState();
    doBack();
}

void ConfirmPromotionFollow::doSuccessFollow()
{
    PromotionFollowUI::setFollowState();
}

void ConfirmPromotionFollow::doFailFollow()
{
    // Input is already off from the press; this starts the 1.0 s wait after which the player can
    // try again or go back.
    setTouch(m_isCanTouch, false, true, FAIL_LOCK_SECONDS);
    // The notice is given the parent, not this layer, so closing the panel does not take the
    // notice with it.
    FollowNotice::show(getParent());
}

void ConfirmPromotionFollow::doBack()
{
    m_isCanTouch = false;
    // RemoveSelf takes the layer out at the end of the exit, so no callback with a pointer to the
    // layer is needed.
    doUIExit(m_timeline, engine::RemoveSelf::create(), "Out", EXIT_SECONDS);
}

void ConfirmPromotionFollow::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event)
{
    if (takeBackKey(code, event, m_isCanTouch))
        doBack();
}
