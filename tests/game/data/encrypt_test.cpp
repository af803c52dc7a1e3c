/*
 * Tests the layers under the saves and tables: the block cipher, the encrypted file format, JSON
 * and CSV loading, and the string helpers. An encrypted write pads the bytes with zeros to whole
 * blocks, encrypts them, turns them into Base64 and stores that text; a read goes the other way.
 * The padding stays in the bytes that come back, and text readers drop it by stopping at the first
 * zero. Missing or damaged input gives empty results that callers can test for.
 */
#include "engine/platform/Base64.h"
#include "engine/platform/FileSystem.h"
#include "game/data/Aes128Cbc.h"
#include "game/data/EncryptUtil.h"
#include "game/data/StringUtil.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Takes two digits at a time, so "2b7e" becomes 0x2b and 0x7e. The bound is written as i + 1 so
// that a last single digit is dropped and an empty text gives no bytes.
std::vector<uint8_t> hex(const std::string& text)
{
    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Gives each test its own folder with two roots: res/ for resources and w/ for files the game
// writes. Tests reach the file system directly to plant or inspect raw text, and go through
// EncryptUtil for the behaviour under test.
class EncryptUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileSystem& files = engine::FileSystem::getInstance();
        files.setResourceRoot(m_dir.path() + "res/");
        // The one search path is empty, so a bare name such as here.csv is looked up directly
        // under res/.
        files.setSearchPaths({""});
        files.setWritablePath(m_dir.path() + "w/");
        files.getWritablePath();
        std::filesystem::create_directories(m_dir.path() + "res");
    }

    std::string writable(const std::string& name) const { return m_dir.path() + "w/" + name; }
    // Returns the text as stored, still encrypted, so a test can check the Base64 itself.
    std::string read(const std::string& fullPath) const
    {
        return engine::FileSystem::getInstance().getStringFromFile(fullPath);
    }
    // ASSERT_TRUE returns from the function it stands in, so this helper has to be void; a failure
    // is recorded but does not end the calling test.
    void put(const std::string& fullPath, const std::string& text) const
    {
        ASSERT_TRUE(engine::FileSystem::getInstance().writeStringAtomically(fullPath, text));
    }

    // The path ends in a separator, as names are appended to it directly.
    test::TempDir m_dir;
};

// Four blocks are used so that the chaining from one block to the next is tested too. The result
// is as long as the input, 64 bytes each way: padding is the caller's work, not the cipher's.
TEST(Aes128Cbc, MatchesTheKnownAnswer)
{
    const std::vector<uint8_t> key = hex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::vector<uint8_t> iv = hex("000102030405060708090a0b0c0d0e0f");
    const std::vector<uint8_t> plain = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                           "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::vector<uint8_t> cipher = hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                                            "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    EXPECT_EQ(aes128CbcEncrypt(plain, key.data(), iv.data()), cipher);
    EXPECT_EQ(aes128CbcDecrypt(cipher, key.data(), iv.data()), plain);
}

// Decryption takes whole blocks of 16 bytes. Other lengths, and no input at all, give an empty
// result and not the part that would fit.
TEST(Aes128Cbc, RefusesPartialBlocks)
{
    const uint8_t key[16] = {};
    for (std::size_t size : {0u, 1u, 15u, 17u, 31u})
        EXPECT_TRUE(aes128CbcDecrypt(std::vector<uint8_t>(size, 7), key, key).empty()) << size;
}

// The styled text is three bytes, "{}" and a line break. Padded to 16 bytes, it takes 24 Base64
// characters, with no line breaks among them.
TEST_F(EncryptUtilTest, EmptyObjectEncryptsToOneBlock)
{
    Json::Value object(Json::objectValue);
    EncryptUtil::writeJsonToFile(object, "save", true);
    const std::string stored = read(writable("save"));
    EXPECT_EQ(stored.size(), 24u);
    EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);

    // The 13 padding zeros are still in the data here; dataToString() is what cuts them off.
    const engine::Data data = EncryptUtil::getFileData(writable("save"), true);
    EXPECT_EQ(data.getSize(), 16u);
    EXPECT_EQ(StringUtil::dataToString(data), "{}\n");
    const Json::Value back = EncryptUtil::loadJson("save", false, true);
    EXPECT_TRUE(back.isObject());
    EXPECT_EQ(back.size(), 0u);
}

