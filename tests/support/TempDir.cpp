/*
 * Creates a uniquely named directory on construction, builds paths and files inside it on request,
 * and deletes the whole tree on destruction.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace test {

namespace fs = std::filesystem;

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "cbtest.XXXXXX").string();
    // Rewrites the six X's in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    m_path = pattern + "/";
}

TempDir::~TempDir()
{
    std::error_code error;
    // Restore permissions a test may have taken away so that everything can be removed.
    for (auto it = fs::recursive_directory_iterator(m_path, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        // Done before the increment, which opens this folder to descend into it.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(m_path, error);
}

std::string TempDir::file(const std::string& relative) const
{
    const fs::path full = fs::path(m_path) / relative;
    // For "a/b.txt" this makes only "a"; folders already there are no error.
    fs::create_directories(full.parent_path());
    return full.string();
}

std::string TempDir::write(const std::string& relative, const std::string& text) const
{
    const std::string full = file(relative);
    // Replaces earlier content; the stream closes on return.
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << text;
    return full;
}

} // namespace test
