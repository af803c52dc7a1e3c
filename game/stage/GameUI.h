#pragma once

#include "game/ui/BaseLayer.h"

#include <string>

namespace engine {
class ActionTimeline;
class Node;
class Ref;
class Text;
} // namespace engine
class Stage;

// The heads-up display of a stage: steps left, the three prop buttons with their counts, the
// restart and pause buttons, and the hearts panel of a restart that costs a heart. It carries
// out the props; the stage reads the armed prop to make a dye move.
class GameUI : public BaseLayer {
public:
    // 0 none, 1 fill, 2 dye, 3 hints.
    using PropType = int;
    static constexpr PropType PROP_NONE = 0;
    static constexpr PropType PROP_FILL = 1;
    static constexpr PropType PROP_DYE = 2;
    static constexpr PropType PROP_HINTS = 3;

    static constexpr int OVERLAY_Z = 10000;

    GameUI() = default;
    ~GameUI() override;
    void onExit() override;

    bool init(Stage* stage);
    void refreshStepText(bool burst, bool fillBurst);
    // The three counts, 0.2 s later.
    void refreshPropText(engine::Ref* object);
    void doBTs();
    void doPropBT(engine::Node* button);
    static PropType getPropType(const std::string& buttonName);
    static std::string getPropKey(PropType type);
    void doShopUI(const PropType& type);
    void doFillProp();
    // Moves nothing while no button is armed.
    void doPropBTAction(bool arm, bool used);
    // Restarts the stage in hint mode; with no hint to follow it only tells the player so.
    void doHintsProp(bool free);
    // A self-removing burst, named after its file, at the named node, on the display.
    void doPropBTParticle(const std::string& nodeName, const std::string& file);
    void doRestart(engine::Ref* button);
    void refreshHp(float dt);
    void doStop();
    // Plays the named animation once; an unknown or empty name plays nothing.
    void doAction(const std::string& name);

    void promotionCallback(engine::Ref* object);
    void interstitialClose(engine::Ref* object);
    void adsUIExit(engine::Ref* object);

    PropType getArmedProp() const { return m_propType; }
    // Arms a prop without its button (no rise, no burst); disarming clears it.
    void setArmedProp(PropType type) { m_propType = type; }
    engine::Node* getArmedButton() const { return m_propBT; }
    Stage* getStage() const { return m_stage; }
    engine::Node* getCsbNode() const { return m_csbNode; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }

private:
    static constexpr const char* REFRESH_HP_KEY = "refreshHp";

    void onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type);
    void entrance();
    void scheduleRefreshHp();

    engine::Node* m_csbNode = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    Stage* m_stage = nullptr;
    engine::Text* m_stepText = nullptr;
    engine::Text* m_fillText = nullptr;
    engine::Text* m_dyeText = nullptr;
    engine::Text* m_hintsText = nullptr;
    PropType m_propType = PROP_NONE;
    engine::Node* m_propBT = nullptr;
};
