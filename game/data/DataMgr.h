#pragma once

#include "game/data/BaseDatas.h"

#include <string>

// The inventory store over "user_data.dt": hearts with their maximum and regeneration time,
// props by key, and the hub-app gift flag. Every change saves at once and posts
// "NOTIFACATION_HEART_CHGED" or "NOTIFACATION_PROP_CHGED". Values that would lock the player out
// read as their defaults: a maximum of 0 or below, a negative heart count; a loss time in the
// future is taken as now.
class DataMgr : public BaseDatas {
public:
    // n hearts come back once strictly more than n periods have passed since the last loss (at
    // exactly 300 s none, at 600 s one, at 601 s two); the loss time then moves on by n periods.
    static constexpr int HEART_RESTORE_SECONDS = 300;
    static constexpr int DEFAULT_MAX_HEART = 10;

    static DataMgr* getInstance();
    std::string getFile() override { return "user_data.dt"; }

    int getMaxHeart() const;
    void setMaxHeart(int maxHeart);
    int getHeart() const;
    bool isFullHeart() const;
    // Adds one heart per period that has fully passed, carrying the remainder over; however many
    // come back, the file is written once.
    void restoreHeart();
    // The hearts due and the one spent are saved together.
    void lostHeart();
    void addHeart(int n);
    void fullHeart();
    double lastHeartLostTime() const;
    // Progress towards the next heart, in percent.
    float heartRestoredPercent() const;
    // Seconds until the next heart.
    double heartRestoredLeftTime() const;

    int getProp(const std::string& key) const;
    void addProp(const std::string& key, int n);
    void lostProp(const std::string& key);

    void getDownAppGift();
    bool isGetDownAppGift() const;

protected:
    const char* getKind() const override { return "INVENTORY"; }

private:
    DataMgr() = default;
    void setHeart(int heart);
    // One log line for each stored value that reads as its default for being out of range.
    void logOutOfRange() const;
};
