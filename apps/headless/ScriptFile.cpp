/*
 * Reads a script in steps that each end with an error naming the path: the kind of file, the read,
 * the length, and last the parse.
 */
#include "apps/headless/ScriptFile.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace headless {

Script readScriptFile(const std::string& path)
{
    namespace fs = std::filesystem;
    Script script;
    std::error_code error;
    // With an error_code, status reports failure instead of throwing; it follows symbolic links,
    // so a link to a regular file passes.
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        script.error = "cannot read script " + path + ": it does not exist";
        return script;
    }
    if (status.type() == fs::file_type::none) {
        script.error = "cannot read script " + path + ": " + error.message();
        return script;
    }
    // Tested before opening, since opening a pipe can block until something writes to it.
    if (!fs::is_regular_file(status)) {
        script.error = "cannot read script " + path + ": it is not a file";
        return script;
    }
    std::ifstream in(path, std::ios::binary);
    // One byte past the limit tells a file that is too long, also one that grew since.
    std::vector<char> text(MAX_SCRIPT_BYTES + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets both eof and fail, which is the normal case; failure
    // without eof means it could not be opened or read.
    if (in.bad() || (!in && !in.eof())) {
        script.error = "cannot read script " + path;
        return script;
    }
    const auto length = static_cast<std::size_t>(in.gcount());
    if (length > MAX_SCRIPT_BYTES) {
        script.error =
            "cannot read script " + path + ": it is longer than " + std::to_string(MAX_SCRIPT_BYTES / 1024) + " KiB";
        return script;
    }
    script = parseScript(std::string(text.data(), length));
    if (!script.error.empty()) {
        script.error = path + ": " + script.error;
    }
    return script;
}

} // namespace headless
