/*
 * Runs a gift pack that floats over its opener until it is tapped or its time is up. Both ends go
 * through uiOut, which locks the touch, plays "Out" and removes the layer after a fixed delay. A
 * tap additionally cancels the timer and may add an ad offer to the opener. The opener is held by
 * kind as a map or a stage, and the helpers at the end choose between the two.
 */
#include "game/screens/PromotionActionUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/Random.h"
#include "game/map/SelectLayer.h"
#include "game/resources/GameSound.h"
#include "game/screens/ShowAdsUI.h"
#include "game/services/AdsMgr.h"
#include "game/stage/Stage.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr const char* OUT_KEY = "uiOut";

} // namespace

PromotionActionUI::~PromotionActionUI()
{
    // Repeated from onExit, which does not run for a layer that was initialised but never entered.
    removeTouchListener(m_touchListener);
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void PromotionActionUI::showPromotionActionUI(engine::Node* /*parent*/, int /*zOrder*/, int /*kind*/) {}

bool PromotionActionUI::init(engine::Node* opener, int kind)
{
    if (!engine::Layer::init())
        return false;
    setName("PromotionActionUI");
    m_opener = OverlayOpener::of(opener, kind);
    addCsbNode();
    m_touchListener = addTouchListener(this, {.began = &PromotionActionUI::onTouchBegan}, true, TOUCH_PRIORITY);
    // Scheduled under a key so that a tap can cancel it.
    scheduleOnce([this](float dt) { uiOut(dt); }, STAY_SECONDS, OUT_KEY);
    return true;
}

void PromotionActionUI::addCsbNode()
{
    m_timeline = UIHelper::runActionTimeline(UIHelper::addLayoutNode(this, LAYOUT_FILE), LAYOUT_FILE, "In", false);
    // Without a timeline the pack does not animate, but the tap and the timer work all the same.
    if (!m_timeline)
        return;
    engine::ActionTimeline* timeline = m_timeline;
    // Once in, the pack floats.
    m_timeline->setFrameEventCallFunc([timeline](const std::string& eventName, engine::Node*) {
        if (eventName == "InEndCallBack")
            timeline->play("Run", false);
    });
}

void PromotionActionUI::onExit()
{
    engine::Layer::onExit();
    removeTouchListener(m_touchListener);
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void PromotionActionUI::uiOut(float /*dt*/)
{
    m_isCanTouch = false;
    m_isGoingOut = true;
    if (m_timeline)
        m_timeline->play("Out", false);
    // Timed by the clock and not by the animation's end event, so the layer goes away even when
    // there is no timeline.
    runAction(engine::Sequence::create(engine::DelayTime::create(OUT_SECONDS), engine::RemoveSelf::create()));
}

bool PromotionActionUI::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    engine::Node* pack = UIHelper::getChild(this, "PromotionPack");
    if (!pack || !m_isCanTouch || !pack->getParent())
        return false;
    // A bounding box is expressed in the parent's coordinates, so the touch is converted to that
    // space. Returning false leaves a touch beside the pack to other listeners.
    if (!pack->getBoundingBox().containsPoint(pack->getParent()->convertTouchToNodeSpace(touch)))
        return false;
    // Cleared at once, so a second finger cannot break the pack again.
    m_isCanTouch = false;
    GameSound::getInstance()->playEffect("TID_SOUND_PROMOTION_BREAK");
    const float r = engine::Random::getInstance().randFloat();
    const bool ready = AdsMgr::getInstance()->isInterstitialReady();
    UIHelper::m_isMustGiftHp = false;
    engine::Node* opener = openerNode();
    // All three must hold: a draw of 0.3 passes and 0.5 does not, an interstitial has to be ready,
    // and there must be an opener to carry the offer.
    if (r < 0.5f && ready && opener) {
        // Added to the opener and not to this layer, which is about to be removed; one z-order
        // higher puts it in front of the leaving pack.
        if (auto* offer = initialised(new ShowAdsUI(), m_opener.kind))
            opener->addChild(offer, getLocalZOrder() + 1);
    }
    // Otherwise a timer due during "Out" would start the exit a second time.
    unschedule(OUT_KEY);
    uiOut(0);
    return true;
}

// The map is tried first, then the stage; without an opener nothing happens.
void PromotionActionUI::setParentTouch(bool on)
{
    if (m_opener.map)
        m_opener.map->setIsCanTouch(on);
    else if (m_opener.stage)
        m_opener.stage->setIsCanTouch(on);
}

// Null when the opener was of neither kind, which is why the offer checks it first.
engine::Node* PromotionActionUI::openerNode() const
{
    if (m_opener.map)
        return m_opener.map;
    return m_opener.stage;
}
