/*
 * Only the last step, the application's launch, decides the result; the library and the renderer
 * must be set up before it runs.
 */
#include "apps/common/Launch.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "game/app/AppDelegate.h"

#include <cstdio>

namespace runner {

bool launchGame()
{
    app_library_init();
    engine::Renderer::getInstance().install();
    if (!engine::Application::getInstance()->launch()) {
        std::fprintf(stderr, "the game failed to launch\n");
        return false;
    }
    return true;
}

} // namespace runner
