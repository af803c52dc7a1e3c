/*
 * Launches the game and, each time the app leaves or returns to the foreground, decides on
 * reminders and gifts. Launch puts the view, search paths, save guard and framework in place
 * before the first scene runs. Leaving may issue a notice and restamps a follow visit that has
 * just begun; returning measures that visit and checks for the app gift. The two moments share
 * flags in the key-value store and the time in UIHelper::m_inFollowTime, so a visit is judged by
 * what the last departure left there.
 */
#include "game/app/AppDelegate.h"

#include "engine/action/Actions.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "game/app/Framework.h"
#include "game/app/SearchPaths.h"
#include "game/data/DataMgr.h"
#include "game/data/GameConstants.h"
#include "game/data/SaveGuard.h"
#include "game/map/LaunchScene.h"
#include "game/resources/TextMgr.h"
#include "game/services/Notification.h"
#include "game/services/UmengConfigMgr.h"
#include "game/ui/UIHelper.h"

#include <cmath>
#include <cstdint>

#ifndef GL_VIEW_NAME
#define GL_VIEW_NAME "ColourBlocks"
#endif

namespace {

constexpr const char* LAST_NOTICE_TIME_KEY = "LAST_NOTICE_TIME";
constexpr int64_t NOTICE_PERIOD = 259200; // three days, in seconds
// A departure within this many seconds of the stored follow time counts as part of the follow
// visit; a later one ends it.
constexpr int64_t FOLLOW_LEAVE_WINDOW = 10;
constexpr const char* DOWNING_HUB_APP_KEY = "KEY_IS_DOWNING_QUELMAPP";
// A follow visit must last this long to earn the gift.
constexpr int64_t FOLLOW_VISIT_CN = 10;
constexpr int64_t FOLLOW_VISIT_OTHER = 7;
constexpr int FOLLOW_GIFT_COUNT = 2;
constexpr int HUB_APP_GIFT_COUNT = 3;
constexpr float GIFT_POPUP_DELAY = 0.2f;

// Drops the fraction, so a visit from 1000.2 to 1009.9 measures 1009 - 1000 = 9 seconds, which is
// short of a 10-second threshold.
int64_t nowWholeSeconds()
{
    return static_cast<int64_t>(std::floor(engine::Clock::getInstance().nowSeconds()));
}

// The gift pop-up, 0.2 s from now, on the scene running now (it goes with that scene).
void showGiftPopupLater(int giftCode, int count)
{
    // Without a running scene the pop-up is skipped. The callers have recorded the gift by then,
    // so only its display is lost.
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    // The callback can hold the plain scene pointer because the action runs on that same scene.
    scene->runAction(engine::Sequence::create(
        engine::DelayTime::create(GIFT_POPUP_DELAY), engine::CallFunc::create([scene, giftCode, count] {
            engine::Node* popup = UIHelper::createCsbNode("gift_ui.csb", "", false);
            if (!popup) {
                return;
            }
            scene->addChild(popup, UIHelper::POPUP_Z);
            UIHelper::setGiftUI(popup, giftCode, count);
        })));
}

} // namespace

void AppDelegate::initGLContextAttrs()
{
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    engine::Director& director = engine::Director::getInstance();
    // A view that was set earlier is kept; the headless one is created only when there is none.
    if (!director.getOpenGLView()) {
        director.setOpenGLView(engine::GLViewHeadless::create(GL_VIEW_NAME));
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60);
    director.getOpenGLView()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::EXACT_FIT);

    // The search paths come before the framework and the first scene, so that lookups made there
    // already go through the resource folders.
    engine::FileSystem::getInstance().setSearchPaths(resourceSearchPaths());
    SaveGuard::prepare();

    __Framework::getInstance()->init();

    director.runWithScene(LaunchScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    doNotice();
    engine::Director::getInstance().stopAnimation();
    __Framework::getInstance()->applicationDidEnterBackground();

    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    if (store.getBool(IS_FOLLOWING_KEY, false)) {
        const int64_t now = nowWholeSeconds();
        // With a stored time of 1000, leaving at 1004 moves it to 1004, so the visit is measured
        // from the departure. Leaving at 1010 or later clears the flag, and the next return gives
        // no gift.
        if (now - static_cast<int64_t>(UIHelper::m_inFollowTime) >= FOLLOW_LEAVE_WINDOW) {
            store.setBool(IS_FOLLOWING_KEY, false);
        } else {
            UIHelper::m_inFollowTime = static_cast<time_t>(now);
        }
    }
}