// 17 bytes are padded to 32, which take 44 Base64 characters. A length that is already a multiple
// of 16 gets no extra block. The true length is not stored, so a reader of binary data cannot tell
// padding from zeros that belonged to it.
TEST_F(EncryptUtilTest, PadsToWholeBlocksWithZeros)
{
    struct Case {
        std::size_t plain;
        std::size_t base64;
        std::size_t decrypted;
    };
    for (const Case c : {Case{1, 24, 16}, Case{15, 24, 16}, Case{16, 24, 16}, Case{17, 44, 32}, Case{32, 44, 32}}) {
        SCOPED_TRACE(c.plain);
        std::vector<uint8_t> bytes(c.plain);
        // The values run from 0xA0 to 0xBF at most, never 0, so the zeros expected at the end can
        // come from the padding alone.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(0xA0 + i);
        EncryptUtil::writeToFile(engine::Data(bytes), writable("blob"), true);
        EXPECT_EQ(read(writable("blob")).size(), c.base64);
        const engine::Data back = EncryptUtil::getFileData(writable("blob"), true);
        ASSERT_EQ(back.getSize(), c.decrypted);
        std::vector<uint8_t> expected = bytes;
        expected.resize(c.decrypted, 0);
        EXPECT_EQ(back.bytes(), expected);
    }
}

TEST_F(EncryptUtilTest, EncryptedTablesLoadFromTheSearchPaths)
{
    const std::string table = "ID,Text\r\n7,\"a,b\"\r\n";
    EncryptUtil::writeToFile(engine::Data::fromString(table), m_dir.path() + "res/Table.csv", true);

    // The first flag looks the name up among the resources, the second decrypts. The table is 18
    // bytes long and is padded to 32, so 14 zeros must be removed before parsing. Row 0 is the
    // header, which makes the size 2 and the data row csv[1].
    const Csv csv = EncryptUtil::loadCsv("Table.csv", true, true);
    EXPECT_EQ(csv.getText(), table) << "the zero padding is not part of the text";
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv[1]["Text"], "a,b");
    EXPECT_EQ(EncryptUtil::loadCsv("Table.csv", true, false).size(), 1u) << "read plain, it is one Base64 cell";
}

TEST_F(EncryptUtilTest, PlainRoundTripKeepsEveryByte)
{
    // A zero, a byte above 127 and a line ending would show any treatment of the data as text.
    // Read as a string, the same file ends at its second byte.
    const std::vector<uint8_t> bytes = {'a', 0, 'b', 0xFF, '\r', '\n'};
    EncryptUtil::writeToFile(engine::Data(bytes), writable("plain.bin"), false);
    EXPECT_EQ(EncryptUtil::getFileData(writable("plain.bin"), false).bytes(), bytes);
    EXPECT_EQ(StringUtil::dataToString(EncryptUtil::getFileData(writable("plain.bin"), false)), "a");
}

// With true, a name must exist among the resources, or the result is empty. With false, an absent
// file still gives its path in the writable folder, which is what a caller needs to create it.
TEST_F(EncryptUtilTest, ResolvesNamesInResourcesOrTheWritablePath)
{
    put(m_dir.path() + "res/here.csv", "x");
    EXPECT_EQ(EncryptUtil::fullPathForFilename("here.csv", true), m_dir.path() + "res/here.csv");
    EXPECT_EQ(EncryptUtil::fullPathForFilename("absent.csv", true), "");
    EXPECT_EQ(EncryptUtil::fullPathForFilename("absent.csv", false), writable("absent.csv"));

    EXPECT_FALSE(EncryptUtil::isFileExistWritablePath("user_data.dt"));
    put(writable("user_data.dt"), "x");
    EXPECT_TRUE(EncryptUtil::isFileExistWritablePath("user_data.dt"));
}

// A failed JSON load gives the integer 0, not null and not an empty object, so callers can tell it
// from a real save with isObject(). An empty file counts as a failed load too.
TEST_F(EncryptUtilTest, MissingFilesGiveEmptyValues)
{
    for (bool decrypt : {false, true}) {
        EXPECT_TRUE(EncryptUtil::getFileData(writable("none"), decrypt).isNull());
        const Json::Value json = EncryptUtil::loadJson("none", false, decrypt);
        EXPECT_TRUE(json.isInt());
        EXPECT_EQ(json.asInt(), 0);
        const Csv csv = EncryptUtil::loadCsv("none.csv", true, decrypt);
        EXPECT_EQ(csv.size(), 0u);
        EXPECT_TRUE(csv.getHeader().empty());
    }
    put(writable("empty"), "");
    EXPECT_TRUE(EncryptUtil::loadJson("empty", false, false).isInt());
}

TEST_F(EncryptUtilTest, DamagedEncryptedFilesReadAsNull)
{
    const std::vector<uint8_t> fifteen(15, 1);
    const std::vector<uint8_t> seventeen(17, 1);
    // The first three hold no usable Base64. The last two decode without trouble to 15 and 17
    // bytes, and fail because those are not whole blocks.
    const std::string cases[] = {
        "",
        "====",
        "!!!! ???",
        engine::base64Encode(fifteen.data(), fifteen.size()),
        engine::base64Encode(seventeen.data(), seventeen.size()),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        put(writable("broken"), text);
        EXPECT_TRUE(EncryptUtil::getFileData(writable("broken"), true).isNull());
        EXPECT_TRUE(EncryptUtil::loadJson("broken", false, true).isInt());
        EXPECT_EQ(EncryptUtil::loadCsv(writable("broken"), true, true).size(), 0u);
    }
}

