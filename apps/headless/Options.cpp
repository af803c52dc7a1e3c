/*
 * Turns the command line into the headless runner's Options. The runner's own switches are
 * described as a table of handlers, which runner::parseArguments receives together with the common
 * options. Each handler checks its values and stores them, returning an empty string on success
 * and the message otherwise.
 */
#include "apps/headless/Options.h"

#include <charconv>

namespace headless {

namespace {

// Accepts decimal digits only: an empty text, a sign, a space or a number beyond 64 bits fails.
// The end pointer test refuses trailing text, but "12x" has already put 12 in out by then, so out
// counts only when the result is true.
bool parseCount(const char* text, uint64_t& out)
{
    const std::string token = text;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), out);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

} // namespace

std::string usage()
{
    return std::string("usage: colourblocks_headless [--res DIR] [--writable DIR] [--language LANG] [--verbose]\n"
                       "                             [--frames N] [--script FILE]\n"
                       "                             [--screenshot-every K DIR] [--screenshot-at FRAME FILE]...\n"
                       "Plays the game without a window on a manual clock, one frame per 1/60 s of game time.\n"
                       "  --frames N                  frames to run (default 600; 0: until the game ends itself)\n"
                       "  --script FILE               touches and keys to play (apps/headless/SCRIPT.md)\n"
                       "  --screenshot-every K DIR    a PNG after every K-th frame, DIR/frame-000060.png\n"
                       "  --screenshot-at FRAME FILE  a PNG after that frame (repeatable)\n") +
           runner::COMMON_USAGE +
           "Exit status: 0 done, 1 the game or a screenshot failed, 2 bad arguments, script, pack or\n"
           "writable folder.\n";
}

runner::Parsed parseOptions(int argc, const char* const* argv, Options& options, std::string& error)
{
    // The handlers hold options by reference, so they must not outlive this call.
    const std::vector<runner::Switch> own = {
        {"--frames", 1,
         [&options](const char* const* values) {
             // 0 is accepted here, as it stands for no frame limit.
             return parseCount(values[0], options.frames)
                        ? std::string()
                        : "--frames needs a whole number, not " + std::string(values[0]);
         }},
        {"--script", 1,
         [&options](const char* const* values) {
             options.scriptPath = values[0];
             return std::string();
         }},
        {"--screenshot-every", 2,
         [&options](const char* const* values) {
             // 0 is refused because the field's 0 means that no periodic screenshots are taken.
             if (!parseCount(values[0], options.screenshotEvery) || options.screenshotEvery == 0) {
                 return "--screenshot-every needs a count of 1 or more, not " + std::string(values[0]);
             }
             options.screenshotDir = values[1];
             return std::string();
         }},
        {"--screenshot-at", 2,
         [&options](const char* const* values) {
             uint64_t frame = 0;
             if (!parseCount(values[0], frame) || frame == 0) {
                 return "--screenshot-at needs a frame of 1 or more, not " + std::string(values[0]);
             }
             // Keyed by frame, so a second file for the same frame replaces the first.
             options.screenshotAt[frame] = values[1];
             return std::string();
         }},
    };
    return runner::parseArguments(argc, argv, options.common, own, error);
}

} // namespace headless
