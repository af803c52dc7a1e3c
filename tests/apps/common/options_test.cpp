/*
 * Feeds command lines to the headless runner's parser and checks its verdict, error text and
 * parsed fields, then checks that applying options sets the engine's current language. The command
 * lines go through one helper that supplies the program name and returns all the parser wrote, so
 * each case starts from fresh options. Options reach the Language singleton only through
 * applyOptions; parsing is checked on its own.
 */
#include "apps/common/Options.h"
#include "apps/headless/Options.h"
#include "engine/platform/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::LanguageType;
using runner::Parsed;

struct Outcome {
    Parsed parsed;
    std::string error;
    headless::Options options;
};

Outcome parse(std::vector<const char*> args)
{
    // Stands where argv[0] would, so parse({}) still passes a count of 1. The array has no closing
    // null pointer as main's argv has, so the count alone marks its end.
    args.insert(args.begin(), "colourblocks_headless");
    Outcome outcome;
    outcome.parsed = headless::parseOptions(static_cast<int>(args.size()), args.data(), outcome.options, outcome.error);
    return outcome;
}

TEST(RunnerOptions, EveryValueMustBeGivenAndNotEmpty)
{
    const struct {
        std::vector<const char*> args;
        std::string error;
    } cases[] = {
        {{"--writable", ""}, "--writable needs a value, not an empty one"},
        {{"--res", ""}, "--res needs a value, not an empty one"},
        {{"--script", ""}, "--script needs a value, not an empty one"},
        {{"--language", ""}, "--language needs a value, not an empty one"},
        {{"--screenshot-at", "5", ""}, "--screenshot-at needs a value, not an empty one"},
        {{"--screenshot-every", "1"}, "--screenshot-every needs two values"},
        {{"--frames"}, "--frames needs a value"},
        {{"--language", "fr"}, "--language is en, zh, ko or ja, not fr"},
        {{"--language", "JA"}, "--language is en, zh, ko or ja, not JA"},
        {{"--verbose", "yes"}, "unknown argument yes"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = parse(c.args);
        EXPECT_EQ(outcome.parsed, Parsed::BAD) << c.error;
        // The text is compared whole, so a change of wording in the parser has to be made in the
        // table too.
        EXPECT_EQ(outcome.error, c.error);
    }
}

TEST(RunnerOptions, CommonAndOwnSwitchesTogether)
{
    const Outcome outcome = parse({"--verbose", "--language", "ko", "--writable", "w", "--frames", "7", "--res", "r",
                                   "--screenshot-at", "3", "a.png"});
    // ASSERT stops the test here, before fields of a failed parse are read; the streamed error
    // tells why it failed.
    ASSERT_EQ(outcome.parsed, Parsed::RUN) << outcome.error;
    EXPECT_TRUE(outcome.options.common.verbose);
    EXPECT_EQ(outcome.options.common.language, LanguageType::Korean);
    EXPECT_EQ(outcome.options.common.writablePath, "w");
    EXPECT_EQ(outcome.options.common.resourceRoot, "r");
    EXPECT_EQ(outcome.options.frames, 7u);
    EXPECT_EQ(outcome.options.screenshotAt.at(3), "a.png");

    const Outcome defaults = parse({});
    ASSERT_EQ(defaults.parsed, Parsed::RUN);
    EXPECT_EQ(defaults.options.common.writablePath, "save");
    EXPECT_EQ(defaults.options.common.resourceRoot, "res");
    EXPECT_FALSE(defaults.options.common.language.has_value());
    EXPECT_FALSE(defaults.options.common.verbose);
}

TEST(RunnerOptions, TheSwitchOverridesTheSystemLocale)
{
    // By the usual locale order these three outrank LANG, so one inherited from the shell could
    // decide the language in its place.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ja_JP.UTF-8", 1);
    // No language is set in these options, so the locale decides and gives Japanese.
    runner::CommonOptions options;
    runner::applyOptions(options);
    EXPECT_EQ(engine::Language::getInstance().current(), LanguageType::Japanese);
    const struct {
        const char* code;
        LanguageType language;
    } cases[] = {{"ko", LanguageType::Korean},
                 {"zh", LanguageType::Chinese},
                 {"en", LanguageType::English},
                 {"ja", LanguageType::Japanese}};
    // Each case asks for a language other than the current one, starting from Japanese and coming
    // back to it last, so a switch that did nothing would show.
    for (const auto& c : cases) {
        const Outcome outcome = parse({"--language", c.code});
        ASSERT_EQ(outcome.parsed, Parsed::RUN) << outcome.error;
        runner::applyOptions(outcome.options.common);
        EXPECT_EQ(engine::Language::getInstance().current(), c.language) << c.code;
    }
}

} // namespace
