/*
 * Runs the FileSystem singleton against real files in a temporary folder: looking up names,
 * reading whole files, replacing files atomically and clearing up temporaries. A lookup joins a
 * name to each search path in turn, relative ones below the resource root, and gives an empty
 * string when nothing matches. An atomic write puts the new content in a temporary beside the
 * target, calls the rename hook, then renames over the target, so the tests list the folder as
 * well as read the file. The singleton outlives each test, so search paths, hooks and limits set
 * in one test must be set again or undone.
 */
#include "engine/platform/FileSystem.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using engine::FileSystem;

class FileSystemTest : public ::testing::Test {
protected:
    // both.txt exists in a and b with different contents, so the path found shows which folder was
    // tried first. The root is passed without a trailing slash, which getResourceRoot is expected
    // to add.
    void SetUp() override
    {
        root.write("res/a/both.txt", "from a");
        root.write("res/b/both.txt", "from b");
        root.write("res/b/only_b.txt", "b");
        root.write("res/b/noext", "exact");
        root.write("res/b/icon.png", "png");
        root.write("res/top.txt", "top");
        root.write("elsewhere/abs.txt", "abs");
        // A folder with a file-like name proves that lookup tests for a file and not merely for an
        // existing path.
        fs::create_directories(root.path() + "res/a/folder.txt");
        files.setResourceRoot(root.path() + "res");
    }

    // Sorted because directory_iterator promises no order, and the tests compare whole lists.
    std::vector<std::string> folderEntries(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir root;
    FileSystem& files = FileSystem::getInstance();
};

TEST_F(FileSystemTest, SearchPathsAreTriedInOrder)
{
    // Search paths work with or without a trailing slash. For example only_b.txt misses in res/a/
    // and is then found as res/b/only_b.txt.
    files.setSearchPaths({"a", "b/", root.path() + "elsewhere"});
    EXPECT_EQ(files.getResourceRoot(), root.path() + "res/");
    const std::string res = root.path() + "res/";
    const std::pair<std::string, std::string> cases[] = {
        {"both.txt", res + "a/both.txt"},
        {"only_b.txt", res + "b/only_b.txt"},
        {"abs.txt", root.path() + "elsewhere/abs.txt"}, // an absolute search path stays absolute
        {"noext", res + "b/noext"},                     // a name without extension is exact
        {"icon", ""},                                   // and is never completed to icon.png
        {"folder.txt", ""},                             // a folder is not a file
        {"missing.txt", ""},
        {"top.txt", ""}, // the root is not searched once paths are set
        {"", ""},
        {res + "top.txt", res + "top.txt"}, // absolute names are checked as they are
        {res + "nothing.txt", ""},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(files.fullPathForFilename(name), expected) << name;
    }
    // A second call replaces the list instead of adding to it; with b now first, the same name
    // gives the other file.
    files.setSearchPaths({"b", "a"});
    EXPECT_EQ(files.fullPathForFilename("both.txt"), res + "b/both.txt");
}

// A root given relative to the current folder (as the runners take it from their command line)
// still yields full paths that resolve again as they are.
TEST_F(FileSystemTest, RelativeRootGivesFullPathsThatResolveAgain)
{
    // fs::relative yields a path from the current folder, so the expectation below holds only if
    // the root is made absolute when it is set.
    files.setResourceRoot(fs::relative(root.path() + "res").string());
    files.setSearchPaths({"b"});
    EXPECT_EQ(files.getResourceRoot(), root.path() + "res/");
    const std::string found = files.fullPathForFilename("only_b.txt");
    EXPECT_EQ(found, root.path() + "res/b/only_b.txt");
    EXPECT_EQ(files.fullPathForFilename(found), found);
}

TEST_F(FileSystemTest, WithoutSearchPathsTheRootIsSearched)
{
    files.setSearchPaths({});
    EXPECT_EQ(files.fullPathForFilename("top.txt"), root.path() + "res/top.txt");
}

TEST_F(FileSystemTest, ReadsWholeFilesAndNullForMissing)
{
    // The explicit length keeps the zero bytes. Built from the literal alone, the string would end
    // after the a and the test would miss a read that stops at the first zero.
    const std::string binary("a\0b\0\xff", 5);
    const std::string path = root.write("bin.dat", binary);
    const engine::Data data = files.getDataFromFile(path);
    ASSERT_EQ(data.getSize(), 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.getBytes()), 5), binary);
    EXPECT_EQ(files.getStringFromFile(path), binary);
    EXPECT_TRUE(files.getDataFromFile(root.path() + "none").isNull());
    EXPECT_TRUE(files.getDataFromFile(root.path() + "res").isNull());
    // An empty file gives null data just as a missing one does, so a caller who must tell them
    // apart needs isFileExist.
    EXPECT_TRUE(files.getDataFromFile(root.write("empty", "")).isNull());
    EXPECT_TRUE(files.isFileExist(path));
    EXPECT_FALSE(files.isFileExist(root.path() + "res"));
}

