/*
 * Checks the claim a runner takes on its writable folder: claim() answers with an empty string on
 * success and with the problem otherwise, and the claim lasts until its holder is destroyed.
 */
#include "apps/common/WritableFolder.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(WritableFolder, MadeWhenMissingAndHeldAgainstASecondClaimUntilReleased)
{
    const test::TempDir dir;
    const std::string folder = dir.path() + "a/save";
    // Held by pointer so that reset() can end the claim in mid-test.
    auto first = std::make_unique<runner::WritableFolder>();
    ASSERT_EQ(first->claim(folder), "");
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    runner::WritableFolder second;
    EXPECT_EQ(second.claim(folder),
              "the writable folder " + folder + " is in use by another runner; close it or give another --writable");
    // The same folder by another name is the same folder.
    EXPECT_NE(second.claim(dir.path() + "a/./save/"), "");
    // A refused claim leaves the object free to claim another folder.
    EXPECT_EQ(second.claim(dir.path() + "other"), "");

    first.reset();
    runner::WritableFolder third;
    EXPECT_EQ(third.claim(folder), "");
}

TEST(WritableFolder, APathThatCannotHoldSavesIsRefused)
{
    const test::TempDir dir;
    const std::string file = dir.write("a-file", "text");
    const struct {
        std::string path;
        std::string problem;
    } cases[] = {
        {"/dev/null/x", "cannot make the writable folder /dev/null/x: "},
        {file, "cannot make the writable folder " + file + ": "},
        {file + "/save", "cannot make the writable folder " + file + "/save: "},
        {"/proc/self/x", "cannot make the writable folder /proc/self/x: "},
    };
    for (const auto& c : cases) {
        runner::WritableFolder folder;
        // rfind from position 0 can match only at the start, so this is a prefix test; the reason
        // after the colon is left open.
        EXPECT_EQ(folder.claim(c.path).rfind(c.problem, 0), 0u) << folder.claim(c.path);
    }
}

} // namespace
