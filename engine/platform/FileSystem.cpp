#include "engine/platform/FileSystem.h"

#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// An empty path stays empty, because adding a slash would turn it into the root of the file
// system.
std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

bool writeAll(int fd, const uint8_t* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; failure here does not undo a finished rename.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

FileSystem& FileSystem::getInstance()
{
    static auto* instance = new FileSystem();
    return *instance;
}

void FileSystem::setResourceRoot(const std::string& root)
{
    // Anchored to the current folder now, so that every full path found below it is absolute
    // and resolves again as it is (a sheet's picture is looked up beside its frame list).
    std::error_code error;
    // An empty root stays empty. If the current folder cannot be determined, the root is kept as
    // given. Normalising turns "/a/./b/../c" into "/a/c".
    const fs::path anchored = root.empty() || isAbsolute(root) ? fs::path(root) : fs::absolute(root, error);
    m_resourceRoot = withSlash(error ? root : anchored.lexically_normal().string());
}

void FileSystem::setSearchPaths(const std::vector<std::string>& paths)
{
    m_searchPaths.clear();
    for (const std::string& path : paths) {
        m_searchPaths.push_back(withSlash(path));
    }
}

// The first existing file wins, so the order of the search paths is their priority. With root
// "/game/" and paths "hd/" and "sd/", "a.png" is tried as "/game/hd/a.png" and then
// "/game/sd/a.png". Nothing found gives an empty string.
std::string FileSystem::fullPathForFilename(const std::string& name) const
{
    if (name.empty()) {
        return "";
    }
    if (isAbsolute(name)) {
        return isFileExist(name) ? name : "";
    }
    // With no search paths set, the resource root itself is searched.
    static const std::vector<std::string> rootOnly{""};
    const std::vector<std::string>& paths = m_searchPaths.empty() ? rootOnly : m_searchPaths;
    for (const std::string& path : paths) {
        // An absolute search path stands on its own and is not put below the resource root.
        const std::string folder = isAbsolute(path) ? path : m_resourceRoot + path;
        const std::string candidate = folder + name;
        if (isFileExist(candidate)) {
            return candidate;
        }
    }
    return "";
}

void FileSystem::setWritablePath(const std::string& path)
{
    m_writablePath = withSlash(path);
}

std::string FileSystem::getWritablePath() const
{
    std::string path = m_writablePath;
    if (path.empty()) {
        std::error_code error;
        path = withSlash((fs::current_path(error) / "writable").string());
    }
    std::error_code error;
    fs::create_directories(path, error);
    if (error) {
        logError("FileSystem", "cannot create writable path " + path + ": " + error.message());
    }
    return path;
}

bool FileSystem::isFileExist(const std::string& fullPath) const
{
    if (fullPath.empty()) {
        return false;
    }
    BackgroundFileWriter::getInstance().waitFor(fullPath);
    std::error_code error;
    return fs::is_regular_file(fullPath, error);
}

FileSystem::FileState FileSystem::getFileState(const std::string& fullPath, std::string* error) const
{
    if (fullPath.empty()) {
        return FileState::Missing;
    }
    BackgroundFileWriter::getInstance().waitFor(fullPath);
    struct stat info {};
    int code = 0;
    if (::stat(fullPath.c_str(), &info) != 0) {
        code = errno;
        if (code == ENOENT || code == ENOTDIR) {
            return FileState::Missing;
        }
    } else if (!S_ISREG(info.st_mode)) {
        return FileState::Missing;
    } else {
        const int fd = ::open(fullPath.c_str(), O_RDONLY);
        if (fd >= 0) {
            ::close(fd);
            return FileState::Readable;
        }
        code = errno;
    }
    if (error) {
        *error = std::strerror(code);
    }
    return FileState::Unreadable;
}

// A missing file, a failed read and an empty file all give a null Data, so callers who must tell
// them apart need isFileExist as well.
Data FileSystem::getDataFromFile(const std::string& fullPath) const
{
    if (!isFileExist(fullPath)) {
        return Data();
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        return Data();
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return Data();
    }
    return Data(std::move(bytes));
}

std::string FileSystem::getStringFromFile(const std::string& fullPath) const
{
    const Data data = getDataFromFile(fullPath);
    return std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

namespace {

constexpr const char* TEMPORARY_MARK = ".tmp.";
constexpr std::size_t TEMPORARY_SUFFIX = 6; // the XXXXXX that mkstemp fills in

bool isTemporaryName(const std::string& name)
{
    // Start of the 11-character ending: "save.json.tmp.a1B2c3" has 20 characters, so mark is 9.
    // The min stops the subtraction from wrapping on short names; they get 0 and are refused, as
    // is a name with nothing before the mark.
    const std::size_t mark = name.size() - std::min(name.size(), TEMPORARY_SUFFIX + std::strlen(TEMPORARY_MARK));
    if (mark == 0 || name.compare(mark, std::strlen(TEMPORARY_MARK), TEMPORARY_MARK) != 0) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(name.size() - TEMPORARY_SUFFIX), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool fail(const std::string& fullPath, int code, std::string* error)
{
    const std::string reason = std::strerror(code);
    logError("FileSystem", "cannot write " + fullPath + ": " + reason);
    if (error) {
        *error = reason;
    }
    return false;
}

} // namespace

// The temporary lies in the target's own folder because rename cannot cross file systems. On
// failure before or at the rename, the target keeps its old content and the temporary is unlinked.
bool FileSystem::writeFileAtomically(const std::string& fullPath, const void* bytes, std::size_t size,
                                     std::string* error) const
{
    if (fullPath.empty() || fullPath.back() == '/') {
        return fail(fullPath, EISDIR, error);
    }
    // A unique temporary name: a leftover from an interrupted write is never reused or read.
    std::string temporary = fullPath + TEMPORARY_MARK + std::string(TEMPORARY_SUFFIX, 'X');
    // mkstemp writes the chosen name into the string, which the rename and unlink below then use.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return fail(fullPath, errno, error);
    }
    int code = 0;
    // mkstemp creates the file for its owner alone, hence the fchmod. The fsync has to precede the
    // rename, or a crash could leave the new name on content that never reached the disk. The
    // chain stops at the first failure, so errno belongs to that step.
    if (::fchmod(fd, 0644) != 0 || !writeAll(fd, static_cast<const uint8_t*>(bytes), size) || ::fsync(fd) != 0) {
        code = errno;
    }
    // A failed close also fails the write, but an earlier error is kept as the reason.
    if (::close(fd) != 0 && code == 0) {
        code = errno;
    }
    if (code == 0) {
        // Here the temporary is complete and closed, while the target still has its old content.
        if (m_beforeRename) {
            m_beforeRename(fullPath);
        }
        if (std::rename(temporary.c_str(), fullPath.c_str()) == 0) {
            syncFolder(fs::path(fullPath).parent_path().string());
            return true;
        }
        // Saved before unlink can change errno.
        code = errno;
    }
    ::unlink(temporary.c_str());
    return fail(fullPath, code, error);
}

bool FileSystem::writeStringAtomically(const std::string& fullPath, const std::string& text, std::string* error) const
{
    return writeFileAtomically(fullPath, text.data(), text.size(), error);
}

int FileSystem::removeStaleTemporaries(const std::string& folder) const
{
    int removed = 0;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (isTemporaryName(name) && it->is_regular_file(kind) && ::unlink(it->path().c_str()) == 0) {
            logInfo("FileSystem", "removed the temporary of an interrupted write: " + it->path().string());
            ++removed;
        }
    }
    return removed;
}

void FileSystem::setBeforeRenameHook(std::function<void(const std::string& target)> hook)
{
    // An empty function switches the hook off.
    m_beforeRename = std::move(hook);
}

bool FileSystem::removeFile(const std::string& fullPath) const
{
    return std::remove(fullPath.c_str()) == 0;
}

bool FileSystem::renameFile(const std::string& from, const std::string& to) const
{
    // An existing file at the new path is replaced; a move to another file system fails.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace engine
