#pragma once

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace fuzz {

// The engine set up for one fuzzing process: a temporary folder that is both the resource root
// and the writable path (removed at exit), a manual clock, English, a fixed random seed and no
// log output. Created on first use.
class Workspace {
public:
    static Workspace& get();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Ends with "/".
    const std::string& root() const { return m_root; }
    // Writes bytes to root() + name and returns that full path.
    std::string write(const std::string& name, const uint8_t* bytes, std::size_t size) const;
    std::string write(const std::string& name, const std::string& text) const;
    // Removes everything in the folder but the files named in keep.
    void clear(std::initializer_list<const char*> keep = {}) const;

private:
    Workspace();
    std::string m_root;
};

// A broken invariant: prints what and aborts, so the fuzzer (or the driver's test) fails.
void check(bool condition, const char* what);

// The text as JSON, read by a reader of the target's own; null when it does not parse.
Json::Value readJson(const std::string& text);

inline std::string text(const uint8_t* bytes, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

} // namespace fuzz
