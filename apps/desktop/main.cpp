// Desktop runner: the game in an SDL2 window, with mouse, keyboard and sound.
//
// Time: the engine clock stays real here (wall time, as a player's device has), while the
// game moves by the director's frame interval each frame and frames are paced to that
// interval. A machine too slow for the pace slows the game down rather than letting it skip.
//
// Exit status: 0 when the window is closed or the game ends, 1 when the game fails to launch,
// 2 for bad arguments, a resource folder without a pack or a writable folder that cannot be
// used, 3 when there is no display to open a window on.
#include "apps/common/Launch.h"
#include "apps/common/Options.h"
#include "apps/common/Startup.h"
#include "apps/desktop/DesktopInput.h"
#include "apps/desktop/DesktopJavaSide.h"
#include "apps/desktop/DesktopNotice.h"
#include "apps/desktop/DesktopView.h"
#include "apps/desktop/SdlWindow.h"
#include "apps/desktop/SharedPictures.h"
#include "apps/desktop/WindowSize.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int NO_DISPLAY = 3;
constexpr const char* TITLE = "ColourBlocks";
// Frames behind the pace after which the pace starts over from now (a stall, a drag of the
// window) instead of rushing frames to catch up.
constexpr double MAX_LAG_FRAMES = 15;

std::string usage()
{
    return std::string("usage: colourblocks [--res DIR] [--writable DIR] [--language LANG] [--verbose]\n"
                       "Plays the game in a window: click to tap, drag to scroll the map, the wheel zooms it,\n"
                       "Escape is the back key.\n") +
           runner::COMMON_USAGE +
           "Exit status: 0 closed, 1 the game failed to launch, 2 bad arguments, pack or writable\n"
           "folder, 3 no display.\n";
}

// SDL falls back to drivers that draw nowhere when no display answers; a window there is no
// use to a player.
bool hasScreen()
{
    const std::string driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

SDL_Point windowSize()
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {};
    }
    const desktop::WindowSize size = desktop::windowSizeFor(usable.w, usable.h);
    return {size.width, size.height};
}

class Pacer {
public:
    Pacer() : m_next(seconds()) {}

    void wait(double interval)
    {
        m_next += interval;
        const double now = seconds();
        if (m_next > now) {
            SDL_Delay(static_cast<Uint32>((m_next - now) * 1000));
        } else if (now - m_next > MAX_LAG_FRAMES * interval) {
            m_next = now;
        }
    }

private:
    static double seconds()
    {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }

    double m_next;
};

} // namespace

int main(int argc, char** argv)
{
    runner::CommonOptions options;
    runner::Startup startup("colourblocks", usage());
    // Before SDL: a missing pack or an unusable folder is told as such with or without a display.
    const auto parse = [&](std::string& error) { return runner::parseArguments(argc, argv, options, {}, error); };
    if (const std::optional<int> exit = startup.prepare(parse, options)) {
        return *exit;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return NO_DISPLAY;
    }
    if (!hasScreen()) {
        std::fprintf(stderr, "no display: SDL fell back to its %s video driver\n", SDL_GetCurrentVideoDriver());
        SDL_Quit();
        return NO_DISPLAY;
    }
    const SDL_Point size = windowSize();
    int status = 0;
    {
        desktop::SdlWindow window;
        if (!window.open(TITLE, size.x, size.y, engine::Canvas::FRAME_WIDTH, engine::Canvas::FRAME_HEIGHT)) {
            SDL_Quit();
            return NO_DISPLAY;
        }
        desktop::DesktopNotice notice;
        desktop::DesktopJavaSide javaSide(notice, desktop::sharedPicturesFolder(TITLE), SDL_OpenURL);
        javaSide.install();

        engine::SdlAudioOutput sound;
        sound.open();
        engine::AudioEngine::getInstance().setOutput(&sound);

        engine::Director& director = engine::Director::getInstance();
        desktop::DesktopView* view = desktop::DesktopView::create(TITLE, size.x, size.y);
        director.setOpenGLView(view); // before launch, so the game keeps this view
        if (!runner::launchGame()) {
            status = 1;
        }
        engine::Application* app = engine::Application::getInstance();

        desktop::DesktopInput input(*view, *app);
        Pacer pacer;
        while (status == 0 && !director.isEnded()) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (!input.handle(event)) {
                    director.end();
                }
            }
            input.update(SDL_GetTicks());
            if (director.isEnded()) {
                break;
            }
            app->tick(director.getAnimationInterval());
            if (!input.isMinimised()) {
                window.present(notice.over(engine::Renderer::getInstance()), view->getViewport());
            }
            pacer.wait(director.getAnimationInterval());
        }
        engine::KeyValueStore::getInstance().flush();
        engine::AudioEngine::getInstance().stopAll();
        engine::AudioEngine::getInstance().setOutput(nullptr);
    }
    SDL_Quit();
    return status;
}
