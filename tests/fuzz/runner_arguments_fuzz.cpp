// The runners' command lines: the input's NUL-separated pieces are the arguments. Any of them
// gives help, a run or a named refusal; a run has every path given and not empty, a language
// of the four, and the headless runner's counts in range.
#include "apps/common/Options.h"
#include "apps/headless/Options.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <string>
#include <vector>

namespace {

// The program name counts too, so an input supplies at most 63 arguments; whatever follows the
// last one that fits is dropped.
constexpr std::size_t MAX_ARGUMENTS = 64;

// Matches a help switch wherever it stands, even where it might be another switch's value. It
// therefore serves one way only: a help result implies such a piece, but such a piece need not
// lead to help.
bool asksForHelp(const std::vector<std::string>& pieces)
{
    for (const std::string& piece : pieces) {
        if (piece == "--help" || piece == "-h") {
            return true;
        }
    }
    return false;
}

void checkCommon(const runner::CommonOptions& options)
{
    fuzz::check(!options.resourceRoot.empty() && !options.writablePath.empty(), "no empty folder");
    // An unset language passes; only one that was given has to be among the four.
    if (options.language) {
        const engine::LanguageType language = *options.language;
        fuzz::check(language == engine::LanguageType::English || language == engine::LanguageType::Chinese ||
                        language == engine::LanguageType::Korean || language == engine::LanguageType::Japanese,
                    "one of the four languages");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> pieces{"runner"};
    std::string piece;
    // A NUL closes a piece, so two in a row give an empty argument: the bytes a, NUL, NUL, b
    // become "a", "" and "b".
    for (std::size_t i = 0; i < size && pieces.size() < MAX_ARGUMENTS; ++i) {
        if (data[i] == 0) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += static_cast<char>(data[i]);
        }
    }
    // A last piece without a closing NUL is added here, so "-h" gives the same two pieces with or
    // without one. Empty input gives one empty argument, and testing the size first keeps
    // data[size - 1] from being read then.
    if (pieces.size() < MAX_ARGUMENTS && (size == 0 || data[size - 1] != 0)) {
        pieces.push_back(piece);
    }
    // These point into the strings of pieces, which must not change while argv is in use. The
    // closing null is not counted in argc.
    std::vector<const char*> argv;
    for (const std::string& argument : pieces) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    const int argc = static_cast<int>(pieces.size());

    std::string error;
    headless::Options headless;
    const runner::Parsed parsed = headless::parseOptions(argc, argv.data(), headless, error);
    fuzz::check((parsed == runner::Parsed::BAD) == !error.empty(), "a refusal, and only a refusal, says why");
    if (parsed == runner::Parsed::HELP) {
        fuzz::check(asksForHelp(pieces), "help only when asked for");
    }
    if (parsed == runner::Parsed::RUN) {
        checkCommon(headless.common);
        fuzz::check(headless.screenshotEvery == 0 || !headless.screenshotDir.empty(), "periodic shots have a folder");
        for (const auto& [frame, path] : headless.screenshotAt) {
            fuzz::check(frame > 0 && !path.empty(), "a shot has a frame and a file");
        }
    }

    // The desktop runner takes the common switches only: a line it runs, the headless runner
    // runs too.
    std::string desktopError;
    runner::CommonOptions desktop;
    const runner::Parsed desktopParsed = runner::parseArguments(argc, argv.data(), desktop, {}, desktopError);
    fuzz::check((desktopParsed == runner::Parsed::BAD) == !desktopError.empty(), "the desktop says why it refuses");
    if (desktopParsed == runner::Parsed::RUN) {
        checkCommon(desktop);
        // Checked one way only: the headless runner may also run lines that the desktop refuses.
        fuzz::check(parsed == runner::Parsed::RUN, "the headless runner takes what the desktop takes");
        fuzz::check(desktop.resourceRoot == headless.common.resourceRoot &&
                        desktop.writablePath == headless.common.writablePath &&
                        desktop.language == headless.common.language && desktop.verbose == headless.common.verbose,
                    "both read the common switches alike");
    }
    return 0;
}
