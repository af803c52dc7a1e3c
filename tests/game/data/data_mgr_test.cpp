/*
 * Checks how DataMgr keeps hearts, props and the download gift, both in memory and in
 * user_data.dt. A test sets the manual clock relative to T, changes the inventory or writes a
 * save, and compares values, notification counts and the stored JSON. The inventory is a single
 * instance that reads its save when first asked for, so tests of loading run that first call in a
 * forked child and get the outcome back as text. In those tests the parent must not touch DataMgr
 * before the fork, or the child would inherit an inventory that is already loaded.
 */
#include "game/data/DataMgr.h"
#include "game/data/GameConstants.h"
#include "tests/game/data/SaveFixture.h"
#include "tests/support/KillAtRename.h"

#include <sys/resource.h>

#include <csignal>
#include <sstream>

namespace {

using savetest::PostCounter;
using DataMgrTest = savetest::SaveFixture;

// Sets an absolute time, not a step. Hearts that fall due are credited by a later DataMgr call,
// such as restoreHeart(), lostHeart() or the first getInstance().
void at(double seconds)
{
    engine::Clock::getInstance().setWallSeconds(seconds);
}

TEST_F(DataMgrTest, ANewInventoryIsFull)
{
    DataMgr* data = DataMgr::getInstance();
    EXPECT_EQ(data->getMaxHeart(), 10);
    EXPECT_EQ(data->getHeart(), 10);
    EXPECT_TRUE(data->isFullHeart());
    // Zero stands for no loss recorded.
    EXPECT_EQ(data->lastHeartLostTime(), 0.0);
    for (const char* key : {FILL_STEP_PROP_KEY, DYE_PROP_KEY, HINTS_PROP_KEY})
        EXPECT_EQ(data->getProp(key), 3) << key;
    EXPECT_FALSE(data->isGetDownAppGift());
    // Reading the defaults must not create a save; the file comes with the first change.
    EXPECT_FALSE(EncryptUtil::isFileExistWritablePath("user_data.dt"));
}

// Each case starts a new process on a saved inventory (hearts, loss at T) at T + elapsed.
TEST_F(DataMgrTest, HeartsRegenerateOnePerFullPeriod)
{
    // posts equals the number of hearts restored, since each one is announced by itself.
    struct Case {
        int hearts;
        double elapsed;
        int heartsAfter;
        double storedAfter; // seconds after T
        int posts;
    };
    // A heart needs strictly more than 300 s, with the clock cut to whole seconds, so the number
    // due is (seconds - 1) / 300 rounded down: 300.9 gives 0, 301 gives 1, 1000 gives 3. The
    // stored time moves on 300 s per heart and keeps the remainder, as in 650 s giving 2 hearts
    // and 600. The maximum ends the count early: 9 hearts at 1000 s gain one and store 300.
    const Case cases[] = {
        {9, 300, 9, 0, 0},
        {9, 300.9, 9, 0, 0},
        {9, 301, 10, 300, 1},
        {7, 1000, 10, 900, 3},
        {9, 1000, 10, 300, 1},
        {5, 650, 7, 600, 2},
        {5, 601, 7, 600, 2},
        {10, 5000, 10, 0, 0},
        {0, 299, 0, 0, 0},
        {0, 3001, 10, 3000, 10},
        // The carry is strictly more than each period too: at 600 s one heart, at 900 s two.
        {5, 600, 6, 300, 1},
        {5, 600.9, 6, 300, 1},
        {0, 900, 2, 600, 2},
        {0, 901, 3, 900, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hearts) + " hearts, " + std::to_string(c.elapsed) + " s");
        writeSave("user_data.dt", "{\"heart\": " + std::to_string(c.hearts) +
                                      ", \"lost_heart_time\": " + std::to_string(static_cast<int64_t>(T)) + "}");
        // Set before the fork, so the child starts with this time.
        at(T + c.elapsed);
        const std::string outcome = savetest::inChild([] {
            // Registered before the first getInstance(), because loading the save already restores
            // hearts and posts for them.
            PostCounter posts(NOTIFACATION_HEART_CHGED);
            DataMgr* data = DataMgr::getInstance();
            std::ostringstream out;
            out.precision(17);
            out << data->getHeart() << " " << data->lastHeartLostTime() - T << " " << posts.count;
            return out.str();
        });
        std::ostringstream expected;
        expected.precision(17);
        expected << c.heartsAfter << " " << c.storedAfter << " " << c.posts;
        EXPECT_EQ(outcome, expected.str());
        // With nothing restored, the file still holds what the test wrote, so there is nothing to
        // compare.
        if (c.posts > 0) {
            EXPECT_EQ(readSave("user_data.dt")["heart"].asInt(), c.heartsAfter) << "restored hearts are saved";
            EXPECT_DOUBLE_EQ(readSave("user_data.dt")["lost_heart_time"].asDouble(), T + c.storedAfter);
        }
    }
}