TEST_F(EncryptUtilTest, LoadJsonCollectsCommentsAndWritesStyledText)
{
    put(writable("c.json"), "// note\n{\"a\": 1, /* inline */ \"b\": [true]}\n");
    Json::Value value = EncryptUtil::loadJson("c.json", false, false);
    ASSERT_TRUE(value.isObject());
    EXPECT_EQ(value["a"].asInt(), 1);
    EXPECT_TRUE(value["b"][0].asBool());

    // This value is built here and not loaded, so it carries no comments that the writer would put
    // into the text compared below.
    Json::Value plain(Json::objectValue);
    plain["a"] = 1;
    EncryptUtil::writeJsonToFile(plain, "out.json", false);
    EXPECT_EQ(read(writable("out.json")), "{\n   \"a\" : 1\n}\n");
}

// The write neither creates the folders nor throws.
TEST_F(EncryptUtilTest, WriteIntoAMissingFolderDoesNothing)
{
    EncryptUtil::writeToFile(engine::Data::fromString("x"), m_dir.path() + "no/such/folder/f", true);
    EXPECT_FALSE(engine::FileSystem::getInstance().isFileExist(m_dir.path() + "no/such/folder/f"));
}

TEST_F(EncryptUtilTest, AFailedWriteKeepsTheOldFile)
{
    Json::Value small(Json::objectValue);
    small["heart"] = 4;
    EncryptUtil::writeJsonToFile(small, "user_data.dt", true);
    const std::string before = read(writable("user_data.dt"));

    // The child can write no file past 64 bytes: a write in place would have truncated the save.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // The small save is 19 bytes of JSON, padded to 32 and stored as 44 characters, so it
        // would fit under the limit. The large one, with 4000 letters, cannot.
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        Json::Value big(Json::objectValue);
        big["text"] = std::string(4000, 'x');
        EncryptUtil::writeJsonToFile(big, "user_data.dt", true);
        // Leaves at once. Returning would carry on with the test run in the child, and a normal
        // exit would flush output buffers copied from the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Holds if the child ended by itself, so it also shows that the size limit did not kill it by
    // signal.
    ASSERT_TRUE(WIFEXITED(status));

    EXPECT_EQ(read(writable("user_data.dt")), before);
    EXPECT_EQ(EncryptUtil::loadJson("user_data.dt", false, true)["heart"].asInt(), 4);
}

// Inserted text is not searched again, or replacing "a" by "aa" would never end. Matches do not
// overlap, so "aaaa" holds "aa" twice. An empty search text leaves the input as it is, since it
// would match everywhere.
TEST(StringUtil, ReplacesLeftToRightWithoutRescanning)
{
    struct Case {
        std::string text, from, to, expected;
    };
    const Case cases[] = {
        {"one\\ntwo\\nthree", "\\n", "\n", "one\ntwo\nthree"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"aaaa", "aa", "b", "bb"},
        {"abc", "", "x", "abc"},
        {"ab", "abc", "x", "ab"},
        {"", "a", "b", ""},
        {"xax", "a", "", "xx"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        StringUtil::stringReplace(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.from;
    }
}

// The string ends at the first zero or at the data's size, whichever comes first, so data without
// a zero is read in full and not beyond its end.
TEST(StringUtil, DataToStringEndsAtTheFirstZero)
{
    EXPECT_EQ(StringUtil::dataToString(engine::Data()), "");
    EXPECT_EQ(StringUtil::dataToString(engine::Data("ab\0cd", 5)), "ab");
    EXPECT_EQ(StringUtil::dataToString(engine::Data("abc", 3)), "abc");
}

// Results hold at most 102399 characters, one less than 102400 to leave room for the terminator.
// Longer results are cut without an error.
TEST(FormatString, FormatsAndCutsAtTheBuffer)
{
    EXPECT_EQ(formatString("stage_%02d_%02d_%02d", 1, 2, 3), "stage_01_02_03");
    EXPECT_EQ(formatString("%s-%d", "Next", 12), "Next-12");
    const std::string huge(200000, 'z');
    EXPECT_EQ(formatString("%s", huge.c_str()).size(), 102399u);
    // Lengths around the small first try and the cut, each whole or cut at 102399.
    for (std::size_t length : {511u, 512u, 513u, 5000u, 102399u, 102400u}) {
        const std::string text(length, 'q');
        EXPECT_EQ(formatString("%s", text.c_str()), text.substr(0, 102399)) << length;
    }
    // The text is too long for the small first try, so formatting runs again. The number after it
    // comes out right only if the second run starts from the first argument again.
    EXPECT_EQ(formatString("%s|%d", std::string(600, 'x').c_str(), 42), std::string(600, 'x') + "|42");
}

} // namespace
