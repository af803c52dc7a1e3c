#pragma once

#include <string>

namespace engine {
class Label;
class LayerColor;
class Node;
class Renderer;
} // namespace engine

namespace desktop {

// A short line in the window that tells the player what the desktop did in place of a phone
// (a picture saved, a text copied). It lies over the game's frame, outside its scene graph,
// so scene changes leave it alone; a new notice replaces the one shown. Timed by the engine's
// monotonic clock.
class DesktopNotice {
public:
    static constexpr double SHOWN_SECONDS = 4.0;
    static constexpr double FADE_SECONDS = 0.5;

    DesktopNotice();
    ~DesktopNotice();
    DesktopNotice(const DesktopNotice&) = delete;
    DesktopNotice& operator=(const DesktopNotice&) = delete;

    void show(const std::string& text);
    // The notice on show now, "" when none is.
    std::string text() const;
    // Over the frame the renderer has just drawn, when a notice is on show.
    void drawOver(engine::Renderer& renderer);

private:
    engine::Node* m_root = nullptr; // retained; the panel and the label are its children
    engine::LayerColor* m_panel = nullptr;
    engine::Label* m_label = nullptr;
    double m_shownAt = 0;
};

} // namespace desktop
