#pragma once

#include <string>

namespace runner {

// A runner's hold on its writable folder: made when missing, found writable, and locked
// against a second runner (an advisory lock on "runner.lock" inside it) while this lives.
class WritableFolder {
public:
    static constexpr const char* LOCK_FILE = "runner.lock";

    WritableFolder() = default;
    ~WritableFolder();
    WritableFolder(const WritableFolder&) = delete;
    WritableFolder& operator=(const WritableFolder&) = delete;

    // "" once the folder is ready and held, else what keeps it from being used.
    std::string claim(const std::string& path);

private:
    int m_lock = -1;
};

} // namespace runner
