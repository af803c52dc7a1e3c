/*
 * Turns JSON values into file content and reads JSON and CSV back, either plain or through a chain
 * of zero padding, encryption and Base64 that loading runs in reverse. getFileData() and
 * writeToFile() do the disk access for the functions built on them, which add the path and the
 * text handling. No state is kept between calls.
 */
#include "game/data/EncryptUtil.h"

#include "engine/platform/Base64.h"
#include "engine/platform/FileSystem.h"
#include "game/data/Aes128Cbc.h"
#include "game/data/StringUtil.h"

#include <cstring>

namespace {

// 16 characters plus the terminating null make 17. The key and IV are passed on as bare pointers
// without a length, so a wrong size has to be caught at compile time.
static_assert(sizeof(FILE_AES_KEY) == 17, "FILE_AES_KEY must be 16 characters");
static_assert(sizeof(FILE_AES_IV) == 17, "FILE_AES_IV must be 16 characters");

const uint8_t* key()
{
    return reinterpret_cast<const uint8_t*>(FILE_AES_KEY);
}
const uint8_t* iv()
{
    return reinterpret_cast<const uint8_t*>(FILE_AES_IV);
}

} // namespace

std::string EncryptUtil::fullPathForFilename(const std::string& name, bool fromResources)
{
    engine::FileSystem& files = engine::FileSystem::getInstance();
    if (fromResources)
        return files.fullPathForFilename(name);
    return files.getWritablePath() + name;
}

bool EncryptUtil::isFileExistWritablePath(const std::string& name)
{
    return engine::FileSystem::getInstance().isFileExist(fullPathForFilename(name, false));
}

std::string EncryptUtil::encodeEncrypted(const engine::Data& plain)
{
    const std::size_t n = plain.getSize();
    if (n == 0)
        return std::string();
    // Rounds up to whole blocks: 17 bytes take 32, while 16 stay 16 and get no extra block.
    std::vector<uint8_t> blocks((n + 15) / 16 * 16, 0);
    std::memcpy(blocks.data(), plain.getBytes(), n);
    const std::vector<uint8_t> cipher = aes128CbcEncrypt(blocks, key(), iv());
    return engine::base64Encode(cipher.data(), cipher.size());
}

engine::Data EncryptUtil::decodeEncrypted(const uint8_t* text, std::size_t size)
{
    const std::vector<uint8_t> cipher = engine::base64Decode(text, size);
    if (cipher.empty() || cipher.size() % 16 != 0)
        return engine::Data();
    // The plain length is not stored, so the padding stays in the result: 17 bytes come back as
    // 32, the last 15 of them zero.
    return engine::Data(aes128CbcDecrypt(cipher, key(), iv()));
}

engine::Data EncryptUtil::getFileData(const std::string& fullPath, bool decrypt)
{
    engine::Data data = engine::FileSystem::getInstance().getDataFromFile(fullPath);
    if (!decrypt || data.isNull())
        return data;
    return decodeEncrypted(data.getBytes(), data.getSize());
}

bool EncryptUtil::writeToFile(engine::Data data, const std::string& fullPath, bool encrypt, std::string* error)
{
    const engine::FileSystem& files = engine::FileSystem::getInstance();
    if (!encrypt)
        return files.writeFileAtomically(fullPath, data.getBytes(), data.getSize(), error);
    const std::string text = encodeEncrypted(data);
    return files.writeFileAtomically(fullPath, text.data(), text.size(), error);
}

Csv EncryptUtil::loadCsv(std::string name, bool fromResources, bool decrypt)
{
    Csv csv;
    const engine::Data data = getFileData(fullPathForFilename(name, fromResources), decrypt);
    // A missing file leaves getError() empty as well; only a parse can set it.
    if (!data.isNull())
        csv.parse(StringUtil::dataToString(data));
    return csv;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

bool EncryptUtil::parseJson(const std::string& text, Json::Value& out)
{
    out = Json::Value();
    Json::Reader reader;
    // The reader throws, rather than fails, on nesting deeper than its stack limit.
    try {
        // The last argument collects comments, which lets StyledWriter put them back when the
        // value is written again.
        return reader.parse(text, out, true);
    } catch (const Json::Exception&) {
        // Drops the half-built value. After an ordinary syntax error, by contrast, out keeps what
        // the reader had built.
        out = Json::Value();
        return false;
    }
}

std::string EncryptUtil::styledJson(const Json::Value& value)
{
    Json::StyledWriter writer;
    return writer.write(value);
}

#pragma GCC diagnostic pop

Json::Value EncryptUtil::loadJson(std::string name, bool fromResources, bool decrypt)
{
    const engine::Data data = getFileData(fullPathForFilename(name, fromResources), decrypt);
    const std::string text = StringUtil::dataToString(data);
    // A damaged encrypted file arrives as null data too, so it gives the same 0 as a missing one.
    if (text.empty())
        return Json::Value(0);
    Json::Value value;
    parseJson(text, value);
    return value;
}

std::string EncryptUtil::encryptedJson(const Json::Value& value)
{
    // Nothing random enters the encoding, so equal values give equal text and the result can be
    // compared with a file's content.
    return encodeEncrypted(engine::Data::fromString(styledJson(value)));
}

bool EncryptUtil::writeJsonToFile(Json::Value& value, std::string name, bool encrypt, std::string* error)
{
    return writeToFile(engine::Data::fromString(styledJson(value)), fullPathForFilename(name, false), encrypt, error);
}
