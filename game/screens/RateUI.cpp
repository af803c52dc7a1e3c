#include "game/screens/RateUI.h"

#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/resources/TextMgr.h"
#include "game/services/PackageUtil.h"
#include "game/ui/PlaceholderPage.h"
#include "game/ui/TableFormat.h"

namespace {

constexpr const char* KEY_VERSION = "KEY_RATE_VERSION";
constexpr const char* KEY_ENABLE = "KEY_RATE_ENABLE";
constexpr const char* KEY_LAST_TIME = "KEY_RATE_LAST_RATE_TIME";
constexpr float MAP_FADE_SECONDS = 0.5f;

} // namespace

bool RateUI::show(engine::Node* parent, engine::Node* backdrop, int z)
{
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const double now = engine::Clock::getInstance().nowSeconds();
    const std::string version = PackageUtil::version();
    if (store.getString(KEY_VERSION) != version) {
        store.setString(KEY_VERSION, version);
        store.setBool(KEY_ENABLE, true);
        store.setDouble(KEY_LAST_TIME, now);
        store.flush();
    }
    if (!store.getBool(KEY_ENABLE))
        return false;
    if (now - static_cast<double>(static_cast<long long>(store.getDouble(KEY_LAST_TIME))) < WAIT_SECONDS)
        return false;
    auto* prompt = new RateUI();
    if (!prompt->init(backdrop)) {
        delete prompt;
        return false;
    }
    parent->addChild(prompt, z);
    prompt->release();
    store.setDouble(KEY_LAST_TIME, now);
    store.flush();
    return true;
}

bool RateUI::init(engine::Node* /*backdrop*/)
{
    if (!engine::Layer::init())
        return false;
    setName("RateUI");
    const std::string question =
        formatTableText(TextMgr::VALUE("TID_RATE_ARE_YOU_HAPPY"), TextMgr::VALUE("TID_APP_NAME").c_str());
    addChild(PlaceholderPage::create(question, {{"LaterBT", TextMgr::VALUE("TID_RATE_LATER")}},
                                     [this](const std::string&) {
                                         if (!m_isCanTouch)
                                             return;
                                         doNormalBTSound();
                                         back();
                                     }));
    return true;
}

void RateUI::back()
{
    m_isCanTouch = false;
    if (auto* bar = dynamic_cast<SelectBTsUI*>(getParent())) {
        bar->doAction("In", false);
        if (auto* map = dynamic_cast<SelectLayer*>(bar->getParent()))
            map->fadeAction(MAP_FADE_SECONDS, false);
    }
    removeFromParentAndCleanup(true);
}
