#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/ui/BaseLayer.h"

namespace engine {
class ActionTimeline;
class Event;
} // namespace engine

// Asks the player to download the official version. Its download button opens the remote
// update link; its back button or the back key goes on to the opening animation. A forced
// update hides the back button and ignores the back key, so only the download is left.
class DownloadOfficialUI : public BaseLayer {
public:
    static constexpr const char* LAYOUT_FILE = "official_ads.csb";
    static constexpr float TOUCH_ON_DELAY = 0.5f;
    // Single precision of 5/12 s, the length of "Out".
    static constexpr float OUT_SECONDS = 0.41666666f;

    static DownloadOfficialUI* create();
    bool init() override;
    void onExit() override;

    void addCsbNode();
    void setBTEvents();
    void setText();
    // Over the headphone notice, on to the opening animation; over any other parent, "Out"
    // and away. Either way no further touch or key acts.
    void doBack();
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    bool isCanTouch() const { return m_isCanTouch; }

protected:
    DownloadOfficialUI() = default;

private:
    void onButtonEnded(const std::string& name);

    engine::Node* m_csbNode = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    bool m_isCanTouch = false;
};
