#pragma once

#include "game/data/BaseDatas.h"

#include <string>

// The progress store over "dynamic_data": unlocked, completed and new stages, forks, collected
// pictures and guide flags. It only keeps keys; the rules that set them live with their callers.
// Each setter that changes the document saves it; one that changes nothing writes nothing.
class DynamicData : public BaseDatas {
public:
    static DynamicData* getInstance();
    std::string getFile() override { return "dynamic_data"; }

    // "stage_%02d_%02d_%02d" of the stage's triple; (0, 0, 0) for a Sid not in the stage table.
    static std::string getStageKey(int sid);

    void setStageUnlock(int sid);
    bool isStageUnlock(int sid);
    void stageComplete(int sid);
    bool isStageComplete(int sid);
    void collectPicture(int sid);
    bool isCollectPicture(int sid);
    void ShowStageGuide(int sid);
    bool isShowStageGuide(int sid);

    void newComplete(int sid);
    int getNewComplete() const;
    void setNewUnlock(bool value);
    bool isNewUnlock() const;
    void setNewStage(int sid);
    int getNewStage();
    // Also sets the fork choice to 0.
    void setLastStageSid(int sid);
    int getLastStageSid() const;
    // Also sets the current stage to 0.
    void setLastForksChoiceSid(int sid);
    int getLastForksChoiceSid() const;
    void setLastCompleted(int sid);
    int getLastCompleted() const;
    void setNewCompleteForks(bool value);
    bool isNewCompleteForks() const;
    void setNewCompleteForksStage(int sid);
    int getNewCompleteForksStage() const;
    void lastCollectSid(int sid);
    int getLastCollect() const;
    void setHaveCollection();
    bool haveCollection() const;
    void setShowCollectGuide(bool value);
    bool canShowCollectGuide() const;
    void haveShowedStoryEndGuide();
    bool isHaveShowedStoryEndGuide() const;
    void setShowStoryEndGuide(bool value);
    bool canShowStoryEndGuide() const;
    void choiceNextStage(int sid);
    int getChoicNextStage() const;

protected:
    const char* getKind() const override { return "PROGRESS"; }

private:
    DynamicData();
    void markStage(const char* set, int sid);
    // Reading a set adds it, and the stage's entry, as null members (saved with the next write).
    bool isStageMarked(const char* set, int sid);
    void store(const char* name, Json::Value value);
    void storeBoth(const char* name, int value, const char* other, int otherValue);
};
