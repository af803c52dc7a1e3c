#pragma once

#include "game/ui/BaseLayer.h"

#include <string>
#include <vector>

class Stage;

// Placeholder of the heads-up display until it is built: it takes the calls the stage makes,
// keeps the armed prop the stage reads, and records every call in order so that what the stage
// asked of its display can be seen.
class GameUI : public BaseLayer {
public:
    // 0 none, 1 fill, 2 dye, 3 hints.
    using PropType = int;

    GameUI() = default;

    bool init(Stage* stage);
    void refreshStepText(bool burst, bool fillBurst);
    void doAction(const std::string& name);
    void doPropBTParticle(const std::string& nodeName, const std::string& file);
    // Disarming (arm false) leaves no prop armed.
    void doPropBTAction(bool arm, bool used);

    static PropType getPropType(const std::string& buttonName);
    static std::string getPropKey(PropType type);

    PropType getArmedProp() const { return m_propType; }
    void setArmedProp(PropType type) { m_propType = type; }

    Stage* getStage() const { return m_stage; }
    // "refreshStepText 1 0", "doAction In", "doPropBTParticle FillBT vnk_fill1.plist",
    // "doPropBTAction 0 1", ...
    const std::vector<std::string>& getCalls() const { return m_calls; }

private:
    Stage* m_stage = nullptr;
    PropType m_propType = 0;
    std::vector<std::string> m_calls;
};
