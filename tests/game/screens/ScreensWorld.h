#pragma once

#include "engine/java/JavaBridge.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "game/map/SelectBTsUI.h"
#include "game/resources/SoundMgr.h"
#include "game/screens/SetUI.h"
#include "game/screens/ShopUI.h"
#include "game/services/JavaCall.h"
#include "game/services/Umeng.h"
#include "game/ui/SceneKind.h"
#include "tests/game/map/MapWorld.h"

#include <map>
#include <string>
#include <vector>

namespace screenstest {

// The map of the sample pack with the screens over it, and a Java side that answers with a
// package, a version, an API level and the messaging apps' results the test sets, and keeps
// the links it was asked to open and the shares it was asked to make.
class ScreensWorld : public maptest::MapWorld {
protected:
    // The bar's "Out" runs 18 frames.
    static constexpr double BAR_OUT_SECONDS = 0.5;

    static constexpr const char* PACKAGE = "org.colourblocks.test";

    void SetUp() override
    {
        MapWorld::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& java = engine::JavaBridge::getInstance();
        java.install(JavaClass::COMMON, "openUrl", "(Ljava/lang/String;)V", [this](const engine::JavaArgs& args) {
            m_openedUrls.push_back(std::get<std::string>(args.at(0)));
            return engine::JavaValue{};
        });
        java.install(JavaClass::PACKAGE_UTIL, "packageName", "()Ljava/lang/String;",
                     [](const engine::JavaArgs&) { return engine::JavaValue{std::string(PACKAGE)}; });
        java.install(JavaClass::PACKAGE_UTIL, "versionName", "()Ljava/lang/String;",
                     [this](const engine::JavaArgs&) { return engine::JavaValue{m_version}; });
        java.install(JavaClass::COMMON, "getUserApiLevel", "()I",
                     [this](const engine::JavaArgs&) { return engine::JavaValue{m_apiLevel}; });
        for (const char* method : {"followWecaht", "addQQGroup"})
            java.install(JavaClass::SHARE, method, "(Ljava/lang/String;)Z",
                         [this, method](const engine::JavaArgs& args) {
                             m_messaging.push_back(std::string(method) + " " + std::get<std::string>(args.at(0)));
                             return engine::JavaValue{m_messagingOpens};
                         });
        java.install(JavaClass::SHARE, "systemShare",
                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                     [this](const engine::JavaArgs& args) {
                         std::vector<std::string> texts;
                         for (const engine::JavaValue& arg : args)
                             texts.push_back(std::get<std::string>(arg));
                         m_shares.push_back(texts);
                         return engine::JavaValue{};
                     });
        __Umeng::setConfigParamSource([this](const std::string& key) {
            const auto it = m_params.find(key);
            return it == m_params.end() ? std::string() : it->second;
        });
    }

    void TearDown() override
    {
        __Umeng::setConfigParamSource(nullptr);
        engine::JavaBridge::getInstance().uninstallAll();
        MapWorld::TearDown();
    }

    // The installed version code: 0 or more turns the remote ads switch, and with it the
    // social switch, off.
    static void installedVersionCode(int code)
    {
        engine::JavaBridge::getInstance().install(JavaClass::PACKAGE_UTIL, "versionCode", "()I",
                                                  [code](const engine::JavaArgs&) { return engine::JavaValue{code}; });
    }

    // A map after a few wins, touchable and with nothing left to show.
    void openQuietMap()
    {
        playedUpTo(5);
        openMap();
        advance(2);
        ASSERT_TRUE(map()->isCanTouch());
    }
    // The bar out of sight, as it is under the pop-ups the map opens, so that bringing it back
    // shows.
    void hideBar()
    {
        map()->m_selectBTsUI->doAction("Out", false);
        advance(BAR_OUT_SECONDS);
        ASSERT_TRUE(map()->m_selectBTsUI->isHidden());
    }
    // The settings panel as the bar's settings button opens it: the bar on its way out, the map
    // faded out and locked, the panel on the bar.
    SetUI* openSettings()
    {
        map()->m_selectBTsUI->doAction("Out", false);
        map()->setIsCanTouch(false);
        map()->fadeAction(0.5f, true);
        SetUI* panel = SetUI::create(map());
        map()->m_selectBTsUI->addChild(panel, UIHelper::POPUP_Z);
        return panel;
    }

    // The stage after which the story does not go on yet (30, on a branch played to 29),
    // scrolled into view on the map and tapped: the to-be-continued pop-up is on its way.
    void tapTheStageTheStoryStopsAt()
    {
        playedUpTo(15);
        complete({15, 26, 29});
        unlock({30});
        save()->setLastStageSid(29);
        openMap();
        advance(2);
        map()->scrollToBT(button(30), 0, 0.5f);
        tick();
        tapButton(button(30));
    }

    // The shop as the map's screens open it: the map locked and faded out, the shop over it.
    ShopUI* openShop()
    {
        map()->setIsCanTouch(false);
        map()->fadeAction(0.3f, true);
        auto* shop = new ShopUI();
        shop->init(map(), SCENE_KIND_MAP);
        shop->autorelease();
        map()->addChild(shop, UIHelper::POPUP_Z);
        return shop;
    }

    static engine::Node* find(engine::Node* under, const std::string& name)
    {
        engine::Node* node = UIHelper::getChild(under, name);
        EXPECT_NE(node, nullptr) << name;
        return node;
    }
    static void tapIn(engine::Node* under, const std::string& name)
    {
        if (engine::Node* node = find(under, name))
            test::TouchDriver::tapNode(node);
    }
    // Whether the map is as its overlays leave it: faded out and locked.
    static bool mapHandedOver() { return !map()->isCanTouch() && map()->getSelectScroll()->getOpacity() == 0; }

    // The last started sound of a file is still playing.
    static bool playing(const std::string& file)
    {
        engine::AudioEngine& audio = engine::AudioEngine::getInstance();
        int id = -1;
        for (const engine::AudioCall& call : audio.calls())
            if (call.op == "play" && call.path.size() >= file.size() &&
                call.path.compare(call.path.size() - file.size(), file.size(), file) == 0)
                id = call.id;
        return id >= 0 && audio.getState(id) == engine::AudioState::Playing;
    }

    // A key listener asked after every screen: it hears the back key unless a screen stops it.
    int keysHeardBelow()
    {
        if (!m_below) {
            m_below = engine::EventListenerKeyboard::create();
            m_below->onKeyReleased = [this](engine::EventKeyboard::KeyCode, engine::Event*) { ++m_heardBelow; };
            engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(m_below, 1);
        }
        return m_heardBelow;
    }

    std::vector<std::string> m_openedUrls;
    std::vector<std::string> m_messaging;
    std::vector<std::vector<std::string>> m_shares;
    std::map<std::string, std::string> m_params;
    std::string m_version = "1.0";
    int m_apiLevel = 23;
    bool m_messagingOpens = false;
    engine::EventListenerKeyboard* m_below = nullptr;
    int m_heardBelow = 0;
};

} // namespace screenstest
