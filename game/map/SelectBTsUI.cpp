/*
 * Runs the button bar of the map: it plays the bar's entry and exit animations and opens the
 * collection book, the shop or the settings. Two flags, m_isShown and m_isHidden, record where the
 * bar rests; both are false while "In" or "Out" is playing, and a request made then is kept as
 * pending until the animation's end event. Other animations are played directly and update the
 * same flags at their last frame. A button press locks touches on the map, fades it and starts the
 * matching exit animation. Notifications about ads and videos unlock the map, resume the music or
 * bring up a gift popup.
 */
#include "game/map/SelectBTsUI.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/Log.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/map/LoadingUI.h"
#include "game/map/SelectLayer.h"
#include "game/resources/GameSound.h"
#include "game/resources/SoundMgr.h"
#include "game/screens/PromotionActionUI.h"
#include "game/screens/RateUI.h"
#include "game/screens/SetUI.h"
#include "game/screens/ShopUI.h"
#include "game/services/ChannelMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/SceneKind.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr const char* LAYOUT_FILE = "choose_bt_ui.csb";
constexpr const char* IN_RETRY_KEY = "doInAtion";
constexpr int PROMOTION_Z = 10001;

// The size check comes first because the subtraction is unsigned and would wrap around for a text
// shorter than the ending.
bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

SelectBTsUI* SelectBTsUI::create(SelectLayer* map)
{
    return initialised(new SelectBTsUI(), map);
}

