#include "game/screens/ShopUI.h"

#include "game/resources/GameSound.h"
#include "game/stage/Stage.h"

ShopUI* ShopUI::create()
{
    auto* shop = new ShopUI();
    if (!shop->init()) {
        delete shop;
        return nullptr;
    }
    shop->autorelease();
    return shop;
}

bool ShopUI::init()
{
    if (!engine::Layer::init())
        return false;
    m_isStandalone = true;
    setName("ShopUI");
    return true;
}

bool ShopUI::init(engine::Node* opener, int kind)
{
    if (!engine::Layer::init())
        return false;
    GameSound::getInstance()->playMusic("TID_SOUND_PURCHASE_BGM", true);
    m_kind = kind;
    if (kind == 3)
        m_stage = dynamic_cast<Stage*>(opener);
    setName("ShopUI");
    return true;
}

void ShopUI::doBack()
{
    if (!m_isStandalone && m_kind == 3 && m_stage) {
        GameSound::getInstance()->playMusic("TID_SOUND_GAME_BGM", true);
        m_stage->gamesFadeAction(0.3f, false);
        m_stage->setIsCanTouch(true);
    }
    removeFromParent();
}
