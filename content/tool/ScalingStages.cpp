#include "content/tool/ScalingStages.h"

#include "content/tool/StageGen.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int SIZES[] = {50, 200, 800, 3200};
constexpr double WIDTH = 600;
constexpr double HEIGHT = 600;
// Three columns by two rows of patches; red, blue and yellow are primary.
const char* const PATCH_COLOURS[] = {"red", "pink", "blue", "mint", "yellow", "cream"};

// A fixed spread in [-0.5, 0.5) from the seed's number, so the pictures are the same every build.
double jitter(uint32_t n)
{
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    n ^= n >> 16;
    return static_cast<double>(n % 1024) / 1024 - 0.5;
}

Json::Value number(double v)
{
    return Json::Value(std::round(v * 100) / 100);
}

// Seeds on a jittered grid of nearly square cells; the last row holds what is left, spread out.
Json::Value definition(int blocks)
{
    const int cols = static_cast<int>(std::ceil(std::sqrt(blocks * WIDTH / HEIGHT)));
    const int rows = (blocks + cols - 1) / cols;
    Json::Value def(Json::objectValue);
    def["size"].append(WIDTH);
    def["size"].append(HEIGHT);
    Json::Value outline(Json::objectValue);
    for (double v : {0.0, 0.0, WIDTH, HEIGHT, 4.0})
        outline["rect"].append(v);
    def["parts"].append(outline);
    const double cellH = HEIGHT / rows;
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        const int inRow = r + 1 < rows ? cols : blocks - cols * (rows - 1);
        const double cellW = WIDTH / inRow;
        for (int c = 0; c < inRow; ++c, ++n) {
            const double x = (c + 0.5 + 0.6 * jitter(2 * n)) * cellW;
            const double y = (r + 0.5 + 0.6 * jitter(2 * n + 1)) * cellH;
            const int patch = static_cast<int>(x / (WIDTH / 3)) + 3 * static_cast<int>(y / (HEIGHT / 2));
            Json::Value block(Json::arrayValue);
            block.append(number(x));
            block.append(number(y));
            block.append(PATCH_COLOURS[patch]);
            def["blocks"].append(block);
        }
    }
    return def;
}

} // namespace

bool buildScalingStages(const std::string& dir, std::string& error)
{
    const StageOutput out{dir + "/csv", dir + "/res/texture", dir + "/layout/stage", ""};
    int stage = 0;
    for (int blocks : SIZES) {
        char key[16];
        std::snprintf(key, sizeof key, "99_01_%02d", ++stage);
        if (!buildStage(key, definition(blocks), Json::Value(Json::objectValue), out, error)) {
            error = std::string("scaling stage ") + key + ": " + error;
            return false;
        }
    }
    return true;
}
