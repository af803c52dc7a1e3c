#pragma once

#include "engine/core/Math.h"

#include <SDL.h>

#include <string>

namespace engine {
class Canvas;
}

namespace desktop {

// A resizable window that shows frames, scaled into a viewport with black bars around it.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False, with the reason on stderr, when there is no display to open it on.
    bool open(const std::string& title, int width, int height, int frameWidth, int frameHeight);
    void present(const engine::Canvas& frame, const engine::Rect& viewport);

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
};

} // namespace desktop
