#pragma once

#include "game/data/StageCfg.h"

#include <unordered_map>
#include <vector>

namespace engine {
class Scene;
}

// The stage table "Stage01.csv" (encrypted, search paths), loaded once.
class StageMgr {
public:
    static StageMgr* getInstance();
    // The rows of "Stage01.csv", as the table is built from them (a data error ends the process).
    static std::vector<StageCfg> readStages();

    // The first row with that Sid, else the zero row; found through an index, not copied (the
    // map looks up every stage's row on each build).
    const StageCfg& getCFG(int sid) const;
    // The first row with that triple, else the zero row.
    StageCfg getCFG(int collection, int chapter, int stage) const;
    // Index of the first row with the same triple, else 0.
    int getStageIndex(StageCfg cfg) const;

    bool isForks(int sid) const;
    bool isStoryEnd(int sid) const;
    // Whether the stage's map button leads anywhere: an ending, or a stage with next stages.
    bool isStageBT(int sid) const;

    // A new scene holding the stage built from cfg (nothing when the stage cannot be built).
    static engine::Scene* createScene(const StageCfg& cfg);

    // Starts loading the stage's texture groups: "purchase", "game", "game_bg", then its own.
    void loadRes(StageCfg cfg);
    // Stages bring no sounds of their own.
    void loadSound(StageCfg cfg);

    const std::vector<StageCfg>& getStages() const { return m_stages; }

private:
    StageMgr();
    std::vector<StageCfg> m_stages;
    // Sid -> index of its first row.
    std::unordered_map<int, std::size_t> m_bySid;
};