// However many hearts are due, the restore writes the file once (a maximum of 20,000 took one
// write per heart); the hearts, the stored time and the posts are those of one heart at a time.
TEST_F(DataMgrTest, RestoringManyHeartsWritesOnce)
{
    // storedAfter is an absolute time here, unlike the offset from T in the table above.
    struct Case {
        const char* save;
        int heartsAfter;
        double storedAfter; // seconds since the epoch
        int posts;
    };
    // Row 1 has no loss time, so it counts from 0 and fills up after 20000 periods. Row 2 lost its
    // heart 300001 s ago: 1000 hearts, and a stored time of T - 1. Row 3 holds 50 hearts against a
    // maximum of 10 and settles at 10 in one step, with one post and one period carried. Row 4
    // shows that the stored fraction counts: 300.5 s is over 300, so one heart is due.
    const Case cases[] = {
        {R"({"heart": 0, "max_heart_key": 20000})", 20000, 20000 * 300.0, 20000},
        {R"({"heart": 9, "max_heart_key": 2147483647, "lost_heart_time": 1699699999})", 9 + 1000, T - 1, 1000},
        {R"({"heart": 50, "lost_heart_time": 1699999000})", 10, T - 700, 1},
        {R"({"heart": 3, "lost_heart_time": 1699999699.5})", 4, T - 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        writeSave("user_data.dt", c.save);
        const std::string outcome = savetest::inChild([this] {
            int writes = 0;
            const std::string save = savePath("user_data.dt");
            // Counts only renames onto the save itself. The hook is set in the child, so the
            // parent and the other cases do not see it.
            engine::FileSystem::getInstance().setBeforeRenameHook(
                [&writes, save](const std::string& target) { writes += target == save; });
            PostCounter posts(NOTIFACATION_HEART_CHGED);
            DataMgr* data = DataMgr::getInstance();
            // The count is read only after pending background writes have finished, or a late one
            // would be missed.
            engine::BackgroundFileWriter::getInstance().wait();
            std::ostringstream out;
            // Seventeen digits carry a double through text exactly; the default of six would print
            // T as 1.7e+09.
            out.precision(17);
            out << data->getHeart() << " " << data->lastHeartLostTime() << " " << posts.count << " " << writes;
            return out.str();
        });
        std::ostringstream expected;
        expected.precision(17);
        // The closing 1 is the single write allowed.
        expected << c.heartsAfter << " " << c.storedAfter << " " << c.posts << " 1";
        EXPECT_EQ(outcome, expected.str());
        EXPECT_EQ(readSave("user_data.dt")["heart"].asInt(), c.heartsAfter);
    }
}

// kill -9 at each write of a heart spent that also restores hearts: before or after, never between.
TEST_F(DataMgrTest, AHeartSpentIsSavedWholeOrNotAtAll)
{
    const std::string before = "{\"heart\": 6, \"lost_heart_time\": " + std::to_string(int64_t(T)) + "}";
    std::vector<Json::Value> saved;
    // Loading at T + 100 finds nothing due, which leaves both the restore and the loss to the step
    // at T + 1000. The last callback keeps the file as found after each run.
    const int writes = test::killAtEveryRename(
        [&] {
            writeSave("user_data.dt", before);
            at(T + 100);
        },
        [] { DataMgr::getInstance(); }, // nothing due yet
        [] {
            at(T + 1000);
            DataMgr::getInstance()->lostHeart();
        },
        [&](int, bool) { saved.push_back(readSave("user_data.dt")); });
    ASSERT_GE(writes, 1);
    // 1000 s restore three hearts, 6 to 9, and the loss then leaves 8. As 9 is below the maximum,
    // the loss does not restart the period, so the stored time is T + 900.
    EXPECT_EQ(saved.back()["heart"].asInt(), 8) << "three restored, one spent";
    EXPECT_DOUBLE_EQ(saved.back()["lost_heart_time"].asDouble(), T + 900);
    Json::Value start;
    ASSERT_TRUE(EncryptUtil::parseJson(before, start));
    // The last entry is the finished state; each earlier one must equal either it or the save at
    // the start. Writing k + 1 on the left avoids the wrap of size() - 1 on an empty list.
    for (std::size_t k = 0; k + 1 < saved.size(); ++k)
        EXPECT_TRUE(saved[k] == start || saved[k] == saved.back()) << "killed at write " << k + 1 << ":\n" << saved[k];
}

TEST_F(DataMgrTest, LosingAHeartFromFullStartsTheRegenerationPeriod)
{
    DataMgr* data = DataMgr::getInstance();
    PostCounter posts(NOTIFACATION_HEART_CHGED);
    // The fraction is there to be dropped: the stored time must be T and not T + 0.75.
    at(T + 0.75);
    data->lostHeart();
    EXPECT_EQ(data->getHeart(), 9);
    EXPECT_EQ(data->lastHeartLostTime(), T) << "the period starts at a whole second";
    EXPECT_EQ(posts.count, 1);

    at(T + 120);
    data->lostHeart();
    EXPECT_EQ(data->getHeart(), 8);
    EXPECT_EQ(data->lastHeartLostTime(), T) << "a loss below the maximum keeps the running period";

    // Exactly one period is not enough; the heart comes a second later, yet the stored time moves
    // to T + 300 and not to T + 301.
    at(T + 300);
    data->restoreHeart();
    EXPECT_EQ(data->getHeart(), 8);
    at(T + 301);
    data->restoreHeart();
    EXPECT_EQ(data->getHeart(), 9);
    EXPECT_EQ(data->lastHeartLostTime(), T + 300);
    // Two losses and one restored heart; the call at T + 300 changed nothing and posted nothing.
    EXPECT_EQ(posts.count, 3);

    const Json::Value saved = readSave("user_data.dt");
    EXPECT_EQ(saved["heart"].asInt(), 9);
    EXPECT_DOUBLE_EQ(saved["lost_heart_time"].asDouble(), T + 300);
}

TEST_F(DataMgrTest, LosingWithNoHeartDoesNothing)
{
    DataMgr* data = DataMgr::getInstance();
    // A new inventory holds 10 hearts, so this empties it. The counter is created afterwards and
    // does not see these losses.
    for (int i = 0; i < 10; ++i)
        data->lostHeart();
    ASSERT_EQ(data->getHeart(), 0);
    const std::string before = rawSave("user_data.dt");
    PostCounter posts(NOTIFACATION_HEART_CHGED);
    data->lostHeart();
    EXPECT_EQ(data->getHeart(), 0);
    EXPECT_EQ(posts.count, 0);
    // Compares the stored bytes, so even a rewrite with other contents would show.
    EXPECT_EQ(rawSave("user_data.dt"), before);
}

TEST_F(DataMgrTest, AddingHeartsStopsAtTheMaximum)
{
    DataMgr* data = DataMgr::getInstance();
    PostCounter posts(NOTIFACATION_HEART_CHGED);
    data->lostHeart();
    data->lostHeart();
    data->lostHeart();
    data->addHeart(1);
    EXPECT_EQ(data->getHeart(), 8);
    // 8 + 5 would be 13, so the count is held at 10.
    data->addHeart(5);
    EXPECT_EQ(data->getHeart(), 10);
    data->lostHeart();
    data->fullHeart();
    EXPECT_TRUE(data->isFullHeart());
    // One post per call and not per heart: four losses, two additions and one fill. The addition
    // of 5, which brought only two hearts, counts once.
    EXPECT_EQ(posts.count, 7);

    data->setMaxHeart(12);
    EXPECT_EQ(data->getMaxHeart(), 12);
    EXPECT_EQ(readSave("user_data.dt")["max_heart_key"].asInt(), 12);
    // Raising the maximum does not fill the hearts up to it.
    EXPECT_FALSE(data->isFullHeart());
}

TEST_F(DataMgrTest, RestoredPercentAndLeftTimeKeepEpochPrecision)
{
    DataMgr* data = DataMgr::getInstance();
    data->lostHeart();
    struct Case {
        double elapsed;
        double percent;
        double left;
    };
    // Both values follow from the seconds since the loss out of 300: 100 s gives 33.33 % with 200
    // s left, and 150.9 s counts as 150. In single precision, times near T are 128 s apart, so
    // these rows would fail if the epoch time passed through a float.
    for (const Case c :
         {Case{100, 33.33, 200}, Case{0, 0, 300}, Case{1, 0.33, 299}, Case{299, 99.67, 1}, Case{150.9, 50, 150}}) {
        SCOPED_TRACE(c.elapsed);
        at(T + c.elapsed);
        // The tolerance matches a table rounded to two decimals: 100 / 3 differs from 33.33 by
        // about 0.0033.
        EXPECT_NEAR(data->heartRestoredPercent(), c.percent, 0.005);
        EXPECT_EQ(data->heartRestoredLeftTime(), c.left);
    }
}

TEST_F(DataMgrTest, PropsCountUpAndDownToZero)
{
    DataMgr* data = DataMgr::getInstance();
    PostCounter posts(NOTIFACATION_PROP_CHGED);
    data->addProp(HINTS_PROP_KEY, 3);
    EXPECT_EQ(data->getProp(HINTS_PROP_KEY), 6);
    EXPECT_EQ(posts.count, 1);
    // Uses up the starting three, with one post each on top of the one for the hints. The next
    // loss finds zero and must neither go below it nor post.
    for (int i = 0; i < 3; ++i)
        data->lostProp(DYE_PROP_KEY);
    EXPECT_EQ(data->getProp(DYE_PROP_KEY), 0);
    EXPECT_EQ(posts.count, 4);
    data->lostProp(DYE_PROP_KEY);
    EXPECT_EQ(data->getProp(DYE_PROP_KEY), 0);
    EXPECT_EQ(posts.count, 4) << "nothing is posted at zero";
    EXPECT_EQ(data->getProp(FILL_STEP_PROP_KEY), 3);

    const Json::Value saved = readSave("user_data.dt");
    EXPECT_EQ(saved[HINTS_PROP_KEY].asInt(), 6);
    EXPECT_EQ(saved[DYE_PROP_KEY].asInt(), 0);
}

TEST_F(DataMgrTest, InventorySurvivesARestart)
{
    // The child makes and saves the changes, so the parent's first getInstance() below has to load
    // them from the file as a restart would.
    const std::string written = savetest::inChild([] {
        DataMgr* data = DataMgr::getInstance();
        data->lostHeart();
        data->lostHeart();
        data->addProp(FILL_STEP_PROP_KEY, 2);
        data->getDownAppGift();
        return std::string("written");
    });
    ASSERT_EQ(written, "written");

    // Ten seconds is less than a period, so the 8 hearts come back unchanged.
    at(T + 10);
    DataMgr* data = DataMgr::getInstance();
    EXPECT_EQ(data->getHeart(), 8);
    EXPECT_EQ(data->lastHeartLostTime(), T);
    EXPECT_EQ(data->getProp(FILL_STEP_PROP_KEY), 5);
    EXPECT_TRUE(data->isGetDownAppGift());
}

TEST_F(DataMgrTest, ADamagedSaveStartsFullAndIsKeptAside)
{
    // Written as raw bytes, past EncryptUtil, so that the save cannot be read.
    writeRaw("user_data.dt", "damaged!");
    DataMgr* data = DataMgr::getInstance();
    EXPECT_EQ(data->getHeart(), 10);
    EXPECT_EQ(data->getProp(HINTS_PROP_KEY), 3);
    // The suffix is the clock's whole seconds, here T.
    EXPECT_EQ(rawSave("user_data.dt.bad-1700000000"), "damaged!");
    // The next change starts a fresh save under the usual name.
    data->lostHeart();
    EXPECT_EQ(readSave("user_data.dt")["heart"].asInt(), 9);
}

TEST_F(DataMgrTest, MembersOfTheWrongTypeReadAsDefaults)
{
    // JsonCpp would convert some of these without complaint: null to 0, true to 1, and 1 to true.
    // Getting 3 for both props and false for the gift shows that the type is checked before the
    // value is used.
    writeSave("user_data.dt", "{\"heart\": \"x\", \"max_heart_key\": null, \"lost_heart_time\": \"y\","
                              " \"hints_prop_key\": null, \"dye_prop_key\": true, \"DOWNLOAD_APP_GIFT\": 1}");
    DataMgr* data = DataMgr::getInstance();
    EXPECT_EQ(data->getMaxHeart(), 10);
    EXPECT_EQ(data->getHeart(), 10);
    EXPECT_EQ(data->lastHeartLostTime(), 0.0);
    EXPECT_EQ(data->getProp(HINTS_PROP_KEY), 3);
    EXPECT_EQ(data->getProp(DYE_PROP_KEY), 3);
    EXPECT_FALSE(data->isGetDownAppGift());
    data->lostProp(DYE_PROP_KEY);
    EXPECT_EQ(data->getProp(DYE_PROP_KEY), 2);
}

TEST_F(DataMgrTest, AFailedSaveLeavesThePreviousFile)
{
    DataMgr::getInstance()->lostHeart();
    const std::string before = rawSave("user_data.dt");
    // The child inherits the inventory already loaded with 9 hearts, and the limit set inside it
    // does not reach the parent.
    const std::string outcome = savetest::inChild([] {
        // With the signal ignored, a write past the limit fails with an error instead of ending
        // the process.
        std::signal(SIGXFSZ, SIG_IGN);
        // 16 bytes are too few for the save. The limit applies to files and not to pipes, so the
        // outcome still gets back to the parent.
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        DataMgr::getInstance()->lostHeart();
        return std::to_string(DataMgr::getInstance()->getHeart());
    });
    EXPECT_EQ(outcome, "8") << "the change stays in memory";
    EXPECT_EQ(rawSave("user_data.dt"), before);
}

// A loss time ahead of the clock (a clock that was ahead, or a crafted save) is taken as now:
// the hearts come back from now on, not from that time.
TEST_F(DataMgrTest, ALossTimeInTheFutureIsTakenAsNow)
{
    // An hour ahead of the clock: taken literally, it would hold back the next heart for more than
    // an hour.
    writeSave("user_data.dt", "{\"heart\": 5, \"lost_heart_time\": " + std::to_string(int64_t(T) + 3600) + "}");
    const std::string outcome = savetest::inChild([] {
        ::testing::internal::CaptureStderr();
        // The warning is logged while loading, so the capture has to begin before this call.
        DataMgr* data = DataMgr::getInstance();
        const std::string logged = ::testing::internal::GetCapturedStderr();
        std::ostringstream out;
        out.precision(17);
        out << data->lastHeartLostTime() - T << " " << data->heartRestoredPercent();
        at(T + 301);
        data->restoreHeart();
        out << " " << data->getHeart() << " " << (logged.find("lost_heart_time is in the future") != std::string::npos);
        return out.str();
    });
    // In order: the loss time relative to T, the percent restored, the hearts after 301 s, and 1
    // for the log line found.
    EXPECT_EQ(outcome, "0 0 6 1");
    EXPECT_DOUBLE_EQ(readSave("user_data.dt")["lost_heart_time"].asDouble(), T + 300);
}

// A maximum of 0 or below, or a negative heart count, would lock the player out for good: they
// read as the defaults, with a log line, and hearts come back and are spent as usual.
TEST_F(DataMgrTest, OutOfRangeHeartsReadAsTheDefaults)
{
    struct Case {
        const char* save;
        int maxHeart, heart;
        const char* logged;
    };
    // In the first row, 0 hearts is a valid count, but without a loss time the hearts are long
    // overdue and fill up to the corrected maximum. The last row keeps its valid maximum of 5, so
    // the bad count becomes 5 and not 10.
    const Case cases[] = {
        {R"({"max_heart_key": 0, "heart": 0})", 10, 10, "max_heart_key 0 is out of range: read as 10"},
        {R"({"max_heart_key": -3})", 10, 10, "max_heart_key -3 is out of range: read as 10"},
        {R"({"heart": -1})", 10, 10, "heart -1 is out of range: read as the maximum"},
        {R"({"heart": -2147483648, "max_heart_key": 5})", 5, 5, "heart -2147483648 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        writeSave("user_data.dt", c.save);
        // Returns three parts in a fixed order: maximum and hearts after loading, hearts after one
        // loss, then the captured log.
        const std::string outcome = savetest::inChild([] {
            ::testing::internal::CaptureStderr();
            DataMgr* data = DataMgr::getInstance();
            std::string out = std::to_string(data->getMaxHeart()) + " " + std::to_string(data->getHeart()) + "\n";
            data->lostHeart();
            out += std::to_string(data->getHeart()) + "\n";
            return out + ::testing::internal::GetCapturedStderr();
        });
        const std::string head = std::to_string(c.maxHeart) + " " + std::to_string(c.heart) + "\n";
        EXPECT_EQ(outcome.substr(0, head.size()), head);
        EXPECT_NE(outcome.find(c.logged), std::string::npos) << outcome;
        // The newlines on both sides make the number stand on a line of its own, such as 9 for a
        // maximum of 10, so digits inside the log text cannot match.
        EXPECT_NE(outcome.find("\n" + std::to_string(c.maxHeart - 1) + "\n"), std::string::npos)
            << "one heart spent: " << outcome;
    }
}

} // namespace
