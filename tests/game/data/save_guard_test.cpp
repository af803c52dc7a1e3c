/*
 * Checks what happens when a save cannot be written, and which files the start-up step clears
 * away. The cases that lower the file-size limit run through savetest::inChild and hand their
 * findings back as a string, which the test then compares. In them SaveGuard::prepare() comes
 * before the limit, and the limit before the changes that save.
 */
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MessageBox.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/SaveGuard.h"
#include "tests/game/data/SaveFixture.h"

#include <sys/resource.h>

namespace {

class SaveGuardTest : public savetest::SaveFixture {
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        // Only the EN cells hold text, and the message box test expects exactly these words.
        EncryptUtil::writeToFile(engine::Data::fromString("TID,CN,EN,KO,JP\r\n"
                                                          "TID_SAVE_FAILED_TITLE,,Not saved,,\r\n"
                                                          "TID_SAVE_FAILED,,Progress could not be saved.,,\r\n"),
                                 m_dir.path() + "res/Texts.csv", true);
    }

    // A file-size limit that no save fits in: the write itself fails, also for root.
    static void limitFileSize()
    {
        // Sets the soft and the hard limit alike. An unprivileged process cannot raise its hard
        // limit again, so call this only inside inChild.
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
};

// Without the start-up care a file-size limit ends the process (SIGXFSZ) at its first save.
TEST_F(SaveGuardTest, AFileSizeLimitFailsTheSaveInsteadOfEndingTheGame)
{
    // This loss, made without a limit, puts a save on disk to compare with. The second one, under
    // the limit, brings the count to 8.
    DataMgr::getInstance()->lostHeart();
    const std::string before = rawSave("user_data.dt");
    const std::string outcome = savetest::inChild([] {
        SaveGuard::prepare();
        limitFileSize();
        DataMgr::getInstance()->lostHeart();
        return std::to_string(DataMgr::getInstance()->getHeart());
    });
    EXPECT_EQ(outcome, "8") << "play goes on with the change in memory";
    EXPECT_EQ(rawSave("user_data.dt"), before);
    // A temporary left by the failed write would be listed here beside the .bak.
    EXPECT_EQ(besides("user_data.dt"), std::vector<std::string>{"user_data.dt.bak"}) << "no temporary is left";
}

TEST_F(SaveGuardTest, AFailedSaveIsShownOnceARunWithTheReason)
{
    const std::string outcome = savetest::inChild([] {
        SaveGuard::prepare();
        limitFileSize();
        DataMgr::getInstance()->lostHeart();
        // Inventory, progress and settings each fail to save here. A second box would add another
        // line to the joined text.
        DynamicData::getInstance()->setStageUnlock(2);
        engine::KeyValueStore::getInstance().setBool("IS_SOUND_ON", false);
        engine::KeyValueStore::getInstance().flush();
        std::string shown;
        for (const engine::MessageBoxRecord& box : engine::shownMessageBoxes())
            shown += box.title + ": " + box.message + "\n";
        return shown;
    });
    // The words in brackets are the system's text for EFBIG, the error of a write past
    // RLIMIT_FSIZE.
    EXPECT_EQ(outcome, "Not saved: Progress could not be saved.\n(File too large)\n");

    // A settings flush alone is reported the same way.
    const std::string settings = savetest::inChild([] {
        SaveGuard::prepare();
        limitFileSize();
        // The 64 characters alone take the settings past the 16 bytes allowed.
        engine::KeyValueStore::getInstance().setString("name", std::string(64, 'x'));
        engine::KeyValueStore::getInstance().flush();
        return std::to_string(engine::shownMessageBoxes().size());
    });
    EXPECT_EQ(settings, "1");
}

TEST_F(SaveGuardTest, StartUpRemovesTheTemporariesOfInterruptedWritesOnly)
{
    writeSave("dynamic_data", "{\"LAST_STAGE\": 3}");
    // Each name is a save's own name followed by .tmp. and six characters.
    for (const char* name : {"dynamic_data.tmp.AbC123", "user_data.dt.tmp.x1Y2z3", "settings.json.tmp.QwErTy"})
        writeRaw(name, "half written");
    writeRaw("screenshoot_vnk2.png", "png");
    SaveGuard::prepare();
    std::vector<std::string> left = besides("dynamic_data");
    EXPECT_EQ(left, (std::vector<std::string>{"screenshoot_vnk2.png"}));
    // The real save must survive the clearing and still load.
    EXPECT_EQ(DynamicData::getInstance()->getLastStageSid(), 3);
}

} // namespace