TEST_F(FileSystemTest, WritablePathIsCreatedOnFirstUse)
{
    const std::string wanted = root.path() + "deep/writable";
    // Setting the path touches nothing on disk; the getter creates the missing folders, here both
    // deep and writable, and adds the slash.
    files.setWritablePath(wanted);
    EXPECT_FALSE(fs::exists(wanted));
    EXPECT_EQ(files.getWritablePath(), wanted + "/");
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST_F(FileSystemTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary)
{
    const std::string target = root.write("out/save.dat", "old contents");
    ASSERT_TRUE(files.writeStringAtomically(target, "new"));
    EXPECT_EQ(files.getStringFromFile(target), "new");
    // Empty content is a valid write and must still create the file, so existence is checked here
    // and not the text.
    ASSERT_TRUE(files.writeStringAtomically(root.path() + "out/fresh.dat", ""));
    EXPECT_TRUE(files.isFileExist(root.path() + "out/fresh.dat"));
    EXPECT_EQ(folderEntries(root.path() + "out"), (std::vector<std::string>{"fresh.dat", "save.dat"}));
}

TEST_F(FileSystemTest, FailedWritesReportFalseAndTouchNothing)
{
    // A target that is a folder cannot be replaced by a file. The listing further down also proves
    // that the failed attempt left no temporary beside it.
    const std::string folderInTheWay = root.path() + "res/a/folder.txt";
    root.write("res/a/folder.txt/inside", "kept");
    EXPECT_FALSE(files.writeStringAtomically(folderInTheWay, "x"));
    EXPECT_EQ(files.getStringFromFile(folderInTheWay + "/inside"), "kept");
    EXPECT_EQ(folderEntries(root.path() + "res/a"), (std::vector<std::string>{"both.txt", "folder.txt"}));

    // The error argument is optional. When given, it receives the system's text for the failure,
    // and the second failure overwrites the text of the first.
    std::string error;
    EXPECT_FALSE(files.writeStringAtomically(folderInTheWay, "x", &error));
    EXPECT_EQ(error, "Is a directory");
    EXPECT_FALSE(files.writeStringAtomically(root.path() + "no/such/folder/f", "x", &error));
    EXPECT_EQ(error, "No such file or directory");
    // Here the parent is a regular file, so no temporary can be created in it; an empty target has
    // to fail in the same quiet way.
    EXPECT_FALSE(files.writeStringAtomically(root.path() + "res/top.txt/child", "x"));
    EXPECT_FALSE(files.writeStringAtomically("", "x"));
}

TEST_F(FileSystemTest, WriteFailingHalfwayKeepsTheOldFile)
{
    // A file size limit makes the write itself fail (also for root, unlike permissions).
    const std::string target = root.write("out/save.dat", "old contents");
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write return an error that FileSystem can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // Only the soft limit is lowered, so it can be raised again without privileges. The 4096 bytes
    // asked for below cannot fit in 64, so the write breaks off partway.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = files.writeStringAtomically(target, std::string(4096, 'n'));
    // Put back before any expectation runs, because the limit holds for the whole process,
    // including files the test runner may write.
    setrlimit(RLIMIT_FSIZE, &previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(files.getStringFromFile(target), "old contents");
    EXPECT_EQ(folderEntries(root.path() + "out"), (std::vector<std::string>{"save.dat"}));
}

TEST_F(FileSystemTest, LeftoverTemporaryNeverStandsInForTheTarget)
{
    const std::string target = root.write("out/save.dat", "old contents");
    // This is what a process killed before its rename leaves behind: a half-written file with the
    // temporary's name pattern.
    const std::string leftover = root.write("out/save.dat.tmp.AbC123", "half writ");
    files.setSearchPaths({root.path() + "out"});
    EXPECT_EQ(files.fullPathForFilename("save.dat"), target);
    EXPECT_EQ(files.getStringFromFile(target), "old contents");

    ASSERT_TRUE(files.writeStringAtomically(target, "new"));
    EXPECT_EQ(files.getStringFromFile(target), "new");
    // The new write took a temporary name of its own, so the old leftover was neither reused nor
    // removed.
    EXPECT_EQ(files.getStringFromFile(leftover), "half writ");
}

TEST_F(FileSystemTest, StaleTemporariesAreRemovedAndNothingElse)
{
    // Only save.dat.tmp.AbC123 and settings.json.tmp.x1Y2z3 match: a name, then .tmp. and exactly
    // six letters or digits. The others fail by having no such ending, five characters, nothing
    // before .tmp. or a hyphen, and the one in sub stays because subfolders are not entered.
    for (const char* name : {"save.dat", "save.dat.tmp.AbC123", "settings.json.tmp.x1Y2z3", "notes.tmp.txt",
                             "short.tmp.ABCDE", ".tmp.ABCDEF", "odd.tmp.AB-DEF", "sub/deep.tmp.ABCDEF"})
        root.write(std::string("out/") + name, "x");
    // The name matches but it is a folder, so it is neither removed nor counted.
    fs::create_directories(root.path() + "out/folder.tmp.ABCDEF");
    EXPECT_EQ(files.removeStaleTemporaries(root.path() + "out/"), 2);
    EXPECT_EQ(folderEntries(root.path() + "out"),
              (std::vector<std::string>{".tmp.ABCDEF", "folder.tmp.ABCDEF", "notes.tmp.txt", "odd.tmp.AB-DEF",
                                        "save.dat", "short.tmp.ABCDE", "sub"}));
    EXPECT_EQ(folderEntries(root.path() + "out/sub"), (std::vector<std::string>{"deep.tmp.ABCDEF"}));
    EXPECT_EQ(files.removeStaleTemporaries(root.path() + "missing/"), 0);
}

TEST_F(FileSystemTest, TheRenameHookRunsWhenTheNewContentIsWrittenButNotInPlace)
{
    const std::string target = root.write("out/save.dat", "old");
    std::vector<std::string> seen;
    // The hook is given the target's path, not the temporary's. The temporary's ending varies, so
    // its name is cut to the 13 characters of save.dat.tmp. before comparing.
    files.setBeforeRenameHook([&](const std::string& path) {
        seen.push_back(path + " holds " + files.getStringFromFile(path));
        for (const std::string& name : folderEntries(root.path() + "out"))
            if (name != "save.dat")
                seen.push_back(name.substr(0, 13) + " holds " + files.getStringFromFile(root.path() + "out/" + name));
    });
    ASSERT_TRUE(files.writeStringAtomically(target, "new"));
    EXPECT_EQ(seen, (std::vector<std::string>{target + " holds old", "save.dat.tmp. holds new"}));
    // The lambda refers to locals of this test, so it must not stay in the singleton once they are
    // gone.
    files.setBeforeRenameHook(nullptr);
}

TEST_F(FileSystemTest, RemoveAndRename)
{
    const std::string from = root.write("x.txt", "x");
    const std::string to = root.path() + "y.txt";
    EXPECT_TRUE(files.renameFile(from, to));
    EXPECT_FALSE(files.isFileExist(from));
    EXPECT_EQ(files.getStringFromFile(to), "x");
    EXPECT_TRUE(files.removeFile(to));
    // Removing a file that is already gone reports false.
    EXPECT_FALSE(files.removeFile(to));
}

} // namespace
