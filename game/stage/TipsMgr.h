#pragma once

#include "game/data/StageCfg.h"

#include <json/value.h>

#include <cstdint>
#include <string>

// One move of a hint file: a block of the region to lift and a block of the region to drop on.
struct DyeParts {
    std::string dyerID;
    std::string dyedID;
};

// The current stage's stored solution, the index of the move to show next, and the process-wide
// hint-mode switch.
class TipsMgr {
public:
    static TipsMgr* getInstance();

    // Back to the first move; reads the hint file "tips_%02d_%02d_%02d" only for another stage.
    // A file that is missing or does not parse gives no moves, and a log line.
    void flush(StageCfg cfg);
    void setTipsState(bool tiping) { m_isTiping = tiping; }
    bool isTiping() const { return m_isTiping; }
    void setCurSteps(unsigned long steps) { m_curSteps = steps; }
    uint64_t getCurSteps() const { return m_curSteps; }
    void addSteps() { ++m_curSteps; }
    // The current move; both ids empty past the end of the list or when there is no list.
    DyeParts getTipsParts() const;
    bool isTipsEnd() const;
    // Whether the loaded list has a first move to show (both of its ids set).
    bool hasTips() const;

    const Json::Value& getTipsValue() const { return m_tipsValue; }

private:
    TipsMgr() = default;
    uint64_t moveCount() const;

    Json::Value m_tipsValue;
    uint64_t m_curSteps = 0;
    int m_sid = 0;
    bool m_isTiping = false;
};
