/*
 * Damages or locks the saves of the progress store and the inventory store, then starts each store
 * anew and compares what it holds and what it tells the player. Playing, damaging and starting are
 * kept apart: a child process plays and saves, the parent alters the files, and another child
 * loads them. That child answers with one string made of the state and the message boxes, so a
 * missing, extra or reordered box fails the comparison just as a wrong state does.
 */
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/MessageBox.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "tests/game/data/SaveFixture.h"

#include <sys/stat.h>

namespace {

// Each store keeps a copy of its last good save: a damaged file is replaced by it, an unreadable
// one is left alone; the player is told either way.
class SaveCopyTest : public savetest::SaveFixture {
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        // The messages are looked up by key in this table, which must be in place before a store
        // loads. Only the EN column is filled, and the expected texts in the tests are taken from
        // it.
        EncryptUtil::writeToFile(engine::Data::fromString("TID,CN,EN,KO,JP\r\n"
                                                          "TID_SAVE_RESTORED_TITLE,,Restored,,\r\n"
                                                          "TID_SAVE_RESTORED_PROGRESS,,Progress back.,,\r\n"
                                                          "TID_SAVE_RESTORED_INVENTORY,,Hearts back.,,\r\n"
                                                          "TID_SAVE_LOST_TITLE,,Lost,,\r\n"
                                                          "TID_SAVE_LOST_PROGRESS,,Progress anew.,,\r\n"
                                                          "TID_SAVE_LOST_INVENTORY,,Hearts anew.,,\r\n"
                                                          "TID_SAVE_KEPT_AS,,Kept as:,,\r\n"
                                                          "TID_SAVE_UNREADABLE_TITLE,,Unreadable,,\r\n"
                                                          "TID_SAVE_UNREADABLE,,Cannot read.,,\r\n"),
                                 m_dir.path() + "res/Texts.csv", true);
    }

    // One row for each store, so that both go through the same tests. The functions fetch the
    // singleton when they are called and not before, so the instance is created in the child that
    // runs them.
    struct Store {
        const char* file;
        std::function<void()> play;      // the progress made before the damage
        std::function<bool()> hasPlayed; // that progress is there
        const char* restored;            // the message of a restore
        const char* anew;                // the message of a new start
    };
    static std::vector<Store> stores()
    {
        return {
            {"dynamic_data", [] { DynamicData::getInstance()->setStageUnlock(2); },
             [] { return DynamicData::getInstance()->isStageUnlock(2); }, "Progress back.", "Progress anew."},
            {"user_data.dt",
             [] {
                 // Hearts start at 10, so six losses leave 4. That differs both from a fresh start
                 // and from the 3 in one of the damaged texts, so neither can pass for the
                 // restored save.
                 for (int i = 0; i < 6; ++i)
                     DataMgr::getInstance()->lostHeart();
             },
             [] { return DataMgr::getInstance()->getHeart() == 4; }, "Hearts back.", "Hearts anew."},
        };
    }

    // In a new process: whether the store holds the progress, then the message boxes shown.
    static std::string startAndLook(const Store& store)
    {
        return savetest::inChild([&store] {
            // Asking for the progress is what makes the store load, and loading is what shows the
            // boxes. They must therefore be collected after this call.
            std::string out = store.hasPlayed() ? "played" : "fresh";
            for (const engine::MessageBoxRecord& box : engine::shownMessageBoxes())
                out += "\n" + box.title + ": " + box.message;
            return out;
        });
    }
};

TEST_F(SaveCopyTest, ADamagedSaveIsReplacedByItsLastGoodCopyAndThePlayerIsTold)
{
    const char* damages[] = {"", "%%%% not base64", "AAAAAAAAAAAAAAAAAAAAAA==", "{\"heart\": 3"};
    for (const Store& store : stores()) {
        for (const char* damage : damages) {
            SCOPED_TRACE(std::string(store.file) + " damaged as " + damage);
            // Each round starts from an empty folder, so a copy or a file set aside earlier cannot
            // help or disturb it.
            std::filesystem::remove_all(m_dir.path() + "w");
            std::filesystem::create_directories(m_dir.path() + "w");
            // Playing leaves both a good save and its copy. The damage afterwards hits the save
            // alone.
            ASSERT_EQ(savetest::inChild([&store] {
                          store.play();
                          return std::string("played");
                      }),
                      "played");
            writeRaw(store.file, damage);

            const std::string aside = savePath(store.file) + ".bad-1700000000";
            // The first start must find the old progress and name the full path of the file set
            // aside. The second start shows that the good copy was written back to disk and not
            // just loaded into memory.
            EXPECT_EQ(startAndLook(store), std::string("played\nRestored: ") + store.restored + "\nKept as:\n" + aside);
            EXPECT_EQ(rawSave(std::string(store.file) + ".bad-1700000000"), damage) << "kept as it was";
            EXPECT_EQ(startAndLook(store), "played") << "the file itself is good again: nothing more to say";
        }
    }
}

