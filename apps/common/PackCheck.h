#pragma once

#include <string>

namespace runner {

// What keeps the folder from being played as a resource root, or the empty text when it holds
// a content pack. Checked before the game starts, because the game itself runs on without
// its content and shows a black window.
std::string packProblem(const std::string& resourceRoot);

} // namespace runner
