#include "engine/platform/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "game/app/SearchPaths.h"
#include "game/data/EncryptUtil.h"
#include "game/tools/EncryptUI.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using test::TouchDriver;

std::string readFile(const std::string& path)
{
    // Binary mode keeps CR LF and zero bytes as they are. A file that cannot be opened gives an
    // empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a button is tapped.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string padded(std::string bytes)
{
    // Rounds the size up to a multiple of 16: 11 bytes become 16 and 17 become 32, while 16 stay
    // 16 with no extra block.
    bytes.resize((bytes.size() + 15) / 16 * 16, '\0');
    return bytes;
}

// The encrypted form as the game's own writer (and so the content tool) makes it.
std::string encryptedByTheGame(const std::string& bytes, const std::string& scratch)
{
    EncryptUtil::writeToFile(engine::Data::fromString(bytes), scratch, true);
    return readFile(scratch);
}

class EncryptUITest : public test::AppHarnessTest {
protected:
    void SetUp() override
    {
        // The search paths are set before the scene is created, so that files the screen asks for
        // while it is built can be found.
        engine::FileSystem::getInstance().setSearchPaths(resourceSearchPaths());
        runScene(EncryptUI::createScene());
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        ASSERT_EQ(scene->getChildren().size(), 1u);
        m_screen = dynamic_cast<EncryptUI*>(scene->getChildren().front());
        ASSERT_NE(m_screen, nullptr);
        for (engine::Node* child : m_screen->getChildren()) {
            if (auto* field = dynamic_cast<engine::EditBox*>(child))
                m_field = field;
            // The conditional picks which member is assigned. Any button whose title is not the
            // one for encrypting counts as the decrypt button, so a third button on the screen
            // would upset this lookup.
            if (auto* button = dynamic_cast<engine::Button*>(child))
                (button->getTitleText() == "加密" ? m_encrypt : m_decrypt) = button;
        }
        ASSERT_NE(m_field, nullptr);
        ASSERT_NE(m_encrypt, nullptr);
        ASSERT_NE(m_decrypt, nullptr);
    }

    void encrypt(const std::string& path)
    {
        m_field->setText(path);
        TouchDriver::tapNode(m_encrypt);
    }
    void decrypt(const std::string& path)
    {
        m_field->setText(path);
        TouchDriver::tapNode(m_decrypt);
    }
    std::string file(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_files.file(name);
        writeFile(path, bytes);
        return path;
    }

    test::TempDir m_files;
    // These pointers are borrowed from the running scene and hold only while it stays alive.
    EncryptUI* m_screen = nullptr;
    engine::EditBox* m_field = nullptr;
    engine::Button* m_encrypt = nullptr;
    engine::Button* m_decrypt = nullptr;
};

TEST_F(EncryptUITest, LaysOutAPathFieldAndTwoButtonsOnA600By300Frame)
{
    EXPECT_EQ(getFrameSize(), engine::Size(600, 300));
    EXPECT_EQ(engine::Director::getInstance().getOpenGLView()->getFrameSize(), engine::Size(600, 300));

    auto* background = dynamic_cast<engine::LayerColor*>(m_screen->getChildren().front());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getColor(), engine::Color3B::GRAY);

    EXPECT_EQ(m_field->getContentSize(), engine::Size(600, 60));
    EXPECT_EQ(m_field->getPosition(), engine::Vec2(300, 240));
    EXPECT_EQ(m_field->getPlaceHolder(), "目标路径");
    EXPECT_EQ(m_field->getFontColor(), engine::Color3B::GRAY);
    EXPECT_EQ(m_field->getPlaceholderFontColor(), engine::Color3B::GRAY);
    EXPECT_EQ(m_field->getLocalZOrder(), 2);

    // The two buttons are centred on the halves of the 600-wide frame, at 150 and 450.
    for (auto [button, x] : {std::pair{m_encrypt, 150.0f}, std::pair{m_decrypt, 450.0f}}) {
        SCOPED_TRACE(button->getTitleText());
        EXPECT_EQ(button->getPosition(), engine::Vec2(x, 48));
        EXPECT_EQ(button->getContentSize(), engine::Size(160, 50));
        EXPECT_TRUE(button->isScale9Enabled());
        EXPECT_NE(button->getNormalFrame(), nullptr);
        EXPECT_EQ(button->getPressedFrame(), nullptr);
        EXPECT_EQ(button->getDisabledFrame(), nullptr);
        EXPECT_FLOAT_EQ(button->getTitleFontSize(), 20);
        EXPECT_EQ(button->getTitleColor(), engine::Color3B::RED);
    }
}

