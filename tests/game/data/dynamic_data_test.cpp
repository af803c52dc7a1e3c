/*
 * Drives the player's progress store through its singleton and checks both what it answers and
 * what reaches the save file. A test either calls setters and then looks at the file, or plants a
 * file first and then lets the store load it. The instance keeps its state for the life of the
 * process, so a restart or a differently damaged save is played in a child process that hands back
 * a short string. Writes go through a background writer; tests that count or delay them hook the
 * rename and wait for the writer before they look.
 */
#include "game/data/DynamicData.h"
#include "tests/game/data/SaveFixture.h"

#include <sys/resource.h>

#include <condition_variable>
#include <csignal>
#include <mutex>

namespace {

using DynamicDataTest = savetest::SaveFixture;

// With no save present, several numbers start at 1 rather than 0, and the last stage and the last
// fork choice are both 1, a pair that their setters do not produce later. The final check is about
// the file: a run of getters must not create one.
TEST_F(DynamicDataTest, ANewGameUnlocksStageOneAndReadsDefaults)
{
    DynamicData* data = DynamicData::getInstance();
    EXPECT_TRUE(data->isStageUnlock(1));
    EXPECT_FALSE(data->isStageUnlock(2));
    EXPECT_FALSE(data->isStageComplete(1));
    EXPECT_FALSE(data->isCollectPicture(1));
    EXPECT_FALSE(data->isShowStageGuide(1));
    EXPECT_EQ(data->getNewComplete(), 1);
    EXPECT_FALSE(data->isNewUnlock());
    EXPECT_EQ(data->getNewStage(), 0);
    EXPECT_EQ(data->getLastStageSid(), 1);
    EXPECT_EQ(data->getLastForksChoiceSid(), 1);
    EXPECT_EQ(data->getLastCompleted(), 1);
    EXPECT_FALSE(data->isNewCompleteForks());
    EXPECT_EQ(data->getNewCompleteForksStage(), 1);
    EXPECT_EQ(data->getLastCollect(), 0);
    EXPECT_FALSE(data->haveCollection());
    EXPECT_FALSE(data->canShowCollectGuide());
    EXPECT_FALSE(data->isHaveShowedStoryEndGuide());
    EXPECT_FALSE(data->canShowStoryEndGuide());
    EXPECT_EQ(data->getChoicNextStage(), 0);
    EXPECT_FALSE(EncryptUtil::isFileExistWritablePath("dynamic_data")) << "reading never saves";
}

TEST_F(DynamicDataTest, EverySetterSavesTheWholeDocument)
{
    DynamicData* data = DynamicData::getInstance();
    // The key is the member's name in the saved JSON, while set and get reach the same value
    // through the store. Getters are wrapped in Json::Value so that int and bool rows share one
    // comparison, which also compares the type: a flag that came back as 1 would not equal true.
    struct Case {
        const char* key;
        std::function<void()> set;
        std::function<Json::Value()> get;
        Json::Value stored;
    };
    // Every value differs from the default of a new game, such as 5 against 1 for NEWCOMPLETE or 6
    // against 0 for NEW_STAGE, so a setter that did nothing would fail its row.
    const Case cases[] = {
        {"NEWCOMPLETE", [&] { data->newComplete(5); }, [&] { return Json::Value(data->getNewComplete()); }, 5},
        {"NEW_UNLOCK", [&] { data->setNewUnlock(true); }, [&] { return Json::Value(data->isNewUnlock()); }, true},
        {"NEW_STAGE", [&] { data->setNewStage(6); }, [&] { return Json::Value(data->getNewStage()); }, 6},
        {"LASTCOMPLETED", [&] { data->setLastCompleted(7); }, [&] { return Json::Value(data->getLastCompleted()); }, 7},
        {"NEW_COMPLETE_FORKS", [&] { data->setNewCompleteForks(true); },
         [&] { return Json::Value(data->isNewCompleteForks()); }, true},
        {"NEW_FORKS_STAGE", [&] { data->setNewCompleteForksStage(8); },
         [&] { return Json::Value(data->getNewCompleteForksStage()); }, 8},
        {"LAST_COLLECT", [&] { data->lastCollectSid(9); }, [&] { return Json::Value(data->getLastCollect()); }, 9},
        {"HAVE_COLLECT", [&] { data->setHaveCollection(); }, [&] { return Json::Value(data->haveCollection()); }, true},
        {"CAN_SHOW_COLLECT_GUIDE", [&] { data->setShowCollectGuide(true); },
         [&] { return Json::Value(data->canShowCollectGuide()); }, true},
        {"HAVE_COMPLETE_STORYEND", [&] { data->haveShowedStoryEndGuide(); },
         [&] { return Json::Value(data->isHaveShowedStoryEndGuide()); }, true},
        {"CAN_SHOW_STORYEND_GUIDE", [&] { data->setShowStoryEndGuide(true); },
         [&] { return Json::Value(data->canShowStoryEndGuide()); }, true},
        {"CHOICE_NEXT_STAGE", [&] { data->choiceNextStage(11); },
         [&] { return Json::Value(data->getChoicNextStage()); }, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.set();
        EXPECT_EQ(c.get(), c.stored);
        // The file is read after each setter, not once at the end, because a later save writes the
        // whole document and would hide a setter that changed memory alone.
        const Json::Value saved = readSave("dynamic_data");
        EXPECT_EQ(saved[c.key], c.stored);
        // No row touches UNLOCK. Its stage 1 entry comes from the defaults of a new game, so
        // finding it shows that defaults are written along with the changed member.
        EXPECT_TRUE(saved["UNLOCK"]["stage_01_01_01"].asBool()) << "the whole document is saved";
    }
    // The rows set flags to true, so this covers the way back to false. The type check after it
    // makes sure the number is still stored as an integer, which asInt() would not tell, since it
    // converts other types too.
    data->setShowStoryEndGuide(false);
    EXPECT_FALSE(data->canShowStoryEndGuide());
    EXPECT_EQ(readSave("dynamic_data")["NEWCOMPLETE"].type(), Json::intValue);
}

// A setter that changes nothing writes nothing; the copy beside the file gets every write.
TEST_F(DynamicDataTest, OnlyAChangeIsWrittenAndTheCopyWithIt)
{
    DynamicData* data = DynamicData::getInstance();
    int writes = 0;
    const std::string save = savePath("dynamic_data");
    // The hook gets the path that a finished temporary file is about to be renamed to. Comparing
    // it with the save's own path adds 1 for the save and 0 for the copy, so one change counts as
    // one write.
    engine::FileSystem::getInstance().setBeforeRenameHook(
        [&writes, save](const std::string& target) { writes += target == save; });
    // Each call must change something when its turn comes, so order matters: setLastStageSid(3)
    // clears the fork choice, and setLastForksChoiceSid(5) then changes it from 0 to 5 and clears
    // the stage.
    const std::function<void()> setters[] = {
        [&] { data->setStageUnlock(2); },   [&] { data->stageComplete(1); },   [&] { data->newComplete(4); },
        [&] { data->setNewUnlock(true); },  [&] { data->setLastStageSid(3); }, [&] { data->setLastForksChoiceSid(5); },
        [&] { data->setHaveCollection(); }, [&] { data->ShowStageGuide(1); },
    };
    for (const auto& set : setters) {
        writes = 0;
        set();
        // The count is raised while the write is carried out, so it is read after the writer has
        // finished. The same wait at the end of a turn keeps a late write from adding to the next
        // turn's count.
        engine::BackgroundFileWriter::getInstance().wait();
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(rawSave("dynamic_data.bak"), rawSave("dynamic_data"));
        set();
        engine::BackgroundFileWriter::getInstance().wait();
        EXPECT_EQ(writes, 1) << "the same again changes nothing";
    }
    // The loop has left fork choice 5 and last stage 0. The next call changes both members and
    // must still cost a single write.
    writes = 0;
    data->setLastStageSid(5); // the fork choice goes back to 0: a change
    engine::BackgroundFileWriter::getInstance().wait();
    EXPECT_EQ(writes, 1);
    // The hook refers to the local counter and the file system outlives this test, so it is
    // removed before the counter goes away.
    engine::FileSystem::getInstance().setBeforeRenameHook(nullptr);
}

// The setter returns before the disk is touched: the write is the background writer's.
TEST_F(DynamicDataTest, ASaveNeverWaitsForTheDisk)
{
    DynamicData* data = DynamicData::getInstance();
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false, sawReturn = false;
    // This holds the write back until the test thread reports that the setter has returned. Were
    // the write done inside the setter, nobody could set the flag, the wait would run out after
    // two seconds and sawReturn would stay false. If the setter returns first, the condition is
    // already true and the hook goes on at once.
    engine::FileSystem::getInstance().setBeforeRenameHook([&](const std::string&) {
        std::unique_lock<std::mutex> lock(mutex);
        sawReturn = changed.wait_for(lock, std::chrono::seconds(2), [&] { return returned; });
    });
    data->setStageUnlock(2);
    {
        // The flag changes under the mutex, so the hook cannot miss the notification between
        // testing the flag and going to sleep.
        std::lock_guard<std::mutex> lock(mutex);
        returned = true;
        changed.notify_all();
    }
    // Waiting here lets the hook finish before sawReturn is read and before the locals it refers
    // to are destroyed.
    engine::BackgroundFileWriter::getInstance().wait();
    engine::FileSystem::getInstance().setBeforeRenameHook(nullptr);
    EXPECT_TRUE(sawReturn) << "the setter waited for its write";
    EXPECT_TRUE(readSave("dynamic_data")["UNLOCK"]["stage_01_01_02"].asBool());
}

// At most one of the two is set once a setter has run: choosing fork 7 gives 7 and 0, then
// entering stage 8 gives 0 and 8. The cleared one becomes 0, not its starting value of 1, and the
// file holds the same pair.
TEST_F(DynamicDataTest, CurrentStageAndForkChoiceClearEachOther)
{
    DynamicData* data = DynamicData::getInstance();
    data->setLastForksChoiceSid(7);
    EXPECT_EQ(data->getLastForksChoiceSid(), 7);
    EXPECT_EQ(data->getLastStageSid(), 0);
    data->setLastStageSid(8);
    EXPECT_EQ(data->getLastStageSid(), 8);
    EXPECT_EQ(data->getLastForksChoiceSid(), 0);
    const Json::Value saved = readSave("dynamic_data");
    EXPECT_EQ(saved["LAST_STAGE"].asInt(), 8);
    EXPECT_EQ(saved["LAST_FORKS_CHOICE"].asInt(), 0);
}

// Progress is stored under a key built from three numbers, not under the sid. Sid 3 gives
// stage_01_02_03, and an unknown sid such as 42 gives a key of zeros instead of failing. Sids that
// share a triple share their progress, which is why marking 3 is enough for 4 to read as unlocked,
// complete, collected and guided, while sid 2 stays untouched.
TEST_F(DynamicDataTest, StageSetsAreKeyedByTheStageTriple)
{
    EXPECT_EQ(DynamicData::getStageKey(3), "stage_01_02_03");
    EXPECT_EQ(DynamicData::getStageKey(42), "stage_00_00_00");

    DynamicData* data = DynamicData::getInstance();
    data->setStageUnlock(3);
    data->stageComplete(3);
    data->collectPicture(3);
    data->ShowStageGuide(3);
    for (int sid : {3, 4}) {
        SCOPED_TRACE(sid);
        EXPECT_TRUE(data->isStageUnlock(sid));
        EXPECT_TRUE(data->isStageComplete(sid));
        EXPECT_TRUE(data->isCollectPicture(sid));
        EXPECT_TRUE(data->isShowStageGuide(sid));
    }
    EXPECT_FALSE(data->isStageComplete(2));
    EXPECT_FALSE(data->isStageUnlock(42));
    const Json::Value saved = readSave("dynamic_data");
    for (const char* set : {"UNLOCK", "COMPLETE", "COLLECT_PICTURES", "IS_SHOW_STAGE_GUIDE"})
        EXPECT_TRUE(saved[set]["stage_01_02_03"].asBool()) << set;
}

TEST_F(DynamicDataTest, ProgressSurvivesARestart)
{
    // The child plays first and the parent asks for its own instance afterwards, so the file is
    // the one way the progress can arrive.
    const std::string written = savetest::inChild([] {
        DynamicData* data = DynamicData::getInstance();
        data->setStageUnlock(2);
        data->stageComplete(1);
        data->setLastForksChoiceSid(3);
        data->setNewUnlock(true);
        return std::string("written");
    });
    ASSERT_EQ(written, "written");

    DynamicData* data = DynamicData::getInstance();
    EXPECT_TRUE(data->isStageUnlock(1));
    EXPECT_TRUE(data->isStageUnlock(2));
    EXPECT_TRUE(data->isStageComplete(1));
    EXPECT_EQ(data->getLastForksChoiceSid(), 3);
    // A stored 0 must survive as 0. Taking it for a missing member would bring back the default of
    // 1.
    EXPECT_EQ(data->getLastStageSid(), 0);
    EXPECT_TRUE(data->isNewUnlock());
}

TEST_F(DynamicDataTest, AnUnreadableSaveStartsANewGameAndIsKeptAside)
{
    struct Case {
        bool encrypted;
        std::string content;
    };
    // The first three rows go to disk as they are. The other four are encrypted properly, so the
    // trouble shows up after decryption: an array, a number, null, and an object cut off in the
    // middle of a value. A save counts as readable if its top level is an object.
    const Case cases[] = {
        {false, ""},
        {false, "%%%% not base64"},
        {false, "AAAAAAAAAAAAAAAAAAAAAA=="},
        {true, "[1, 2]"},
        {true, "5"},
        {true, "null"},
        {true, "{\"UNLOCK\": {\"stage_01_01_02\": tr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // The folder is emptied each round, or files set aside in the previous round would turn up
        // in the list checked below.
        std::filesystem::remove_all(m_dir.path() + "w");
        std::filesystem::create_directories(m_dir.path() + "w");
        if (c.encrypted)
            writeSave("dynamic_data", c.content);
        else
            writeRaw("dynamic_data", c.content);
        const std::string stored = rawSave("dynamic_data");

        // The parent never asks for the store here, so each child builds it from the file just
        // planted. The state is noted before the setter, which then triggers the new save.
        const std::string outcome = savetest::inChild([] {
            DynamicData* data = DynamicData::getInstance();
            std::string out = data->isStageUnlock(1) && !data->isStageUnlock(2) ? "fresh" : "not fresh";
            data->setStageUnlock(2);
            return out;
        });
        EXPECT_EQ(outcome, "fresh");
        EXPECT_TRUE(readSave("dynamic_data")["UNLOCK"]["stage_01_01_02"].asBool()) << "a new save replaces it";
        // The whole list is compared, so a leftover temporary file would fail the test as well.
        EXPECT_EQ(besides("dynamic_data"),
                  (std::vector<std::string>{"dynamic_data.bad-1700000000", "dynamic_data.bak"}));
        EXPECT_EQ(rawSave("dynamic_data.bad-1700000000"), stored) << "the unreadable file is kept as it was";
    }
}

// "UNLOCK" of another type reads as missing: stage 1 is unlocked, as in a new game.
TEST_F(DynamicDataTest, MembersOfTheWrongTypeReadAsDefaults)
{
    // The top level is an object, so the save is accepted and each member is judged alone. Nothing
    // is converted: 1 does not count as true, and 4.5 is not cut to 4 but gives the default of 1.
    writeSave("dynamic_data",
              "{\"UNLOCK\": 5, \"COMPLETE\": {\"stage_01_01_01\": 1}, \"LAST_STAGE\": \"x\","
              " \"NEW_UNLOCK\": null, \"NEW_STAGE\": [3], \"HAVE_COLLECT\": 1, \"LASTCOMPLETED\": 4.5}");
    DynamicData* data = DynamicData::getInstance();
    EXPECT_TRUE(data->isStageUnlock(1));
    EXPECT_FALSE(data->isStageComplete(1));
    EXPECT_EQ(data->getLastStageSid(), 1);
    EXPECT_FALSE(data->isNewUnlock());
    EXPECT_EQ(data->getNewStage(), 0);
    EXPECT_FALSE(data->haveCollection());
    EXPECT_EQ(data->getLastCompleted(), 1);

    // UNLOCK was the number 5. Adding stage 2 must turn it into an object that also holds the
    // default stage 1, so the repaired set is what gets saved.
    data->setStageUnlock(2);
    EXPECT_TRUE(data->isStageUnlock(2));
    const Json::Value saved = readSave("dynamic_data");
    EXPECT_TRUE(saved["UNLOCK"]["stage_01_01_01"].asBool());
    EXPECT_TRUE(saved["UNLOCK"]["stage_01_01_02"].asBool());
}

// A won stage 1 is never left locked by an "UNLOCK" that is not an object.
TEST_F(DynamicDataTest, AnUnlockOfAnotherTypeLeavesStageOnePlayable)
{
    // The array and the string even name stage 1, yet only an object counts as a set. COMPLETE is
    // valid in each file and must still be read.
    for (const char* unlock : {"[\"stage_01_01_01\"]", "true", "\"stage_01_01_01\"", "null"}) {
        SCOPED_TRACE(unlock);
        writeSave("dynamic_data",
                  std::string("{\"UNLOCK\": ") + unlock + ", \"COMPLETE\": {\"stage_01_01_01\": true}}");
        EXPECT_EQ(savetest::inChild([] {
                      DynamicData* progress = DynamicData::getInstance();
                      return std::string(progress->isStageComplete(1) && progress->isStageUnlock(1) ? "playable"
                                                                                                    : "locked");
                  }),
                  "playable");
    }
}

TEST_F(DynamicDataTest, AnInterruptedSaveLeavesThePreviousFile)
{
    DynamicData::getInstance()->setStageUnlock(2);
    const std::string before = rawSave("dynamic_data");
    // A write that dies before its rename leaves only a temporary file beside the save.
    writeRaw("dynamic_data.tmp.Ab12Cd", before.substr(0, before.size() / 2));

    const std::string outcome = savetest::inChild([] {
        // Going past a file size limit raises a signal that ends the process by default. With it
        // ignored, the write fails with an error, which is the case wanted here.
        std::signal(SIGXFSZ, SIG_IGN);
        // No save fits in 16 bytes, so the child's write breaks off early. The limit applies to
        // the child alone.
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        DynamicData::getInstance()->setStageUnlock(3);
        return std::string(DynamicData::getInstance()->isStageUnlock(3) ? "in memory" : "lost");
    });
    EXPECT_EQ(outcome, "in memory") << "a failed save keeps the change in memory";
    EXPECT_EQ(rawSave("dynamic_data"), before);

    // Stage 3 must be gone with the process that failed to save it, and the half-written temporary
    // file must not be taken for a save.
    const std::string restarted = savetest::inChild([] {
        DynamicData* data = DynamicData::getInstance();
        return std::string(data->isStageUnlock(2) && !data->isStageUnlock(3) ? "previous" : "other");
    });
    EXPECT_EQ(restarted, "previous");
}

} // namespace
