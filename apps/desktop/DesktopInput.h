#pragma once

#include "engine/core/Math.h"

#include <SDL.h>

namespace engine {
class Application;
}

namespace desktop {

class DesktopView;

// Turns window events into the game's: the left mouse button is touch 0, the mouse wheel is a
// two-finger pinch about the pointer (touches 1 and 2, spreading or closing a step a notch and
// lifted as cancelled once the wheel rests, so nothing under the fingers takes them for a tap),
// Escape (or a device's back key) is BACK, minimising and restoring the window send the app to
// the background and back, and a resize refits the view.
class DesktopInput {
public:
    DesktopInput(DesktopView& view, engine::Application& app) : m_view(view), m_app(app) {}

    // Finger distance of a pinch's first step, and the factor of one wheel notch.
    static constexpr float PINCH_START_SPAN = 40;
    static constexpr float PINCH_NOTCH_FACTOR = 1.1f;
    // Milliseconds the wheel rests before the pinch's fingers are lifted.
    static constexpr Uint32 PINCH_REST_MS = 200;

    // False when the window is to close.
    bool handle(const SDL_Event& event);
    // Once a frame, with SDL's clock in milliseconds: ends a pinch whose wheel has rested.
    void update(Uint32 nowMs);
    bool isMinimised() const { return m_minimised; }

private:
    void handleWindow(const SDL_WindowEvent& event);
    void handleWheel(const SDL_MouseWheelEvent& event);
    void endPinch();

    DesktopView& m_view;
    engine::Application& m_app;
    bool m_touchDown = false;
    engine::Vec2 m_lastTouch; // design coordinates
    engine::Vec2 m_pointer;   // design coordinates, with or without a button down
    bool m_pinching = false;
    float m_pinchSpan = 0;
    Uint32 m_lastWheelMs = 0;
    bool m_minimised = false;
};

} // namespace desktop
