/*
 * Translates SDL events into calls on the shared input queue, the view and the application. Mouse
 * positions go through the view's window mapping first, so the queue receives design coordinates.
 * Flags remember an open touch, an open pinch and the minimised state, which keeps begins and ends
 * paired. Besides handle(), update() has to be called regularly, because a wheel sends no event
 * when it stops turning.
 */
#include "apps/desktop/DesktopInput.h"

#include "apps/desktop/DesktopView.h"
#include "engine/scene/Application.h"
#include "engine/scene/InputQueue.h"

#include <cstdlib>

namespace desktop {

namespace {

constexpr int TOUCH_ID = 0;
constexpr int PINCH_LEFT_ID = 1;
constexpr int PINCH_RIGHT_ID = 2;

bool isBackKey(const SDL_KeyboardEvent& key)
{
    return key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_AC_BACK;
}

} // namespace

bool DesktopInput::handle(const SDL_Event& event)
{
    engine::InputQueue& input = engine::InputQueue::getInstance();
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !m_touchDown) {
            m_touchDown = true;
            m_lastTouch = m_view.windowToDesign({float(event.button.x), float(event.button.y)});
            input.touchBegan(TOUCH_ID, m_lastTouch);
        }
        break;
    case SDL_MOUSEMOTION:
        // Followed without a button down too, because a wheel pinch is centred on this point.
        m_pointer = m_view.windowToDesign({float(event.motion.x), float(event.motion.y)});
        if (m_touchDown) {
            m_lastTouch = m_pointer;
            input.touchMoved(TOUCH_ID, m_lastTouch);
        }
        break;
    case SDL_MOUSEWHEEL:
        handleWheel(event.wheel);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_touchDown) {
            m_touchDown = false;
            input.touchEnded(TOUCH_ID, m_view.windowToDesign({float(event.button.x), float(event.button.y)}));
        }
        break;
    case SDL_KEYDOWN:
        // A held key arrives as repeated key-downs; only the first one is passed on as a press.
        if (isBackKey(event.key) && event.key.repeat == 0) {
            input.keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
        }
        break;
    case SDL_KEYUP:
        if (isBackKey(event.key)) {
            input.keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
        }
        break;
    case SDL_WINDOWEVENT:
        handleWindow(event.window);
        break;
    default:
        break;
    }
    return true;
}

void DesktopInput::handleWheel(const SDL_MouseWheelEvent& event)
{
    // A flipped wheel reports its values negated, so this makes positive mean up again. Purely
    // sideways scrolling leaves y at 0 and starts no pinch.
    const int notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    if (notches == 0) {
        return;
    }
    engine::InputQueue& input = engine::InputQueue::getInstance();
    if (!m_pinching) {
        m_pinching = true;
        m_pinchSpan = PINCH_START_SPAN;
        const engine::Vec2 start(m_pinchSpan / 2, 0);
        input.touchBegan(PINCH_LEFT_ID, m_pointer - start);
        input.touchBegan(PINCH_RIGHT_ID, m_pointer + start);
    }
    // Up spreads the fingers (zoom in), down closes them.
    for (int i = 0; i < std::abs(notches); ++i) {
        m_pinchSpan = notches > 0 ? m_pinchSpan * PINCH_NOTCH_FACTOR : m_pinchSpan / PINCH_NOTCH_FACTOR;
    }
    const engine::Vec2 spread(m_pinchSpan / 2, 0);
    // From a fresh span of 40, one notch up gives 44, which puts the fingers 22 either side of the
    // pointer.
    input.touchesMoved({{PINCH_LEFT_ID, m_pointer - spread}, {PINCH_RIGHT_ID, m_pointer + spread}});
    m_lastWheelMs = event.timestamp;
}

void DesktopInput::update(Uint32 nowMs)
{
    // The unsigned difference survives a wrap of the counter: from 4294967290 to 4 is 10 ms. nowMs
    // must not be older than the last wheel event, or the difference turns huge and ends the pinch
    // at once.
    if (m_pinching && nowMs - m_lastWheelMs >= PINCH_REST_MS) {
        endPinch();
    }
}

void DesktopInput::endPinch()
{
    m_pinching = false;
    const engine::Vec2 spread(m_pinchSpan / 2, 0);
    engine::InputQueue::getInstance().touchCancelled(PINCH_LEFT_ID, m_pointer - spread);
    engine::InputQueue::getInstance().touchCancelled(PINCH_RIGHT_ID, m_pointer + spread);
}

void DesktopInput::handleWindow(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_view.fitWindow(event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // A repeated minimise event must not send the app to the background twice. Open touches
        // are cancelled before the app is told.
        if (m_minimised) {
            break;
        }
        m_minimised = true;
        // A button held while the window goes away is never released into the game.
        if (m_touchDown) {
            m_touchDown = false;
            engine::InputQueue::getInstance().touchCancelled(TOUCH_ID, m_lastTouch);
        }
        if (m_pinching) {
            endPinch();
        }
        m_app.enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (m_minimised) {
            m_minimised = false;
            m_app.enterForeground();
        }
        break;
    default:
        break;
    }
}

} // namespace desktop
