#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// Compares straight-alpha RGBA pixels (rows top first) with tests/golden/<name>.png, each
// channel within tolerance. On a mismatch the actual picture and a diff (changed pixels red
// over a dimmed copy) are written to golden-failures/ in the working directory. With
// UPDATE_GOLDEN=1 in the environment the golden is rewritten instead and the check passes.
::testing::AssertionResult matchesGolden(const std::vector<uint8_t>& rgba, int width, int height,
                                         const std::string& name, int tolerance = 3);

// Any object with getWidth(), getHeight() and readRGBA() (the renderer's Canvas).
template <class Picture>
::testing::AssertionResult matchesGolden(const Picture& picture, const std::string& name, int tolerance = 3)
{
    return matchesGolden(picture.readRGBA(), picture.getWidth(), picture.getHeight(), name, tolerance);
}

// Straight-alpha RGBA of a PNG file; false when it cannot be read.
bool readPNG(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

} // namespace test
