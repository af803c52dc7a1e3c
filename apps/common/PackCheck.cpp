/*
 * Tests the resource root in steps, path, then folder, then stage table, and returns the first
 * problem as text a runner can print.
 */
#include "apps/common/PackCheck.h"

#include <filesystem>

namespace runner {

namespace {

// The stage table: without it the game has nothing to show past its logo.
constexpr const char* PACK_MARKER = "csv/Stage01.csv";

} // namespace

std::string packProblem(const std::string& resourceRoot)
{
    namespace fs = std::filesystem;
    // With an error_code the lookups report failure as false instead of throwing, so a path that
    // cannot be read also ends in a message.
    std::error_code error;
    const fs::path root(resourceRoot);
    if (!fs::exists(root, error)) {
        return "the resource folder " + resourceRoot + " does not exist";
    }
    if (!fs::is_directory(root, error)) {
        return "the resource folder " + resourceRoot + " is not a folder";
    }
    if (!fs::is_regular_file(root / PACK_MARKER, error)) {
        return "the resource folder " + resourceRoot + " holds no content pack (no " + PACK_MARKER +
               "); build one with ./play.sh or `cmake --build <build> --target content_pack` and pass "
               "its <build>/res";
    }
    return "";
}

} // namespace runner