void AppDelegate::applicationWillEnterForeground()
{
    engine::Director::getInstance().startAnimation();
    __Framework::getInstance()->applicationWillEnterForeground();
    doFollowGift();
    doDownAppGift();
}

void AppDelegate::doFollowGift()
{
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // Both flags must agree: a visit is under way and the gift has not been given before.
    if (!store.getBool(IS_FOLLOWING_KEY, false) || store.getBool(FOLLOW_GIFT_KEY, false)) {
        return;
    }
    // Cleared whatever the visit's length: a short visit forfeits the gift.
    store.setBool(IS_FOLLOWING_KEY, false);
    const int64_t threshold = engine::Language::getInstance().current() == engine::LanguageType::Chinese
                                  ? FOLLOW_VISIT_CN
                                  : FOLLOW_VISIT_OTHER;
    // Stamped at 1004 and back at 1012, the visit lasts 8 seconds: enough for the threshold of 7,
    // too short for the Chinese one of 10.
    if (nowWholeSeconds() - static_cast<int64_t>(UIHelper::m_inFollowTime) < threshold) {
        return;
    }
    store.setBool(FOLLOW_GIFT_KEY, true);
    // doPropGift runs at once, as an argument, and its result tells the delayed pop-up which gift
    // to show. It therefore runs even when no pop-up can appear.
    showGiftPopupLater(UIHelper::doPropGift(FOLLOW_GIFT_COUNT), FOLLOW_GIFT_COUNT);
}

void AppDelegate::doDownAppGift()
{
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const bool armed = store.getBool(DOWNING_HUB_APP_KEY, false);
    // Cleared before the checks, so one return uses the flag up even if the app turns out not to
    // be installed.
    store.setBool(DOWNING_HUB_APP_KEY, false);
    if (!armed || !UmengConfigMgr::getInstance()->isInstllQuelmApp() || DataMgr::getInstance()->isGetDownAppGift()) {
        return;
    }
    // The gift is marked as taken and the hints are added now; the pop-up that follows only shows
    // them.
    DataMgr::getInstance()->getDownAppGift();
    DataMgr::getInstance()->addProp(HINTS_PROP_KEY, HUB_APP_GIFT_COUNT);
    showGiftPopupLater(UIHelper::GIFT_HINTS, HUB_APP_GIFT_COUNT);
}

void AppDelegate::doNotice()
{
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const auto last = static_cast<int64_t>(store.getDouble(LAST_NOTICE_TIME_KEY, 0));
    const int64_t now = nowWholeSeconds();
    if (now - last < NOTICE_PERIOD) {
        return;
    }
    // The time is stored even when no notice follows. On the first run last is 0, so this merely
    // starts the three-day period, and the earliest notice comes with a departure after it has
    // passed.
    store.setDouble(LAST_NOTICE_TIME_KEY, static_cast<double>(now));
    if (last != 0) {
        // The remainder is 0 to 4, so pick is 1 to 5: a random 12 gives 3 and the text id
        // TID_UI_NOTICE_WORDS3.
        const unsigned pick = engine::Random::getInstance().rand32() % 5 + 1;
        const std::string text = TextMgr::VALUE("TID_UI_NOTICE_WORDS" + std::to_string(pick));
        __Notification::localNotification(text, static_cast<int>(NOTICE_PERIOD), "");
    }
}

extern "C" void app_library_init()
{
    ENGINE_LOG_DEBUG("main", "native library loaded: creating the application");
    // A static local is initialised once, so a repeated call creates no second application.
    static AppDelegate* application = new AppDelegate();
    (void)application;
}
