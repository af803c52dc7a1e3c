#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/screens/OverlayOpener.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Event;
class Node;
class Ref;
} // namespace engine

// The ad offer of a broken gift pack: a panel over a stage or the map that offers an
// interstitial ad. Unlike other overlays it dims its opener (its parent) itself when it enters;
// on leaving it fades the opener back in and tells the opener's display or bar, which turn
// touch back on.
class ShowAdsUI : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "promotion_animation_ui.csb";
    static constexpr float FADE_SECONDS = 0.3f;
    static constexpr float EXIT_SECONDS = 1.0f;

    ShowAdsUI() = default;
    ~ShowAdsUI() override = default;

    bool init(int kind);
    void onEnter() override;
    void onExit() override;

    void doBack();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    bool isCanTouch() const { return m_isCanTouch; }
    int getKind() const { return m_opener.kind; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }

private:
    void dimOpener();
    void addCsbNode();
    void onButtonEnded(const std::string& name);

    bool m_isCanTouch = true;
    OverlayOpener m_opener;
    engine::Node* m_csbNode = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
};