SelectBTsUI::~SelectBTsUI()
{
    // A bar that never entered the scene still observes.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

// Only stores the map pointer, without taking a reference. The timeline is not started here: until
// doTimeLine has run, play does nothing.
bool SelectBTsUI::init(SelectLayer* map)
{
    if (!engine::Layer::init())
        return false;
    setName("SelectBTsUI");
    m_selectLayer = map;
    m_root = UIHelper::addLayoutNode(this, LAYOUT_FILE);
    setBTsEvent();
    PromotionActionUI::showPromotionActionUI(map, PROMOTION_Z, SCENE_KIND_MAP);

    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    center.addObserver(
        this, [this](engine::Ref* object) { promotionCallback(object); }, NOTIFICATION_VIDEO_COMPLETED);
    center.addObserver(
        this, [this](engine::Ref* object) { interstitialClose(object); }, NOTIFICATION_INTERSTITIAL_CLOSE);
    center.addObserver(
        this, [this](engine::Ref* object) { adsUIExit(object); }, NOTIFICATION_SHOW_ADSUI_EXIT);
    return true;
}

// The observers capture this, so they go as soon as the bar leaves the scene and not only when it
// is destroyed.
void SelectBTsUI::onExit()
{
    engine::Layer::onExit();
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void SelectBTsUI::setBTsEvent()
{
    // Returns the button, or null if the layout has none of that name, so the caller can go on to
    // change it.
    auto listen = [this](const char* name) {
        auto* button = dynamic_cast<engine::Widget*>(UIHelper::getChild(m_root, name));
        if (button)
            button->addTouchEventListener(
                [this](engine::Ref* sender, engine::Widget::TouchEventType type) { onButton(sender, type); });
        return button;
    };
    listen("CollectBT");
    listen("ShopBT");
    // The settings button gets its listener only when it is also made visible; otherwise it is
    // hidden and left without one.
    if (ChannelMgr::getInstance()->isKTEnabled()) {
        if (engine::Widget* set = listen("SetBT"))
            set->setVisible(true);
    } else if (engine::Node* set = UIHelper::getChild(m_root, "SetBT")) {
        set->setVisible(false);
    }
}

void SelectBTsUI::doTimeLine()
{
    m_timeline = UIHelper::runPausedTimeline(m_root, LAYOUT_FILE);
    if (!m_timeline)
        return;
    m_timeline->setFrameEventCallFunc([this](const std::string& event, engine::Node*) { onFrameEvent(event); });
    m_timeline->setLastFrameCallFunc([this] { onAnimationEnd(); });
}

// The name is kept because the last-frame callback does not say which animation ended;
// onAnimationEnd reads it from m_playing.
void SelectBTsUI::play(const std::string& name)
{
    if (!m_timeline)
        return;
    m_playing = name;
    m_timeline->play(name, false);
}

// Each event is passed on to observers before the bar's own state changes, so an observer still
// sees the flags from before the end of "In" or "Out".
void SelectBTsUI::onFrameEvent(const std::string& event)
{
    engine::NotificationCenter::getInstance().post(NOTIFACATION_TIMELINE_ACTION, engine::StringObject::create(event));
    if (event == "InOverCallBack")
        inOver(true);
    else if (event == "OutOverCallBack")
        outOver();
}

// "In" and "Out" keep their books at their end events. The other animations that take the bar
// out or bring it back ("StroyOut", "ShopOut", "StroyIn", ...) count the same at their last
// frame: the screens that follow them call "In", which would find the bar still shown, and one
// started over "In" or "Out" cuts off that animation's end event.
void SelectBTsUI::onAnimationEnd()
{
    // These two are settled by onFrameEvent; handling them here too would run inOver or outOver
    // twice. "ShopOut" goes on to the suffix test and counts as hidden, "ShopIn" as shown.
    if (m_playing == "In" || m_playing == "Out")
        return;
    if (endsWith(m_playing, "Out"))
        outOver();
    else if (endsWith(m_playing, "In"))
        inOver(false);
}

// The rate prompt is considered only after a plain "In". If it opens, addRateUI has already sent
// the bar out, which also clears a pending "Out", so there is nothing more to do here.
void SelectBTsUI::inOver(bool rate)
{
    m_isShown = true;
    m_isHidden = false;
    if (rate && addRateUI())
        return;
    if (m_isOutPending)
        doAction("Out", true);
}

void SelectBTsUI::outOver()
{
    m_isShown = false;
    m_isHidden = true;
    if (m_isInPending)
        doAction("In", true);
}

// The latest request wins, so a waiting "Out" is dropped first. A hidden bar starts at once, a
// moving one remembers the wish for outOver, and a shown one needs nothing. m_isHidden is cleared
// before playing so that a second call during the animation does not start it again.
void SelectBTsUI::doInAtion(float /*dt*/)
{
    m_isOutPending = false;
    if (m_isHidden) {
        m_isHidden = false;
        m_isInPending = false;
        play("In");
    } else if (!m_isShown) {
        m_isInPending = true;
    }
}

// Mirror of doInAtion. For example, "Out" requested while "In" is playing only sets
// m_isOutPending; when "In" reports its end, inOver requests "Out" again and this time m_isShown
// lets it play.
void SelectBTsUI::doOutAction()
{
    m_isInPending = false;
    if (m_isShown) {
        m_isShown = false;
        m_isOutPending = false;
        play("Out");
    } else if (!m_isHidden) {
        m_isOutPending = true;
    }
}

// A delayed "In" goes through a timer under one key, and removing the old timer first restarts the
// wait. An immediate "Out" cancels that timer so the bar is not brought back behind it, while a
// delayed "Out" leaves it alone. Any other name is an animation played at once, without regard to
// the shown and hidden flags.
void SelectBTsUI::doAction(const std::string& name, bool delayed)
{
    if (name == "In") {
        if (delayed) {
            unschedule(IN_RETRY_KEY);
            schedule([this](float dt) { doInAtion(dt); }, IN_RETRY_KEY, IN_RETRY_SECONDS);
        } else {
            doInAtion(0);
        }
    } else if (name == "Out") {
        if (!delayed)
            unschedule(IN_RETRY_KEY);
        doOutAction();
    } else {
        unschedule(IN_RETRY_KEY);
        play(name);
    }
}

bool SelectBTsUI::addRateUI()
{
    if (UIHelper::m_successNums <= 0)
        return false;
    // Not over a map tutorial, shown or still to come on this map (the collection book's after
    // the reveal, the ending's after its first-win change): the prompt gets a later "In".
    DynamicData* progress = DynamicData::getInstance();
    if (m_selectLayer && (m_selectLayer->getGuideKind() != 0 || m_selectLayer->isStoryEndChangeDue() ||
                          progress->canShowCollectGuide() || progress->canShowStoryEndGuide()))
        return false;
    engine::LayerColor* backdrop = engine::LayerColor::create(engine::Color4B(0, 0, 0, RATE_BACKDROP_OPACITY));
    // The bar and the map change only after the prompt has really opened; if it refuses, inOver
    // continues as usual.
    if (!RateUI::show(this, backdrop, UIHelper::POPUP_Z))
        return false;
    // inOver has set m_isShown just before, so this "Out" plays at once instead of waiting.
    doAction("Out", false);
    if (m_selectLayer)
        m_selectLayer->fadeAction(MAP_FADE_SECONDS, true);
    return true;
}

// Ignored without a map or while the map is locked. The press effect runs for every touch phase,
// the action only for a completed tap.
void SelectBTsUI::onButton(engine::Ref* sender, engine::Widget::TouchEventType type)
{
    if (!m_selectLayer || !m_selectLayer->isCanTouch())
        return;
    doBTEffect(sender, type, false, BT_SOUND_CLICK);
    if (type != engine::Widget::TouchEventType::ENDED)
        return;
    auto* button = static_cast<engine::Node*>(sender);
    // Locked before anything else starts, so a second button cannot be used while the first one's
    // exit is running. In this class adsUIExit is what unlocks it.
    m_selectLayer->setIsCanTouch(false);
    m_selectLayer->fadeAction(MAP_FADE_SECONDS, true);
    // A delayed "In" still waiting would otherwise play over the exit animation that follows.
    unschedule(IN_RETRY_KEY);
    UIHelper::doPromotionUIOut(m_selectLayer);
    const std::string& name = button->getName();
    if (name == "CollectBT")
        toCollect();
    else if (name == "ShopBT")
        addShopUI();
    else if (name == "SetBT")
        addSetUI();
}

void SelectBTsUI::toCollect()
{
    play("CollectOut");
    // The loading scene is created inside the callback, so it is not built before the callback
    // runs.
    doUIExit(nullptr, engine::CallFunc::create([] {
                 GameSound::getInstance()->playEffect("TID_SOUND_SCENE_CHANGE");
                 engine::Scene* book = LoadingUI::createScene(SCENE_KIND_COLLECTION, 0, false);
                 engine::Director::getInstance().replaceScene(
                     engine::TransitionFade::create(SCENE_FADE_SECONDS, book, engine::Color3B::WHITE));
             }),
             "", EXIT_SECONDS);
}

void SelectBTsUI::addShopUI()
{
    play("ShopOut");
    // The callback captures the map instead of the bar, because the shop becomes a child of the
    // map. The settings popup in addSetUI is added to the bar itself.
    SelectLayer* map = m_selectLayer;
    doUIExit(nullptr, engine::CallFunc::create([map] {
                 if (auto* shop = initialised(new ShopUI(), map, SCENE_KIND_MAP))
                     map->addChild(shop, UIHelper::POPUP_Z);
             }),
             "", EXIT_SECONDS);
}

void SelectBTsUI::addSetUI()
{
    play("SetOut");
    SelectLayer* map = m_selectLayer;
    doUIExit(nullptr, engine::CallFunc::create([this, map] {
                 if (auto* set = initialised(new SetUI(), map))
                     addChild(set, UIHelper::POPUP_Z);
             }),
             "", EXIT_SECONDS);
}

void SelectBTsUI::interstitialClose(engine::Ref* /*object*/)
{
    engine::logDebug("SelectBTsUI", "----------------adsUIExit");
    SoundMgr* sound = SoundMgr::getInstance();
    sound->resumeEffect(sound->getMusicID());
}

void SelectBTsUI::adsUIExit(engine::Ref* /*object*/)
{
    if (m_selectLayer)
        m_selectLayer->setIsCanTouch(true);
}

// The flag for a life gift is used up here, so the next completed video takes the other branch
// unless it is set again. The gift is settled at once and only its popup waits for GIFT_DELAY,
// with the result captured by value.
void SelectBTsUI::promotionCallback(engine::Ref* /*object*/)
{
    SoundMgr* sound = SoundMgr::getInstance();
    sound->resumeEffect(sound->getMusicID());
    int gift;
    if (UIHelper::m_isMustGiftHp) {
        UIHelper::m_isMustGiftHp = false;
        gift = UIHelper::doHPGift(1);
    } else {
        if (m_selectLayer)
            m_selectLayer->fadeAction(GIFT_MAP_FADE_SECONDS, false);
        gift = UIHelper::hpAndPropGift();
    }
    SelectLayer* map = m_selectLayer;
    runAction(engine::Sequence::create(engine::DelayTime::create(GIFT_DELAY), engine::CallFunc::create([map, gift] {
                                           engine::Node* popup = UIHelper::createCsbNode("gift_ui.csb", "", false);
                                           // Either may be missing: the layout may fail to load,
                                           // and the bar can have been created without a map.
                                           if (!popup || !map)
                                               return;
                                           map->addChild(popup, UIHelper::POPUP_Z);
                                           UIHelper::setGiftUI(popup, gift, 1);
                                       })));
}
