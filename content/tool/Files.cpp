/*
 * Reads and writes whole files for the tool, turning stream and filesystem errors into a false
 * result with a message that names the path. Text passes through the byte writer and JSON through
 * the text reader, and both work in binary mode, so line endings stay as they are.
 */
#include "content/tool/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

bool readText(const std::string& path, std::string& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool writeText(const std::string& path, const std::string& text, std::string& error)
{
    return writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::error_code code;
    // An error here is not looked at: if the folder is missing, the open below fails and is
    // reported.
    fs::create_directories(fs::path(path).parent_path(), code);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, so that a failure while flushing the last bytes is noticed too.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool readJson(const std::string& path, Json::Value& out, std::string& error)
{
    std::string text;
    if (!readText(path, text, error))
        return false;
    Json::CharReaderBuilder builder;
    std::string message;
    std::istringstream in(text);
    if (!Json::parseFromStream(builder, in, &out, &message)) {
        error = path + ": " + message;
        return false;
    }
    return true;
}

bool makeDirs(const std::string& path, std::string& error)
{
    std::error_code code;
    fs::create_directories(path, code);
    // The code is tested, not the return value, which is also false when the folder already
    // exists.
    if (code) {
        error = "cannot create " + path + ": " + code.message();
        return false;
    }
    return true;
}

// The extension includes its dot, as in ".json". A folder that cannot be opened gives an empty
// list.
std::vector<std::string> listFiles(const std::string& dir, const std::string& extension)
{
    std::vector<std::string> names;
    std::error_code code;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, code)) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
