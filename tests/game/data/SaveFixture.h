#pragma once

#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/NotificationCenter.h"
#include "game/data/EncryptUtil.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace savetest {

// Counts the posts of one notification name.
class PostCounter : public engine::Ref {
public:
    explicit PostCounter(const std::string& name)
    {
        engine::NotificationCenter::getInstance().addObserver(
            this, [this](engine::Ref*) { ++count; }, name);
    }
    int count = 0;
};

// Runs work in a forked process and hands back the text it returns: the child is a new process
// of the game, so what it saves is what a restart finds (its background writes are waited for,
// as at exit).
inline std::string inChild(const std::function<std::string()>& work)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::string out = work();
        engine::BackgroundFileWriter::getInstance().wait();
        (void)!write(fds[1], out.data(), out.size());
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buffer[256];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: " + out;
    return out;
}

// A writable path and a stage table in a temporary folder, and a manual clock.
class SaveFixture : public ::testing::Test {
protected:
    static constexpr double T = 1700000000.0;

    void SetUp() override
    {
        engine::FileSystem& files = engine::FileSystem::getInstance();
        files.setResourceRoot(m_dir.path() + "res/");
        files.setSearchPaths({""});
        files.setWritablePath(m_dir.path() + "w/");
        files.getWritablePath();
        std::filesystem::create_directories(m_dir.path() + "res");
        EncryptUtil::writeToFile(
            engine::Data::fromString("Sid,Collection,Chapter,Stage,SpecifiedStep,Parts,HavePuzzle,LastStage,IsForks,"
                                     "IsStoryEnd,ResGroup,Next1,Next2\r\n"
                                     "1,1,1,1,10,1,0,0,0,0,,2,\r\n"
                                     "2,1,1,2,10,1,0,1,0,0,,3,\r\n"
                                     "3,1,2,3,10,1,0,2,0,0,,4,\r\n"
                                     "4,1,2,3,10,1,0,3,0,0,,,\r\n"),
            m_dir.path() + "res/Stage01.csv", true);
        engine::Clock::getInstance().setManual(T);
    }

    std::string savePath(const std::string& name) const { return m_dir.path() + "w/" + name; }
    void writeSave(const std::string& name, const std::string& json) const
    {
        EncryptUtil::writeToFile(engine::Data::fromString(json), savePath(name), true);
    }
    void writeRaw(const std::string& name, const std::string& bytes) const
    {
        ASSERT_TRUE(engine::FileSystem::getInstance().writeStringAtomically(savePath(name), bytes));
    }
    Json::Value readSave(const std::string& name) const { return EncryptUtil::loadJson(name, false, true); }
    std::string rawSave(const std::string& name) const
    {
        return engine::FileSystem::getInstance().getStringFromFile(savePath(name));
    }
    // Names in the writable path other than the given save itself, sorted.
    std::vector<std::string> besides(const std::string& name) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path() + "w"))
            if (entry.path().filename() != name)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir m_dir;
};

} // namespace savetest
