#pragma once

#include "engine/core/Math.h"

#include <SDL.h>

namespace engine {
class Application;
}

namespace desktop {

class DesktopView;

// Turns window events into the game's: the left mouse button is touch 0, Escape (or a
// device's back key) is BACK, minimising and restoring the window send the app to the
// background and back, and a resize refits the view.
class DesktopInput {
public:
    DesktopInput(DesktopView& view, engine::Application& app) : m_view(view), m_app(app) {}

    // False when the window is to close.
    bool handle(const SDL_Event& event);
    bool isMinimised() const { return m_minimised; }

private:
    void handleWindow(const SDL_WindowEvent& event);

    DesktopView& m_view;
    engine::Application& m_app;
    bool m_touchDown = false;
    engine::Vec2 m_lastTouch; // design coordinates
    bool m_minimised = false;
};

} // namespace desktop
