/*
 * Checks the guard that keeps a text from a table from being used as a printf format unless its
 * conversions fit the arguments. formatTakes gives the verdict, and formatTableText formats on a
 * yes and returns the text unchanged on a no.
 */
#include "game/ui/TableFormat.h"

#include <gtest/gtest.h>

namespace {

using A = FormatArg;

TEST(TableFormatTest, ConversionsMustMatchTheArgumentsExactly)
{
    // Number, order and kind of the conversions must all agree. "%%%d" is a literal percent sign
    // and one conversion, so it takes one int, while "%%d" takes none. The last entry gives its
    // length of 5 so that the zero byte and the "%s" after it belong to the string.
    const struct {
        std::string format;
        std::vector<A> args;
        bool takes;
    } cases[] = {
        {"x%d", {A::INT}, true},
        {"%i %u %x %X %o %c", {A::INT, A::INT, A::INT, A::INT, A::INT, A::INT}, true},
        {"%-+ #05d", {A::INT}, true},
        {"%8.3d", {A::INT}, true},
        {"%s has %d", {A::STRING, A::INT}, true},
        {"%d has %s", {A::STRING, A::INT}, false},
        {"%.2f %e %G %a", {A::DOUBLE, A::DOUBLE, A::DOUBLE, A::DOUBLE}, true},
        {"%f", {A::INT}, false},
        {"%d", {A::DOUBLE}, false},
        {"100%%", {}, true},
        {"%%d", {A::INT}, false},
        {"%%%d", {A::INT}, true},
        {"", {}, true},
        {"", {A::INT}, false},
        {"plain", {A::INT}, false},
        {"%d %d", {A::INT}, false},
        {"%d", {A::INT, A::INT}, false},
        {"%", {}, false},
        {"x%", {A::INT}, false},
        {"%n", {A::INT}, false},
        {"%*d", {A::INT, A::INT}, false},
        {"%.*d", {A::INT, A::INT}, false},
        {"%1$d", {A::INT}, false},
        {"%ld", {A::INT}, false},
        {"%hhd", {A::INT}, false},
        {"%p", {A::INT}, false},
        {std::string("%d\0%s", 5), {A::INT}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatTakes(c.format, c.args), c.takes) << '"' << c.format << '"';
}

TEST(TableFormatTest, TextIsFormattedOnlyWhenItTakesTheArguments)
{
    EXPECT_EQ(formatTableText("x%d", 3), "x3");
    EXPECT_EQ(formatTableText("%s: %d%%", "Hearts", 2), "Hearts: 2%");
    // 1.25 is exact in binary, and the tie goes to the even digit, hence 1.2 and not 1.3.
    EXPECT_EQ(formatTableText("%.1f s", 1.25), "1.2 s");
    EXPECT_EQ(formatTableText("%s", 3), "%s");
    EXPECT_EQ(formatTableText("x%d%n", 3), "x%d%n");
    EXPECT_EQ(formatTableText("no number", 3), "no number");
}

} // namespace
