/*
 * Compares rendered pixels with stored PNG pictures through libpng's simplified API.
 * matchesGolden() either rewrites the golden or reads it with readPNG(), checks the size and then
 * compares pixel by pixel. When a comparison fails, it leaves pictures in the failures folder for
 * a person to look at.
 */
#include "tests/support/Golden.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace test {

namespace {

// In the source tree, so a rewritten golden shows up as a changed source file.
std::filesystem::path goldenDir()
{
    return std::filesystem::path(SOURCE_ROOT) / "tests" / "golden";
}

bool writePNG(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int width, int height)
{
    // The failures folder may not exist yet. create_directories throws if it cannot make it.
    std::filesystem::create_directories(path.parent_path());
    png_image image;
    // libpng requires the structure zeroed, with version set, before its first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

} // namespace

bool readPNG(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    // Set after the header is read and before the size is computed: libpng converts the file's own
    // format to this one, and PNG_IMAGE_SIZE depends on it. A 10 x 10 picture takes 400 bytes.
    image.format = PNG_FORMAT_RGBA;
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // Set only on success; after a failed read the caller's width and height are unchanged, though
    // rgba may already be resized.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

::testing::AssertionResult matchesGolden(const std::vector<uint8_t>& rgba, int width, int height,
                                         const std::string& name, int tolerance)
{
    const std::filesystem::path golden = goldenDir() / (name + ".png");
    const char* update = std::getenv("UPDATE_GOLDEN");
    // Only the exact value "1" rewrites; with any other the comparison runs.
    if (update && std::string(update) == "1") {
        if (!writePNG(golden, rgba, width, height)) {
            return ::testing::AssertionFailure() << "cannot write " << golden;
        }
        return ::testing::AssertionSuccess() << "rewrote " << golden;
    }
    const std::filesystem::path failures = std::filesystem::current_path() / "golden-failures";
    std::vector<uint8_t> expected;
    int gw = 0, gh = 0;
    if (!readPNG(golden.string(), expected, gw, gh)) {
        writePNG(failures / (name + "-actual.png"), rgba, width, height);
        return ::testing::AssertionFailure() << "no golden " << golden << " (run with UPDATE_GOLDEN=1 to make it)";
    }
    // Has to come before the pixel loop, which uses the same offsets in both buffers. rgba must
    // hold width x height x 4 bytes.
    if (gw != width || gh != height) {
        writePNG(failures / (name + "-actual.png"), rgba, width, height);
        return ::testing::AssertionFailure()
               << "size " << width << "x" << height << " differs from the golden's " << gw << "x" << gh;
    }
    std::size_t bad = 0;
    int worst = 0;
    std::vector<uint8_t> diff(rgba.size());
    for (std::size_t p = 0; p < rgba.size(); p += 4) {
        int delta = 0;
        // A pixel is judged by its worst channel: differences of 2, 0, 5 and 1 give 5, which is
        // over a tolerance of 3 and counts as one bad pixel.
        for (int c = 0; c < 4; ++c) {
            delta = std::max(delta, std::abs(int(rgba[p + c]) - int(expected[p + c])));
        }
        worst = std::max(worst, delta);
        const bool off = delta > tolerance;
        bad += off ? 1 : 0;
        // Matching pixels keep a quarter of their brightness (200 becomes 50), so the red ones
        // stand out. Alpha is set to 255 to keep differences visible where the picture is
        // transparent.
        diff[p] = off ? 255 : static_cast<uint8_t>(rgba[p] / 4);
        diff[p + 1] = off ? 0 : static_cast<uint8_t>(rgba[p + 1] / 4);
        diff[p + 2] = off ? 0 : static_cast<uint8_t>(rgba[p + 2] / 4);
        diff[p + 3] = 255;
    }
    if (bad == 0) {
        return ::testing::AssertionSuccess();
    }
    writePNG(failures / (name + "-actual.png"), rgba, width, height);
    writePNG(failures / (name + "-diff.png"), diff, width, height);
    return ::testing::AssertionFailure() << bad << " pixels of " << name << " differ by more than " << tolerance
                                         << " (worst " << worst << "); see " << failures;
}

} // namespace test
