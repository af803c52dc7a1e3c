#pragma once

#include "engine/java/JavaBridge.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/PageView.h"
#include "game/data/DataMgr.h"
#include "game/map/LoadingUI.h"
#include "game/screens/ShopUI.h"
#include "game/services/JavaCall.h"
#include "game/services/JavaEntryPoints.h"
#include "tests/game/map/MapWorld.h"
#include "tests/support/Play.h"

#include <algorithm>
#include <string>
#include <vector>

namespace shoptest {

// The sample pack's stages and map, with the shop's own look-ups: its buttons, the share calls
// that reach the Java side, the Java side's share success, and the hearts.
class ShopWorld : public maptest::MapWorld {
protected:
    void TearDown() override
    {
        engine::JavaBridge::getInstance().uninstallAll();
        MapWorld::TearDown();
    }

    // Through the loading screen to the pack's stage, touchable.
    Stage1* enterStage(int sid)
    {
        runScene(LoadingUI::createScene(3, sid, false));
        play::waitFor([] { return play::stage() != nullptr; }, 30);
        Stage1* stage = play::stage();
        if (stage)
            play::waitFor([stage] { return stage->isCanTouch(); }, 5);
        return stage;
    }

    // The map after a few wins, settled and touchable.
    SelectLayer* mapReady()
    {
        playedUpTo(5);
        SelectLayer* layer = openMap();
        advance(2);
        return layer;
    }

    // A scene of its own, with nothing drawing random numbers: a layer to put a screen on.
    engine::Node* plainScreen()
    {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        runScene(scene);
        return layer;
    }

    // A shop over opener as the stage's and the map's screens add it, or standalone (null opener).
    static ShopUI* addShop(engine::Node* parent, engine::Node* opener, int kind)
    {
        ShopUI* shop = nullptr;
        if (opener) {
            shop = new ShopUI();
            shop->init(opener, kind);
            shop->autorelease();
        } else {
            shop = ShopUI::create();
        }
        parent->addChild(shop, UIHelper::POPUP_Z);
        return shop;
    }
    static ShopUI* shopOn(engine::Node* parent)
    {
        return parent ? dynamic_cast<ShopUI*>(parent->getChildByName("ShopUI")) : nullptr;
    }
    static engine::Node* node(engine::Node* root, const char* name) { return UIHelper::getChild(root, name); }
    static void tapNamed(engine::Node* root, const char* name) { test::TouchDriver::tapNode(node(root, name)); }

    // --- the Java side ---------------------------------------------------------------------
    // A Java part that answers a version code of 0: the remote ads switch, off by default, rules.
    static void adsOff()
    {
        engine::JavaBridge::getInstance().install(JavaClass::PACKAGE_UTIL, "versionCode", "()I",
                                                  [](const engine::JavaArgs&) { return engine::JavaValue(0); });
    }
    // The share sheets the game opened, each with its four texts.
    static std::vector<engine::JavaArgs> shares()
    {
        std::vector<engine::JavaArgs> out;
        for (const engine::JavaBridge::Call& call : engine::JavaBridge::getInstance().calls())
            if (call.classPath == JavaClass::SHARE && call.method == "systemShare")
                out.push_back(call.args);
        return out;
    }
    // What the Java side calls once the player has shared.
    static void shareSucceeds() { Java_com_framework_common_Share_nativeShareSuccessNotification(nullptr, nullptr); }

    static int hearts() { return DataMgr::getInstance()->getHeart(); }
    // Spends hearts down to n, one spend for each heart above it: a spend that takes none
    // fails the test here instead of spinning.
    static void keepHearts(int n)
    {
        const int wanted = std::min(hearts(), n);
        for (int spends = hearts() - n; spends > 0; --spends)
            DataMgr::getInstance()->lostHeart();
        EXPECT_EQ(hearts(), wanted) << "each spend takes one heart";
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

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

private:
    engine::EventListenerKeyboard* m_below = nullptr;
    int m_heardBelow = 0;
};

} // namespace shoptest
