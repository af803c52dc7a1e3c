/*
 * Turns a command line into a CommonOptions and then sets the engine by it. parseArguments joins
 * the common switches with the runner's own and hands the values after an argument to its switch's
 * take function, which stores them or returns a problem that ends the parse. applyOptions reads
 * the finished options. One table of language codes serves both the switch and the log line.
 */
#include "apps/common/Options.h"

#include "engine/platform/Log.h"

namespace runner {

const char* const COMMON_USAGE =
    "  --res DIR                   the content pack (default res)\n"
    "  --writable DIR              where the saves and settings go (default save); one runner\n"
    "                              at a time: a folder in use is refused\n"
    "  --language LANG             en, zh, ko or ja (default: the system's, from LANGUAGE,\n"
    "                              LC_ALL, LC_MESSAGES or LANG; English for any other)\n"
    "  --verbose                   every log line, not only warnings and errors\n"
    "  --help                      this text\n";

namespace {

struct Code {
    const char* name;
    engine::LanguageType language;
};

constexpr Code LANGUAGES[] = {{"en", engine::LanguageType::English},
                              {"zh", engine::LanguageType::Chinese},
                              {"ko", engine::LanguageType::Korean},
                              {"ja", engine::LanguageType::Japanese}};

const char* codeOf(engine::LanguageType language)
{
    for (const Code& code : LANGUAGES) {
        if (code.language == language) {
            return code.name;
        }
    }
    // Reached only for a language that has no row in the table, so a new one needs a row there to
    // be logged under its own code.
    return "en";
}

// The take functions hold options by reference, so the returned list must not outlive it;
// parseArguments keeps the list local.
std::vector<Switch> commonSwitches(CommonOptions& options)
{
    return {
        {"--res", 1,
         [&options](const char* const* values) {
             options.resourceRoot = values[0];
             return std::string();
         }},
        {"--writable", 1,
         [&options](const char* const* values) {
             options.writablePath = values[0];
             return std::string();
         }},
        {"--language", 1,
         [&options](const char* const* values) {
             for (const Code& code : LANGUAGES) {
                 if (values[0] == std::string(code.name)) {
                     options.language = code.language;
                     return std::string();
                 }
             }
             return "--language is en, zh, ko or ja, not " + std::string(values[0]);
         }},
        {"--verbose", 0,
         [&options](const char* const*) {
             options.verbose = true;
             return std::string();
         }},
    };
}

} // namespace

Parsed parseArguments(int argc, const char* const* argv, CommonOptions& options, const std::vector<Switch>& own,
                      std::string& error)
{
    std::vector<Switch> switches = commonSwitches(options);
    // The search below runs to the end of the list without stopping, so on equal names the
    // runner's own switch wins over the common one.
    switches.insert(switches.end(), own.begin(), own.end());
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            return Parsed::HELP;
        }
        const Switch* found = nullptr;
        for (const Switch& candidate : switches) {
            if (candidate.name == arg) {
                found = &candidate;
            }
        }
        if (found == nullptr) {
            error = "unknown argument " + arg;
            return Parsed::BAD;
        }
        // Counts the arguments left after this one. For "prog --res dir", argc is 3 and i is 1, so
        // one is left, which is enough; without dir none is left, and the parse stops before it
        // reads past the arguments.
        if (argc - 1 - i < found->values) {
            error = arg + (found->values == 1 ? " needs a value" : " needs two values");
            return Parsed::BAD;
        }
        const char* const* values = argv + i + 1;
        for (int v = 0; v < found->values; ++v) {
            if (*values[v] == '\0') {
                error = arg + " needs a value, not an empty one";
                return Parsed::BAD;
            }
        }
        error = found->take(values);
        if (!error.empty()) {
            return Parsed::BAD;
        }
        i += found->values;
    }
    return Parsed::RUN;
}

void applyOptions(const CommonOptions& options)
{
    // The level is set first so that it already governs the language line logged below.
    engine::setLogLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);
    const engine::LanguageType language = options.language.value_or(engine::Language::ofSystemLocale());
    engine::Language::getInstance().set(language);
    engine::logInfo("runner", std::string("language ") + codeOf(language) +
                                  (options.language ? " (--language)" : " (the system locale)"));
}

} // namespace runner
