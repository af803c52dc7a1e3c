/*
 * Puts a hand-written old save in place, reads each member through the game's getters, then
 * changes each one and looks for the new value under the same name in the file. Both tests
 * describe their members as rows of SavedMember and pass them to readAndRewrite. The save is
 * written before the singleton is asked for, so that it is what gets loaded. The rows share that
 * one singleton and run in order, so a change sees what the changes before it left behind.
 */
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "tests/game/data/SaveFixture.h"

#include <functional>
#include <set>

// Saves written by earlier builds must keep reading back. The file and member names below are
// spelled out on purpose: a test that took them from the game's own constants would follow a
// rename that leaves every existing save unreadable.

namespace {

using SaveNamesTest = savetest::SaveFixture;

// One row of a test's table: read and fromSave cover the old save, change and changed cover the
// write that follows. The callables run only after the whole table is built and refer to the
// test's locals, so the table must not outlive them.
struct SavedMember {
    const char* member;
    // Null for a member that holds a plain value.
    const char* stage;                 // within a set member, the stage key that change writes
    std::function<Json::Value()> read; // what the game reads from the old save
    // Json::Value compares the type as well as the content, so true does not equal 1 and 4 does
    // not equal 4.0.
    Json::Value fromSave;
    std::function<void()> change;
    Json::Value changed; // what the member holds in the file afterwards
};

// Gives the names as a set, so that two documents compare equal whatever the order of their
// members.
std::set<std::string> memberNames(const Json::Value& document)
{
    const std::vector<std::string> names = document.getMemberNames();
    return {names.begin(), names.end()};
}

// Reads every member from the old save first, then changes each and checks the file under the
// same name; the file ends with no member beside those of the old save.
void readAndRewrite(const std::vector<SavedMember>& members, const std::function<Json::Value()>& readSave)
{
    std::set<std::string> names;
    // All reads come before the first change because a change can touch more than its own member:
    // the lostHeart() in the lost_heart_time row also lowers heart.
    for (const SavedMember& m : members) {
        // The four set members hold many stages but count as one name each.
        names.insert(m.member);
        EXPECT_EQ(m.read(), m.fromSave) << m.member << " read from the old save";
    }
    for (const SavedMember& m : members) {
        // A failure in a set member is traced as, for example, UNLOCK/stage_01_01_02.
        SCOPED_TRACE(std::string(m.member) + (m.stage ? std::string("/") + m.stage : ""));
        m.change();
        // The file is read again after every single change, so each change has to reach the disk
        // by itself and cannot lean on a later save.
        const Json::Value saved = readSave();
        // On a const document a missing name yields null instead of being added, so a member
        // written under another name fails the comparison.
        EXPECT_EQ(m.stage ? saved[m.member][m.stage] : saved[m.member], m.changed) << "written back";
    }
    // Catches a change that stores an extra member or drops an old one, even where the value
    // checks passed.
    EXPECT_EQ(memberNames(readSave()), names);
}

TEST_F(SaveNamesTest, InventorySaveKeepsItsMembers)
{
    writeSave("user_data.dt", R"({"heart": 4, "max_heart_key": 12, "lost_heart_time": 1700000000.0,
                                  "DOWNLOAD_APP_GIFT": true, "fill_step_prop_key": 5, "dye_prop_key": 6,
                                  "hints_prop_key": 7})");
    // Ten seconds after the loss stored in the save. The heart row still expects 4, so no heart
    // may have come back by then.
    engine::Clock::getInstance().setWallSeconds(T + 10);
    DataMgr* data = DataMgr::getInstance();
    // The heart row comes first, while the maximum is still 12: 4 + 2 gives 6. Each value is
    // checked right after its own change, so the later rows are free to alter heart again.
    const std::vector<SavedMember> members = {
        {"heart", nullptr, [&] { return Json::Value(data->getHeart()); }, 4, [&] { data->addHeart(2); }, 6},
        {"max_heart_key", nullptr, [&] { return Json::Value(data->getMaxHeart()); }, 12, [&] { data->setMaxHeart(11); },
         11},
        {"lost_heart_time", nullptr, [&] { return Json::Value(data->lastHeartLostTime()); }, T,
         [&] {
             // Filling up first makes the loss start from a full count. The clock moves before the
             // loss, so the stored time must become T + 100 and not stay T.
             data->fullHeart();
             engine::Clock::getInstance().setWallSeconds(T + 100);
             data->lostHeart();
         },
         T + 100},
        {"DOWNLOAD_APP_GIFT", nullptr, [&] { return Json::Value(data->isGetDownAppGift()); }, true,
         [&] { data->getDownAppGift(); }, true},
        {"fill_step_prop_key", nullptr, [&] { return Json::Value(data->getProp(FILL_STEP_PROP_KEY)); }, 5,
         [&] { data->lostProp(FILL_STEP_PROP_KEY); }, 4},
        {"dye_prop_key", nullptr, [&] { return Json::Value(data->getProp(DYE_PROP_KEY)); }, 6,
         [&] { data->lostProp(DYE_PROP_KEY); }, 5},
        {"hints_prop_key", nullptr, [&] { return Json::Value(data->getProp(HINTS_PROP_KEY)); }, 7,
         [&] { data->addProp(HINTS_PROP_KEY, 1); }, 8},
    };
    readAndRewrite(members, [this] { return readSave("user_data.dt"); });
}

