#pragma once

#include "engine/platform/Language.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// The switches both runners take.
struct CommonOptions {
    std::string resourceRoot = "res";
    std::string writablePath = "save";
    std::optional<engine::LanguageType> language; // unset: the system locale's
    bool verbose = false;
};

// Their lines of the usage, each runner's own switches aligned with them.
extern const char* const COMMON_USAGE;

// A runner's own switch: its name, how many values follow it, and what takes them (the
// problem with them, or "" when they are good).
struct Switch {
    std::string name;
    int values;
    std::function<std::string(const char* const* values)> take;
};

enum class Parsed { RUN, HELP, BAD };

// The command line against the common switches and the runner's own. No value may be empty:
// an empty path is never what was meant. BAD leaves the reason in error.
Parsed parseArguments(int argc, const char* const* argv, CommonOptions& options, const std::vector<Switch>& own,
                      std::string& error);

// Sets the engine's log level and device language as the options ask, before the game starts.
void applyOptions(const CommonOptions& options);

} // namespace runner
