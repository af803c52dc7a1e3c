/*
 * Shows a frame by copying it into one streaming texture and letting SDL scale that into the
 * window. open makes the window, the renderer on it and the renderer's texture, and has to succeed
 * before present is called. If it fails midway, the destructor frees what was made.
 */
#include "apps/desktop/SdlWindow.h"

#include "engine/render/Canvas.h"

#include <cmath>
#include <cstdio>

namespace desktop {

SdlWindow::~SdlWindow()
{
    // Destroying the renderer also frees its textures, so the texture has to go before it.
    if (m_texture) {
        SDL_DestroyTexture(m_texture);
    }
    if (m_renderer) {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
}

bool SdlWindow::open(const std::string& title, int width, int height, int frameWidth, int frameHeight)
{
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!m_window) {
        std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    // Smooth scaling: the frame is nearly always shown smaller than it is drawn.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) {
        std::fprintf(stderr, "cannot draw into the window: %s\n", SDL_GetError());
        return false;
    }
    // The frame buffer's premultiplied a8r8g8b8 words; every frame is opaque, so no blending.
    m_texture =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frameWidth, frameHeight);
    if (!m_texture) {
        std::fprintf(stderr, "cannot make the frame texture: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void SdlWindow::present(const engine::Canvas& frame, const engine::Rect& viewport)
{
    // The null rectangle updates the whole texture, so the frame must have the size given to open;
    // SDL takes the stride in bytes.
    SDL_UpdateTexture(m_texture, nullptr, frame.getPixels(), frame.getStride());
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    // Needed each time, as SDL does not promise to keep the back buffer after a present; the bars
    // are what the copy leaves black.
    SDL_RenderClear(m_renderer);
    const SDL_Rect target{int(std::lround(viewport.origin.x)), int(std::lround(viewport.origin.y)),
                          int(std::lround(viewport.size.width)), int(std::lround(viewport.size.height))};
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
    SDL_RenderPresent(m_renderer);
}

} // namespace desktop
