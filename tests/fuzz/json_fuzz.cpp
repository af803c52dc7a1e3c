// The game's JSON reader (comments kept), and the plain file loader; a document that parses is
// written out and read back equal, as a save is, when its texts are UTF-8 and its member names
// hold no NUL. (The writer puts U+FFFD for what is not UTF-8, such as a lone surrogate escape,
// and cuts member names at a NUL.)
#include "game/data/EncryptUtil.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <algorithm>

namespace {

bool isUtf8(const uint8_t* bytes, std::size_t size)
{
    static const uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < size) {
        const uint8_t lead = bytes[i];
        std::size_t length = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            code = lead & 0x1fu;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            code = lead & 0x0fu;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (i + length > size) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80) {
                return false;
            }
            code = (code << 6) | (bytes[i + k] & 0x3fu);
        }
        if ((length > 1 && code < shortest[length]) || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Whether every text in value is UTF-8 and no member name holds a NUL.
bool writesBackUnchanged(const Json::Value& value)
{
    if (value.isString()) {
        const std::string text = value.asString();
        return isUtf8(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    if (value.isObject()) {
        for (const std::string& name : value.getMemberNames()) {
            if (name.find('\0') != std::string::npos ||
                !isUtf8(reinterpret_cast<const uint8_t*>(name.data()), name.size()) ||
                !writesBackUnchanged(value[name])) {
                return false;
            }
        }
    } else if (value.isArray()) {
        for (const Json::Value& element : value) {
            if (!writesBackUnchanged(element)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    workspace.write("input.json", data, size);
    (void)EncryptUtil::loadJson("input.json", true, false);

    // The text as the game reads a file: up to its first zero byte.
    std::string text = fuzz::text(data, size);
    text.resize(std::min(text.size(), text.find('\0')));
    Json::Value value;
    if (!EncryptUtil::parseJson(text, value) || !writesBackUnchanged(value)) {
        return 0;
    }
    EncryptUtil::writeJsonToFile(value, "written.json", false);
    const Json::Value back = EncryptUtil::loadJson("written.json", false, false);
    fuzz::check(back == value, "a parsed document reads back equal");
    return 0;
}
