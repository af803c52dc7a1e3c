/*
 * Holds story progress in the inherited document in two shapes: sets that map stage keys to true,
 * handled by markStage() and isStageMarked(), and single values, handled by store(), storeBoth()
 * and the read helpers. Stage keys come from StageMgr's table, so marking or testing a stage needs
 * that table. Apart from the pair written by storeBoth(), no member is kept in step with another.
 */
#include "game/data/DynamicData.h"

#include "game/data/StageMgr.h"
#include "game/data/StringUtil.h"

DynamicData* DynamicData::getInstance()
{
    static DynamicData* instance = [] {
        auto* store = new DynamicData();
        store->init();
        return store;
    }();
    return instance;
}

DynamicData::DynamicData()
{
    // Set before getInstance() calls init(). Looking up the key also creates the StageMgr
    // singleton if nothing has used it yet.
    m_document["UNLOCK"][getStageKey(1)] = true;
}

std::string DynamicData::getStageKey(int sid)
{
    const StageCfg& cfg = StageMgr::getInstance()->getCFG(sid);
    // The triple, not the Sid, identifies a stage in the save: 1, 2, 3 gives "stage_01_02_03".
    // Changing a stage's triple in the table cuts it off from its saved marks; renumbering its Sid
    // does not.
    return formatString("stage_%02d_%02d_%02d", cfg.Collection, cfg.Chapter, cfg.Stage);
}

void DynamicData::markStage(const char* set, int sid)
{
    if (assign(objectMember(set)[getStageKey(sid)], true))
        record();
}

bool DynamicData::isStageMarked(const char* set, int sid)
{
    Json::Value& stages = m_document[set];
    // JsonCpp refuses access by name on a number or a string, so such a set answers "not marked"
    // here. Null may pass, because it turns into an object on that access.
    if (!stages.isObject() && !stages.isNull())
        return false;
    return readBool(stages[getStageKey(sid)], false);
}

void DynamicData::store(const char* name, Json::Value value)
{
    if (assign(m_document[name], std::move(value)))
        record();
}

void DynamicData::storeBoth(const char* name, int value, const char* other, int otherValue)
{
    // Assigned ahead of the test so that both members are written: with changed on the left of the
    // ||, a true value would skip the other assignment.
    const bool changed = assign(m_document[name], value);
    if (assign(m_document[other], otherValue) || changed)
        record();
}

void DynamicData::setStageUnlock(int sid)
{
    markStage("UNLOCK", sid);
}
bool DynamicData::isStageUnlock(int sid)
{
    return isStageMarked("UNLOCK", sid);
}
void DynamicData::stageComplete(int sid)
{
    markStage("COMPLETE", sid);
}
bool DynamicData::isStageComplete(int sid)
{
    return isStageMarked("COMPLETE", sid);
}
void DynamicData::collectPicture(int sid)
{
    markStage("COLLECT_PICTURES", sid);
}
bool DynamicData::isCollectPicture(int sid)
{
    return isStageMarked("COLLECT_PICTURES", sid);
}
void DynamicData::ShowStageGuide(int sid)
{
    markStage("IS_SHOW_STAGE_GUIDE", sid);
}
bool DynamicData::isShowStageGuide(int sid)
{
    return isStageMarked("IS_SHOW_STAGE_GUIDE", sid);
}

void DynamicData::newComplete(int sid)
{
    store("NEWCOMPLETE", sid);
}
int DynamicData::getNewComplete() const
{
    return readInt(member("NEWCOMPLETE"), 1);
}
void DynamicData::setNewUnlock(bool value)
{
    store("NEW_UNLOCK", value);
}
bool DynamicData::isNewUnlock() const
{
    return readBool(member("NEW_UNLOCK"), false);
}
void DynamicData::setNewStage(int sid)
{
    store("NEW_STAGE", sid);
}
int DynamicData::getNewStage()
{
    // Access through m_document adds a null member when the name is absent, so this getter cannot
    // be const; null reads as 0.
    return readInt(m_document["NEW_STAGE"], 0);
}

void DynamicData::setLastStageSid(int sid)
{
    // Storing 7 here leaves the pair at 7 and 0; a later fork choice of 9 turns it into 0 and 9.
    // Both go out in one save.
    storeBoth("LAST_STAGE", sid, "LAST_FORKS_CHOICE", 0);
}

int DynamicData::getLastStageSid() const
{
    // The default 1 serves a save that holds no current stage yet; after a fork choice the stored
    // 0 is returned.
    return readInt(member("LAST_STAGE"), 1);
}

void DynamicData::setLastForksChoiceSid(int sid)
{
    storeBoth("LAST_FORKS_CHOICE", sid, "LAST_STAGE", 0);
}

int DynamicData::getLastForksChoiceSid() const
{
    return readInt(member("LAST_FORKS_CHOICE"), 1);
}
void DynamicData::setLastCompleted(int sid)
{
    store("LASTCOMPLETED", sid);
}
int DynamicData::getLastCompleted() const
{
    return readInt(member("LASTCOMPLETED"), 1);
}
void DynamicData::setNewCompleteForks(bool value)
{
    store("NEW_COMPLETE_FORKS", value);
}
bool DynamicData::isNewCompleteForks() const
{
    return readBool(member("NEW_COMPLETE_FORKS"), false);
}
void DynamicData::setNewCompleteForksStage(int sid)
{
    store("NEW_FORKS_STAGE", sid);
}
int DynamicData::getNewCompleteForksStage() const
{
    return readInt(member("NEW_FORKS_STAGE"), 1);
}
// A setter, despite its name; getLastCollect() reads the value.
void DynamicData::lastCollectSid(int sid)
{
    store("LAST_COLLECT", sid);
}
int DynamicData::getLastCollect() const
{
    return readInt(member("LAST_COLLECT"), 0);
}
void DynamicData::setHaveCollection()
{
    store("HAVE_COLLECT", true);
}
bool DynamicData::haveCollection() const
{
    return readBool(member("HAVE_COLLECT"), false);
}
void DynamicData::setShowCollectGuide(bool value)
{
    store("CAN_SHOW_COLLECT_GUIDE", value);
}
bool DynamicData::canShowCollectGuide() const
{
    return readBool(member("CAN_SHOW_COLLECT_GUIDE"), false);
}
void DynamicData::haveShowedStoryEndGuide()
{
    // Independent of "CAN_SHOW_STORYEND_GUIDE": this flag is only ever set to true here, while
    // that one can be switched both ways.
    store("HAVE_COMPLETE_STORYEND", true);
}
bool DynamicData::isHaveShowedStoryEndGuide() const
{
    return readBool(member("HAVE_COMPLETE_STORYEND"), false);
}
void DynamicData::setShowStoryEndGuide(bool value)
{
    store("CAN_SHOW_STORYEND_GUIDE", value);
}
bool DynamicData::canShowStoryEndGuide() const
{
    return readBool(member("CAN_SHOW_STORYEND_GUIDE"), false);
}
void DynamicData::choiceNextStage(int sid)
{
    store("CHOICE_NEXT_STAGE", sid);
}
int DynamicData::getChoicNextStage() const
{
    return readInt(member("CHOICE_NEXT_STAGE"), 0);
}
