#include "game/screens/DownQuelmAppUI.h"

#include "game/map/SelectBTsUI.h"
#include "game/map/SelectLayer.h"
#include "game/resources/TextMgr.h"
#include "game/services/UmengConfigMgr.h"
#include "game/ui/PlaceholderPage.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr int EVERY_NTH_MAP = 5;
constexpr float MAP_FADE_SECONDS = 0.5f;

} // namespace

bool DownQuelmAppUI::show(engine::Node* parent)
{
    if (!UmengConfigMgr::getInstance()->isCanDownQuelmApp() || UIHelper::m_inSelectNums % EVERY_NTH_MAP != 0)
        return false;
    auto* prompt = new DownQuelmAppUI();
    if (!prompt->init()) {
        delete prompt;
        return false;
    }
    parent->addChild(prompt, UIHelper::POPUP_Z);
    prompt->release();
    return true;
}

void DownQuelmAppUI::onEnter()
{
    engine::Layer::onEnter();
    m_selectLayer = dynamic_cast<SelectLayer*>(getParent());
    m_isCanTouch = true;
    setName("DownQuelmAppUI");
    addChild(PlaceholderPage::create(TextMgr::VALUE("TID_APPDOWN_TITLE"), {{"BackBT", TextMgr::VALUE("TID_APPDOWN_BT_NO")}},
                                     [this](const std::string&) {
                                         if (m_isCanTouch)
                                             doExitLayer();
                                     }));
}

void DownQuelmAppUI::doExitLayer()
{
    m_isCanTouch = false;
    if (m_selectLayer) {
        m_selectLayer->fadeAction(MAP_FADE_SECONDS, false);
        m_selectLayer->m_selectBTsUI->doAction("In", false);
    }
    removeFromParentAndCleanup(true);
}
