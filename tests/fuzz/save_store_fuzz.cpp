// The two save stores over any decrypted save text: loading, the readers, the heart clock and a
// write of each store. The text is stored encrypted, as the game keeps it.
#include "engine/platform/Data.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/EncryptUtil.h"
#include "game/data/GameConstants.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <cstdint>

namespace {

void store(const std::string& file, const uint8_t* bytes, std::size_t size)
{
    EncryptUtil::writeToFile(engine::Data(bytes, size), EncryptUtil::fullPathForFilename(file, false), true);
}

void exerciseProgress(DynamicData& progress)
{
    for (int sid : {0, 1, 2, 999}) {
        (void)progress.isStageUnlock(sid);
        (void)progress.isStageComplete(sid);
        (void)progress.isCollectPicture(sid);
        (void)progress.isShowStageGuide(sid);
    }
    (void)progress.getNewComplete();
    (void)progress.isNewUnlock();
    (void)progress.getNewStage();
    (void)progress.getLastStageSid();
    (void)progress.getLastForksChoiceSid();
    (void)progress.getLastCompleted();
    (void)progress.isNewCompleteForks();
    (void)progress.getNewCompleteForksStage();
    (void)progress.getLastCollect();
    (void)progress.haveCollection();
    (void)progress.canShowCollectGuide();
    (void)progress.isHaveShowedStoryEndGuide();
    (void)progress.canShowStoryEndGuide();
    (void)progress.getChoicNextStage();
    progress.stageComplete(1);
    fuzz::check(progress.isStageComplete(1), "a completed stage reads as completed");
    // What was written reads back, whatever the save held before.
    progress.init();
    fuzz::check(progress.isStageComplete(1), "a completed stage is saved");
}

void exerciseInventory(DataMgr& inventory)
{
    for (const char* prop : {FILL_STEP_PROP_KEY, DYE_PROP_KEY, HINTS_PROP_KEY}) {
        inventory.lostProp(prop);
        inventory.addProp(prop, 1);
        const int count = inventory.getProp(prop);
        inventory.init();
        fuzz::check(inventory.getProp(prop) == count, "a prop count is saved");
    }
    (void)inventory.isGetDownAppGift();
    // The heart clock posts once per heart it gives back, so a save far below its maximum (up
    // to billions of hearts) is left out here, or the fuzzer would mostly wait.
    if (int64_t(inventory.getMaxHeart()) - inventory.getHeart() > 64) {
        return;
    }
    inventory.restoreHeart();
    const int heart = inventory.getHeart();
    (void)inventory.isFullHeart();
    (void)inventory.heartRestoredPercent();
    (void)inventory.heartRestoredLeftTime();
    inventory.lostHeart();
    fuzz::check(inventory.getHeart() <= heart, "losing a heart never adds one");
    inventory.addHeart(1);
    inventory.fullHeart();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    workspace.clear({"Stage01.csv"});
    // The stage keys come from the stage table, which the game cannot run without.
    static const bool stageTable = [&workspace] {
        const std::string table = "Sid,Collection,Chapter,Stage,SpecifiedStep,Parts,HavePuzzle,LastStage,IsForks,"
                                  "IsStoryEnd,ResGroup,Next1,Next2\r\n"
                                  "1,1,1,1,10,1,0,0,0,0,,2,\r\n2,1,1,2,10,1,0,1,0,0,,,\r\n";
        return EncryptUtil::writeToFile(engine::Data::fromString(table), workspace.root() + "Stage01.csv", true);
    }();
    (void)stageTable;
    DynamicData& progress = *DynamicData::getInstance();
    DataMgr& inventory = *DataMgr::getInstance();

    // An empty document first, so that what the last input left does not carry over.
    static const uint8_t empty[] = {'{', '}'};
    for (const char* file : {"dynamic_data", "user_data.dt"}) {
        store(file, empty, sizeof empty);
    }
    progress.init();
    inventory.init();

    store("dynamic_data", data, size);
    progress.init();
    exerciseProgress(progress);

    store("user_data.dt", data, size);
    inventory.init();
    exerciseInventory(inventory);
    return 0;
}