TEST_F(SaveCopyTest, ADamagedSaveWithoutAGoodCopyStartsAnewAndSaysSo)
{
    for (const Store& store : stores()) {
        for (const bool copyDamaged : {false, true}) {
            SCOPED_TRACE(std::string(store.file) + (copyDamaged ? ", copy damaged" : ", no copy"));
            std::filesystem::remove_all(m_dir.path() + "w");
            std::filesystem::create_directories(m_dir.path() + "w");
            // Nothing was played in this round, so there is no copy unless the next step plants
            // one. A copy that is damaged as well must lead to the same new start and the same
            // single message as having none.
            writeRaw(store.file, "damaged");
            if (copyDamaged)
                writeRaw(std::string(store.file) + ".bak", "also damaged");
            const std::string aside = savePath(store.file) + ".bad-1700000000";
            EXPECT_EQ(startAndLook(store), std::string("fresh\nLost: ") + store.anew + "\nKept as:\n" + aside);
            EXPECT_EQ(rawSave(std::string(store.file) + ".bad-1700000000"), "damaged");
        }
    }
}

// A good save that the process may not open is not moved and not written over; the player is
// told once that the saves cannot be read, and plays on.
TEST_F(SaveCopyTest, AnUnreadableSaveIsLeftAsItIs)
{
    for (const Store& store : stores())
        ASSERT_EQ(savetest::inChild([&store] {
                      store.play();
                      return std::string("played");
                  }),
                  "played");
    // The contents are noted while the files can still be read, for the comparison at the end.
    const std::string progress = rawSave("dynamic_data"), inventory = rawSave("user_data.dt");
    // The child may run as another user, who has to be able to enter these folders and read the
    // table of messages. What is refused must be the two chosen files and nothing else.
    for (const std::string& folder : {m_dir.path(), m_dir.path() + "w", m_dir.path() + "res"})
        ::chmod(folder.c_str(), 0755);
    ::chmod(savePath("dynamic_data").c_str(), 0);
    ::chmod(savePath("user_data.dt.bak").c_str(), 0);
    // The two stores cover different cases: the progress save is unreadable although its copy is
    // good, and the inventory save is damaged while the copy that could replace it is unreadable.
    writeRaw("user_data.dt", "damaged"); // and its copy unreadable: nothing is moved either

    const std::string outcome = savetest::inChild([] {
        // As a user who may not read them (root reads everything).
        if (::getuid() == 0 && ::setuid(65534) != 0)
            return std::string("no other user");
        // Both stores start fresh, with stage 2 locked and 10 hearts. The changes after that must
        // take effect in memory even though the files have to stay as they are.
        std::string out = DynamicData::getInstance()->isStageUnlock(2) ? "played" : "fresh";
        out += DataMgr::getInstance()->getHeart() == 10 ? " full" : " not full";
        DynamicData::getInstance()->setStageUnlock(3);
        DataMgr::getInstance()->lostHeart();
        out += DataMgr::getInstance()->getHeart() == 9 ? " played on" : " stuck";
        for (const engine::MessageBoxRecord& box : engine::shownMessageBoxes())
            out += "\n" + box.title + ": " + box.message;
        return out;
    });
    // Both stores meet a file they may not read, yet one box appears. It ends with the system's
    // reason for the refusal.
    EXPECT_EQ(outcome, "fresh full played on\nUnreadable: Cannot read.\n(Permission denied)");
    ::chmod(savePath("dynamic_data").c_str(), 0644);
    ::chmod(savePath("user_data.dt.bak").c_str(), 0644);
    EXPECT_EQ(rawSave("dynamic_data"), progress);
    EXPECT_EQ(rawSave("user_data.dt"), "damaged");
    EXPECT_EQ(rawSave("user_data.dt.bak"), inventory);
    // No name with .bad- is in the list, so neither save was moved aside.
    EXPECT_EQ(besides("dynamic_data"),
              (std::vector<std::string>{"dynamic_data.bak", "user_data.dt", "user_data.dt.bak"}));
}

} // namespace
