#pragma once

#include <string>

namespace test {

// A fresh directory under the system temporary folder, removed with everything in it when the
// object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends with "/".
    const std::string& path() const { return m_path; }
    // path() + relative, after creating the folders on the way to it.
    std::string file(const std::string& relative) const;
    // Writes text to path() + relative (folders created); returns the full path.
    std::string write(const std::string& relative, const std::string& text) const;

private:
    std::string m_path;
};

} // namespace test
