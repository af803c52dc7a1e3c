#pragma once

#include "game/ui/BaseLayer.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// Asks, at most once every two days and only until the player agrees to rate this version,
// whether they like the game, then offers the store's page (or feedback, which opens it too)
// and the maker's other games. Built from plain nodes; it swallows every touch while shown.
class RateUI : public BaseLayer {
public:
    static constexpr const char* KEY_RATE_VERSION = "KEY_RATE_VERSION";
    static constexpr const char* KEY_RATE_ENABLE = "KEY_RATE_ENABLE";
    static constexpr const char* KEY_RATE_LAST_RATE_TIME = "KEY_RATE_LAST_RATE_TIME";
    // Two days and one second.
    static constexpr long long WAIT_SECONDS = 172801;
    static constexpr float SIZE_OF_VISIBLE = 0.8f;
    static constexpr float LABEL_FONT_SIZE = 40;
    static constexpr float BUTTON_FONT_SIZE = 30;
    static constexpr float MAP_FADE_SECONDS = 0.5f;

    // The gate: a new version name resets the prompt and restarts the wait; once due, a prompt
    // is added to parent at z and the wait starts again. The backdrop is not used.
    static bool show(engine::Node* parent, engine::Node* backdrop, int z);

    bool init(engine::Node* backdrop);
    void initAskNode();
    void initRateNode();
    void initFeedbackNode();
    void createLabel(engine::Node* page, const std::string& text);
    // Button index (0 to 2) of page; its release runs callback.
    void createButton(engine::Node* page, std::function<void()> callback, const std::string& title, int index);
    // Closes the prompt: the bar's "In" and the map's fade in when it came over the map's bar.
    void back();
    // The links open after the prompt is gone, so they touch nothing of it.
    static void rateGame();
    static void moreGame();

    engine::Node* getAskNode() const { return m_askNode; }
    engine::Node* getRateNode() const { return m_rateNode; }
    engine::Node* getFeedbackNode() const { return m_feedbackNode; }

protected:
    RateUI() = default;

private:
    engine::Node* createPage();

    engine::Node* m_contentNode = nullptr;
    engine::Sprite* m_frame = nullptr;
    engine::Node* m_askNode = nullptr;
    engine::Node* m_rateNode = nullptr;
    engine::Node* m_feedbackNode = nullptr;
};