// Stage 3 is (1, 2, 3) in the fixture's stage table, so its key shows the zero padding.
TEST_F(SaveNamesTest, ProgressSaveKeepsItsMembers)
{
    // Each of the four sets holds stage_01_02_03, which the reads ask for, and none holds
    // stage_01_01_02, which the changes must add.
    writeSave("dynamic_data", R"({
        "UNLOCK": {"stage_01_01_01": true, "stage_01_02_03": true},
        "COMPLETE": {"stage_01_02_03": true},
        "COLLECT_PICTURES": {"stage_01_02_03": true},
        "IS_SHOW_STAGE_GUIDE": {"stage_01_02_03": true},
        "NEWCOMPLETE": 2, "NEW_UNLOCK": true, "NEW_STAGE": 2, "LAST_STAGE": 3, "LAST_FORKS_CHOICE": 2,
        "LASTCOMPLETED": 2, "NEW_COMPLETE_FORKS": true, "NEW_FORKS_STAGE": 3, "LAST_COLLECT": 2,
        "HAVE_COLLECT": true, "CAN_SHOW_COLLECT_GUIDE": true, "HAVE_COMPLETE_STORYEND": true,
        "CAN_SHOW_STORYEND_GUIDE": true, "CHOICE_NEXT_STAGE": 4})");
    DynamicData* data = DynamicData::getInstance();
    // Wraps a getter of any result type into the form SavedMember wants. The Json::Value is built
    // from the getter's own type, so a bool stays a bool and an int an int.
    const auto value = [](auto get) { return [get] { return Json::Value(get()); }; };
    // In the set rows the read asks for stage 3 and the change is made to stage 2, so the key
    // checked afterwards is one the old save did not have. Flags that change to false must remain
    // in the file as false: a dropped member would read as null, which is not equal to false.
    const std::vector<SavedMember> members = {
        {"UNLOCK", "stage_01_01_02", value([&] { return data->isStageUnlock(3); }), true,
         [&] { data->setStageUnlock(2); }, true},
        {"COMPLETE", "stage_01_01_02", value([&] { return data->isStageComplete(3); }), true,
         [&] { data->stageComplete(2); }, true},
        {"COLLECT_PICTURES", "stage_01_01_02", value([&] { return data->isCollectPicture(3); }), true,
         [&] { data->collectPicture(2); }, true},
        {"IS_SHOW_STAGE_GUIDE", "stage_01_01_02", value([&] { return data->isShowStageGuide(3); }), true,
         [&] { data->ShowStageGuide(2); }, true},
        {"NEWCOMPLETE", nullptr, value([&] { return data->getNewComplete(); }), 2, [&] { data->newComplete(3); }, 3},
        {"NEW_UNLOCK", nullptr, value([&] { return data->isNewUnlock(); }), true, [&] { data->setNewUnlock(false); },
         false},
        {"NEW_STAGE", nullptr, value([&] { return data->getNewStage(); }), 2, [&] { data->setNewStage(3); }, 3},
        {"LAST_STAGE", nullptr, value([&] { return data->getLastStageSid(); }), 3, [&] { data->setLastStageSid(4); },
         4},
        {"LAST_FORKS_CHOICE", nullptr, value([&] { return data->getLastForksChoiceSid(); }), 2,
         [&] { data->setLastForksChoiceSid(5); }, 5},
        {"LASTCOMPLETED", nullptr, value([&] { return data->getLastCompleted(); }), 2,
         [&] { data->setLastCompleted(3); }, 3},
        {"NEW_COMPLETE_FORKS", nullptr, value([&] { return data->isNewCompleteForks(); }), true,
         [&] { data->setNewCompleteForks(false); }, false},
        {"NEW_FORKS_STAGE", nullptr, value([&] { return data->getNewCompleteForksStage(); }), 3,
         [&] { data->setNewCompleteForksStage(4); }, 4},
        {"LAST_COLLECT", nullptr, value([&] { return data->getLastCollect(); }), 2, [&] { data->lastCollectSid(3); },
         3},
        {"HAVE_COLLECT", nullptr, value([&] { return data->haveCollection(); }), true,
         [&] { data->setHaveCollection(); }, true},
        {"CAN_SHOW_COLLECT_GUIDE", nullptr, value([&] { return data->canShowCollectGuide(); }), true,
         [&] { data->setShowCollectGuide(false); }, false},
        {"HAVE_COMPLETE_STORYEND", nullptr, value([&] { return data->isHaveShowedStoryEndGuide(); }), true,
         [&] { data->haveShowedStoryEndGuide(); }, true},
        {"CAN_SHOW_STORYEND_GUIDE", nullptr, value([&] { return data->canShowStoryEndGuide(); }), true,
         [&] { data->setShowStoryEndGuide(false); }, false},
        {"CHOICE_NEXT_STAGE", nullptr, value([&] { return data->getChoicNextStage(); }), 4,
         [&] { data->choiceNextStage(1); }, 1},
    };
    readAndRewrite(members, [this] { return readSave("dynamic_data"); });
}

} // namespace
