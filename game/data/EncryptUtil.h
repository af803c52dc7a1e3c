#pragma once

#include "engine/platform/Data.h"
#include "game/data/Csv.h"

#include <json/json.h>

#include <string>

// File access of the game's own data and save files, plain or in the encrypted form: the bytes
// zero-padded to whole 16-byte blocks, AES-128-CBC under the build's fixed key and IV, stored
// as Base64 text without line breaks.
class EncryptUtil {
public:
    // fromResources: through the search paths ("" when none holds name); otherwise the
    // writable path followed by name.
    static std::string fullPathForFilename(const std::string& name, bool fromResources);
    static bool isFileExistWritablePath(const std::string& name);

    // Null data for a missing file, and with decrypt also for a damaged one (Base64 that decodes
    // to no bytes or to a length that is not a whole number of blocks).
    static engine::Data getFileData(const std::string& fullPath, bool decrypt);
    // Written whole or not at all: a file that cannot be written keeps its old content, and the
    // result is false with the reason in error.
    static bool writeToFile(engine::Data data, const std::string& fullPath, bool encrypt, std::string* error = nullptr);

    // A missing file gives an empty table.
    static Csv loadCsv(std::string name, bool fromResources, bool decrypt);
    // A missing or empty file gives the integer 0; a text that does not parse gives what the
    // reader built, unreported.
    static Json::Value loadJson(std::string name, bool fromResources, bool decrypt);
    // Styled text into the writable path; false as writeToFile.
    static bool writeJsonToFile(Json::Value& value, std::string name, bool encrypt, std::string* error = nullptr);
    // The bytes that writeJsonToFile writes encrypted.
    static std::string encryptedJson(const Json::Value& value);

    // Parses text with comments collected into out (starting from null); false on a syntax error.
    static bool parseJson(const std::string& text, Json::Value& out);

private:
    static std::string styledJson(const Json::Value& value);
    static std::string encodeEncrypted(const engine::Data& plain);
    static engine::Data decodeEncrypted(const uint8_t* text, std::size_t size);
};
