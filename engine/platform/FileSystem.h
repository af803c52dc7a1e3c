#pragma once

#include "engine/platform/Data.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// File access by name through ordered search paths below one resource root, plus the
// writable path where the game keeps what it writes.
class FileSystem {
public:
    static FileSystem& getInstance();

    // Folder the relative search paths are taken from (ends with "/" once set); a relative
    // root is taken from the current folder at the time it is set.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return m_resourceRoot; }
    // Replaces the search paths; each is relative to the resource root (absolute ones stay).
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // Full path of the first search path that holds name (an absolute name is checked as it
    // is); "" when none does. A name without extension is found only by that exact name.
    std::string fullPathForFilename(const std::string& name) const;

    // Ends with "/"; created on first use.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

    // The reads below first wait for a background write of the file (BackgroundFileWriter).
    bool isFileExist(const std::string& fullPath) const;
    enum class FileState { Missing, Unreadable, Readable };
    // Missing when nothing is there (or no regular file); Unreadable when the file, or the way
    // to it, is there but cannot be opened for reading (permissions), with the reason in error.
    FileState getFileState(const std::string& fullPath, std::string* error = nullptr) const;
    // Whole file; null data when missing or unreadable.
    Data getDataFromFile(const std::string& fullPath) const;
    std::string getStringFromFile(const std::string& fullPath) const;
    // Written whole or not at all: a temporary file beside the target, flushed, then renamed
    // over it. False (and the old file untouched) when it cannot be written; error then gets
    // the reason.
    bool writeFileAtomically(const std::string& fullPath, const void* bytes, std::size_t size,
                             std::string* error = nullptr) const;
    bool writeStringAtomically(const std::string& fullPath, const std::string& text,
                               std::string* error = nullptr) const;
    // Removes the temporaries that interrupted atomic writes left in folder (not below it);
    // returns how many. Only for a moment when nothing is being written there.
    int removeStaleTemporaries(const std::string& folder) const;
    // Called with the target just before each atomic write renames its temporary over it: a
    // fault-injection point for tests that end the process there.
    void setBeforeRenameHook(std::function<void(const std::string& target)> hook);
    bool removeFile(const std::string& fullPath) const;
    bool renameFile(const std::string& from, const std::string& to) const;

private:
    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    std::function<void(const std::string&)> m_beforeRename;
};

} // namespace engine
