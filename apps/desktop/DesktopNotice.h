#pragma once

#include <memory>
#include <string>

namespace engine {
class Canvas;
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
    // The frame to show: the one the renderer has just drawn, or, while a notice is on show, a
    // copy of it with the notice over it. The frame buffer itself stays as the scene drew it,
    // since the renderer's next frame redraws only what changed in it.
    const engine::Canvas& over(engine::Renderer& renderer);

private:
    engine::Node* m_root = nullptr; // retained; the panel and the label are its children
    engine::LayerColor* m_panel = nullptr;
    engine::Label* m_label = nullptr;
    double m_shownAt = 0;
    std::unique_ptr<engine::Canvas> m_shown; // the frame with the notice, made at the first notice
};

} // namespace desktop
