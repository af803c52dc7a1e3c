#include "game/stage/GameUI.h"

#include "game/data/GameConstants.h"

bool GameUI::init(Stage* stage)
{
    if (!engine::Layer::init())
        return false;
    m_stage = stage;
    setName("GameUI");
    m_calls.push_back("init");
    return true;
}

void GameUI::refreshStepText(bool burst, bool fillBurst)
{
    m_calls.push_back(std::string("refreshStepText ") + (burst ? "1" : "0") + (fillBurst ? " 1" : " 0"));
}

void GameUI::doAction(const std::string& name)
{
    m_calls.push_back("doAction " + name);
}

void GameUI::doPropBTParticle(const std::string& nodeName, const std::string& file)
{
    m_calls.push_back("doPropBTParticle " + nodeName + " " + file);
}

void GameUI::doPropBTAction(bool arm, bool used)
{
    m_calls.push_back(std::string("doPropBTAction ") + (arm ? "1" : "0") + (used ? " 1" : " 0"));
    if (!arm)
        m_propType = 0;
}

GameUI::PropType GameUI::getPropType(const std::string& buttonName)
{
    if (buttonName == "FillBT")
        return 1;
    if (buttonName == "DyeingBT")
        return 2;
    if (buttonName == "HintsBT")
        return 3;
    return 0;
}

std::string GameUI::getPropKey(PropType type)
{
    switch (type) {
    case 1:
        return FILL_STEP_PROP_KEY;
    case 2:
        return DYE_PROP_KEY;
    case 3:
        return HINTS_PROP_KEY;
    default:
        return "";
    }
}
