/*
 * Makes the folder if needed, tests that it takes new entries and holds a flock through the
 * descriptor in m_lock, where -1 means nothing is held. Closing the descriptor gives up the lock;
 * the lock file stays on disk.
 */
#include "apps/common/WritableFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace runner {

WritableFolder::~WritableFolder()
{
    if (m_lock >= 0) {
        ::close(m_lock);
    }
}

std::string WritableFolder::claim(const std::string& path)
{
    namespace fs = std::filesystem;
    const std::string named = "the writable folder " + path;
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
        return "cannot make " + named + ": " + error.message();
    }
    // The saves are written as new files renamed into place, so the folder itself must take
    // new entries (a read-only disk refuses even its owner).
    if (::access(path.c_str(), W_OK | X_OK) != 0) {
        return "cannot write in " + named + ": " + std::strerror(errno);
    }
    const std::string lockPath = (fs::path(path) / LOCK_FILE).string();
    // flock needs no write access to the file, and O_CLOEXEC keeps a program started from here
    // from inheriting the descriptor and holding the lock on.
    const int lock = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) {
        return "cannot write in " + named + ": " + std::strerror(errno);
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno.
        const int code = errno;
        ::close(lock);
        if (code == EWOULDBLOCK) {
            return named + " is in use by another runner; close it or give another --writable";
        }
        return "cannot lock " + named + ": " + std::strerror(code);
    }
    // The former hold goes only once the new one is taken, so a failed claim leaves it in place.
    if (m_lock >= 0) {
        ::close(m_lock);
    }
    m_lock = lock;
    return "";
}

} // namespace runner
