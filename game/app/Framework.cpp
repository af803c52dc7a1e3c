/*
 * Starts the game's services in a fixed order and relays background and foreground moments to
 * analytics, sound and notification observers. Several steps of init call getInstance and drop the
 * result, as the call itself is what is wanted. Both relays keep the same order: analytics, sound,
 * then the notification, so observers run after the sound state has changed.
 */
#include "game/app/Framework.h"

#include "engine/platform/NotificationCenter.h"
#include "game/data/GameConstants.h"
#include "game/data/StageMgr.h"
#include "game/resources/SoundMgr.h"
#include "game/resources/TextMgr.h"
#include "game/resources/TexturesMgr.h"
#include "game/services/AdsMgr.h"
#include "game/services/ChannelMgr.h"
#include "game/services/KTPlayMgr.h"
#include "game/services/LBMgr.h"
#include "game/services/Notification.h"
#include "game/services/Platform.h"
#include "game/services/QuelmAdsMgr.h"
#include "game/services/ServiceKeys.h"
#include "game/services/Umeng.h"
#include "game/services/UmengConfigMgr.h"
#include "game/stage/GameColorMgr.h"

__Framework* __Framework::s_instance = nullptr;

__Framework* __Framework::getInstance()
{
    if (!s_instance) {
        // The first call comes during start-up; the object is not deleted here and serves for the
        // rest of the run.
        s_instance = new __Framework();
    }
    return s_instance;
}

void __Framework::init()
{
    __Platform::init();
    LBMgr::getInstance();
    SoundMgr::getInstance();
    TextMgr::getInstance();
    TexturesMgr::getInstance();
    AdsMgr::getInstance();
    ChannelMgr::getInstance();
    // ChannelMgr comes before this because analytics is started with its channel name. The c_str
    // pointer is only sure to last until this statement ends.
    __Umeng::start(ServiceKeys::analyticsAppKey(), ChannelMgr::getInstance()->getCurChannelName().c_str());
    // The callback is set only where KTPlay reports that it can be used.
    if (KTPlayMgr::isCanUseKT()) {
        KTPlayMgr::setActivityStatusChangedCallback();
    }
    StageMgr::getInstance();
    GameColorMgr::getInstance();
    QuelmAdsMgr::getInstance();
    UmengConfigMgr::getInstance();
    __Notification::registerUserNotificationSettings();
}

void __Framework::applicationDidEnterBackground()
{
    __Umeng::applicationDidEnterBackground();
    SoundMgr::getInstance()->pauseAll();
    engine::NotificationCenter::getInstance().post(NOTIFICATION_DIDENTER_BACKGROUND);
}

void __Framework::applicationWillEnterForeground()
{
    __Umeng::applicationWillEnterForeground();
    SoundMgr::getInstance()->resumeAll();
    // There is no separate foreground name: the one observer reacts to both moments alike.
    engine::NotificationCenter::getInstance().post(NOTIFICATION_DIDENTER_BACKGROUND);
}
