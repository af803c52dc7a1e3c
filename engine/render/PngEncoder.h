#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// PNG bytes of straight-alpha RGBA pixels (rows top first); RGB when withAlpha is false.
// Empty on failure.
std::vector<uint8_t> encodePNG(const uint8_t* rgba, int width, int height, bool withAlpha);

} // namespace engine
