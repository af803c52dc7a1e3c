#pragma once

namespace runner {

// Starts the game on the view the director has: the game's library, the renderer, then the
// application's launch. False, told on stderr, when the game fails to launch.
bool launchGame();

} // namespace runner
