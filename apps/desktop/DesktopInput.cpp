#include "apps/desktop/DesktopInput.h"

#include "apps/desktop/DesktopView.h"
#include "engine/scene/Application.h"
#include "engine/scene/InputQueue.h"

namespace desktop {

namespace {

constexpr int TOUCH_ID = 0;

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
        if (m_touchDown) {
            m_lastTouch = m_view.windowToDesign({float(event.motion.x), float(event.motion.y)});
            input.touchMoved(TOUCH_ID, m_lastTouch);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_touchDown) {
            m_touchDown = false;
            input.touchEnded(TOUCH_ID, m_view.windowToDesign({float(event.button.x), float(event.button.y)}));
        }
        break;
    case SDL_KEYDOWN:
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

void DesktopInput::handleWindow(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_view.fitWindow(event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (m_minimised) {
            break;
        }
        m_minimised = true;
        // A button held while the window goes away is never released into the game.
        if (m_touchDown) {
            m_touchDown = false;
            engine::InputQueue::getInstance().touchCancelled(TOUCH_ID, m_lastTouch);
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
