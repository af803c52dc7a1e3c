/*
 * Writes scripts into a temporary directory and checks what readScriptFile returns for each, first
 * at the size limit, then for parse errors, then for paths that are no regular file. Each failure
 * message names the path, so the expected strings are built from the paths that dir.write
 * returned.
 */
#include "apps/headless/ScriptFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using headless::readScriptFile;

TEST(ScriptFileTest, OnlyARegularFileOfAtMostAMebibyteIsRead)
{
    const test::TempDir dir;
    // A comment line padded to the limit is a valid script of no events; one byte more is not.
    const std::size_t limit = 1 << 20;
    // The "#" and the newline take two bytes, so limit - 2 letters give exactly 1048576 bytes; the
    // next file has one more.
    const std::string atLimit = dir.write("at-limit", "#" + std::string(limit - 2, 'x') + "\n");
    const std::string overLimit = dir.write("over-limit", "#" + std::string(limit - 1, 'x') + "\n");
    const std::string good = dir.write("good", "10 tap 1 2\n");
    const std::string bad = dir.write("bad", "10 tap 1 2\n11 swipe\n");

    EXPECT_EQ(readScriptFile(atLimit).error, "");
    EXPECT_EQ(readScriptFile(overLimit).error, "cannot read script " + overLimit + ": it is longer than 1024 KiB");
    // A single tap line yields two events, the touch beginning and its end.
    EXPECT_EQ(readScriptFile(good).events.size(), 2u);
    EXPECT_EQ(readScriptFile(bad).error, bad + ": line 2: unknown event \"swipe\"");
    // A device exists and can be opened but has no end, so it must be refused by its type and not
    // by its length.
    EXPECT_EQ(readScriptFile("/dev/zero").error, "cannot read script /dev/zero: it is not a file");
    EXPECT_EQ(readScriptFile(dir.path()).error, "cannot read script " + dir.path() + ": it is not a file");
    EXPECT_EQ(readScriptFile(dir.path() + "none").error,
              "cannot read script " + dir.path() + "none: it does not exist");
}

} // namespace
