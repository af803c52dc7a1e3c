#pragma once

#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/FileSystem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

// Runs an operation in a forked process that is killed (SIGKILL) just before the k-th rename
// of an atomic write it makes, for k = 1, 2, ... up to one run that reaches the end. Before each
// run, prepare() lays the files down again (in this process); in the child, setUp() runs first
// and its renames are not counted, then operation(). After each run, check(k, finished) looks
// at what the process left behind. The child's background writes are waited for after setUp()
// and at its end, as a process waits for them at exit. Returns how many renames the whole
// operation made.
inline int killAtEveryRename(const std::function<void()>& prepare, const std::function<void()>& setUp,
                             const std::function<void()>& operation,
                             const std::function<void(int k, bool finished)>& check, int limit = 64)
{
    for (int k = 1; k <= limit; ++k) {
        prepare();
        const pid_t child = fork();
        if (child == 0) {
            setUp();
            engine::BackgroundFileWriter::getInstance().wait();
            int renames = 0;
            engine::FileSystem::getInstance().setBeforeRenameHook([&renames, k](const std::string&) {
                if (++renames == k)
                    ::kill(::getpid(), SIGKILL);
            });
            operation();
            engine::BackgroundFileWriter::getInstance().wait();
            ::_exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child) {
            ADD_FAILURE() << "the child process could not be run";
            return -1;
        }
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!killed && !finished) {
            ADD_FAILURE() << "the child process ended otherwise, status " << status << ", at k = " << k;
            return -1;
        }
        check(k, finished);
        if (finished)
            return k - 1;
    }
    ADD_FAILURE() << "more than " << limit << " renames";
    return -1;
}

} // namespace test
