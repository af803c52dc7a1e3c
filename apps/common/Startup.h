#pragma once

#include "apps/common/Options.h"
#include "apps/common/WritableFolder.h"

#include <functional>
#include <optional>
#include <string>

namespace runner {

// The start-up both runners share, in this order: the command line, the content pack, the
// runner's own input, the writable folder (held while this lives), the log level and the
// language, and the file system's folders. What it refuses is told on stderr after the
// program's name.
class Startup {
public:
    // usage is the text of --help, also told after a bad command line.
    Startup(std::string program, std::string usage);

    // Empty when the game may start; else the status to exit with: 0 after --help, 2 for a bad
    // command line, pack or writable folder or what ownInput refused. parse reads the command
    // line into options. ownInput, called once the pack is found and before the folder is
    // claimed, reads what else the runner needs and gives its problem, or "".
    std::optional<int> prepare(const std::function<Parsed(std::string& error)>& parse, const CommonOptions& options,
                               const std::function<std::string()>& ownInput = {});

private:
    std::string m_program;
    std::string m_usage;
    WritableFolder m_writable;
};

} // namespace runner
