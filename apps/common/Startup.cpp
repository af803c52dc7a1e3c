/*
 * Runs the checks that come before the game, stopping at the first that fails, and configures the
 * engine only when all have passed. parse must fill the same object that options refers to, since
 * the folders are read from it after parse returns.
 */
#include "apps/common/Startup.h"

#include "apps/common/PackCheck.h"
#include "engine/platform/FileSystem.h"

#include <cstdio>
#include <utility>

namespace runner {

Startup::Startup(std::string program, std::string usage) : m_program(std::move(program)), m_usage(std::move(usage)) {}

std::optional<int> Startup::prepare(const std::function<Parsed(std::string& error)>& parse,
                                    const CommonOptions& options, const std::function<std::string()>& ownInput)
{
    std::string error;
    switch (parse(error)) {
    case Parsed::HELP:
        std::fputs(m_usage.c_str(), stdout);
        return 0;
    case Parsed::BAD:
        std::fprintf(stderr, "%s: %s\n%s", m_program.c_str(), error.c_str(), m_usage.c_str());
        return 2;
    case Parsed::RUN:
        break;
    }
    std::string problem = packProblem(options.resourceRoot);
    // An empty std::function tests as false, so a runner without input of its own skips this.
    if (problem.empty() && ownInput) {
        problem = ownInput();
    }
    // Comes last because claiming creates the folder: a bad pack or refused input must not leave
    // one behind.
    if (problem.empty()) {
        problem = m_writable.claim(options.writablePath);
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", m_program.c_str(), problem.c_str());
        return 2;
    }
    applyOptions(options);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setResourceRoot(options.resourceRoot);
    files.setWritablePath(options.writablePath);
    return std::nullopt;
}

} // namespace runner
