#pragma once

#include "apps/common/Options.h"

#include <cstdint>
#include <map>
#include <string>

namespace headless {

struct Options {
    runner::CommonOptions common;
    uint64_t frames = 600; // 0: until the game ends itself
    std::string scriptPath;
    uint64_t screenshotEvery = 0;
    std::string screenshotDir;
    std::map<uint64_t, std::string> screenshotAt; // by frame
};

// The usage text of --help.
std::string usage();

runner::Parsed parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

} // namespace headless