TEST_F(EncryptUITest, EncryptThenDecryptGivesTheBytesBackWithTheirZeroPadding)
{
    const std::string binary("\x01\x00\xff\x7f zero\x00", 11);
    for (const std::string& bytes :
         {std::string("a,b\r\n1,2\r\n"), std::string(16, 'x'), std::string(17, 'y'), binary}) {
        SCOPED_TRACE(bytes.size());
        const std::string path = file("data.csv", bytes);
        encrypt(path);
        EXPECT_EQ(readFile(path), encryptedByTheGame(bytes, m_files.file("expected"))) << "the content tool's form";
        decrypt(path);
        EXPECT_EQ(readFile(path), padded(bytes));
    }
}

TEST_F(EncryptUITest, EachEncryptionNeedsItsOwnDecryption)
{
    const std::string path = file("twice.json", "{}\n");
    encrypt(path);
    const std::string once = readFile(path);
    encrypt(path);
    EXPECT_EQ(readFile(path), encryptedByTheGame(once, m_files.file("expected")));
    decrypt(path);
    // The first decryption gives back the once-encrypted text, not the source, with zeros filling
    // its last block.
    EXPECT_EQ(readFile(path), padded(once));
    // The padding after the Base64 text is no part of it, so the next pass reads past it.
    decrypt(path);
    EXPECT_EQ(readFile(path), padded("{}\n"));
}

TEST_F(EncryptUITest, DecryptedPackTableIsItsSourceAndEncryptsBackToThePackFile)
{
    const std::string packed = resourceRoot() + "/csv/Stage01.csv";
    const std::string pack = readFile(packed);
    // A missing pack file would read as empty, so this stops the test before it compares nothing
    // with nothing.
    ASSERT_FALSE(pack.empty()) << packed;
    const std::string path = file("Stage01.csv", pack);

    decrypt(path);
    std::string table = readFile(path);
    EXPECT_EQ(table.size() % 16, 0u);
    // If the text were all zeros, find_last_not_of would return npos, and adding 1 wraps to 0, so
    // the whole string would be erased.
    table.erase(table.find_last_not_of('\0') + 1);
    // The tool writes the source with CR LF record ends.
    std::string source = readFile(std::string(SOURCE_ROOT) + "/content/csv/Stage01.csv");
    // Both texts lose their CRs and gain a final LF if they lack one, so only differences in
    // content remain.
    for (std::string* text : {&table, &source}) {
        std::string lf;
        for (char c : *text)
            if (c != '\r')
                lf += c;
        if (!lf.empty() && lf.back() != '\n')
            lf += '\n';
        *text = lf;
    }
    EXPECT_EQ(table, source);

    // Only the string in memory was stripped; the file still has its padding. Its size is already
    // a multiple of 16, so encrypting adds none and can reproduce the pack file exactly.
    encrypt(path);
    EXPECT_EQ(readFile(path), pack) << "byte for byte the content tool's file";
}

TEST_F(EncryptUITest, RefusesWhatIsNoFileAndNeverEmptiesOne)
{
    const std::string plain = file("plain.csv", "not encrypted, so not decodable\n");
    // An empty path, the temporary folder itself and a folder inside it: none names a regular
    // file.
    for (const std::string& path : {std::string(), m_files.path(), m_files.path() + "sub"}) {
        SCOPED_TRACE(path);
        // Made before the taps so that the third path is an existing folder; repeating the call in
        // later rounds does nothing.
        std::filesystem::create_directories(m_files.path() + "sub");
        encrypt(path);
        decrypt(path);
        EXPECT_TRUE(std::filesystem::is_directory(m_files.path() + "sub"));
    }
    const std::string missing = m_files.path() + "missing.csv";
    encrypt(missing);
    decrypt(missing);
    EXPECT_FALSE(std::filesystem::exists(missing)) << "no file is made for a wrong path";

    // Text that does not decode must leave the file as it was, not truncated or replaced by an
    // empty result.
    decrypt(plain);
    EXPECT_EQ(readFile(plain), "not encrypted, so not decodable\n");
    // The atomic write leaves no temporary file beside the ones it replaced.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_files.path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so the names are sorted before they are compared with
    // the full expected list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"plain.csv", "sub"}));
}

TEST_F(EncryptUITest, OnlyTheEndOfATouchActs)
{
    const std::string bytes = "a,b\r\n";
    const std::string path = file("touch.csv", bytes);
    m_field->setText(path);
    const engine::Vec2 at = TouchDriver::worldCentre(m_encrypt);
    // Each event is followed by a tick so that it is handled before the file is read.
    engine::InputQueue::getInstance().touchBegan(0, at);
    TouchDriver::tick();
    EXPECT_EQ(readFile(path), bytes) << "a touch that only began";
    engine::InputQueue::getInstance().touchCancelled(0, at);
    TouchDriver::tick();
    EXPECT_EQ(readFile(path), bytes) << "a cancelled touch";
    // The full tap at the end shows that this path and button do work, so the unchanged reads
    // above come from the touch phases alone.
    TouchDriver::tapNode(m_encrypt);
    EXPECT_NE(readFile(path), bytes);
}

} // namespace
