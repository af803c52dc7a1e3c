/*
 * Reads the stage table once, when the singleton is created, and answers lookups from memory by
 * Sid or by the triple of collection, chapter and stage. Lookups that find nothing give a zero row
 * or index 0 instead of failing. It also builds the scene for a stage and loads the texture groups
 * it needs.
 */
#include "game/data/StageMgr.h"

#include "engine/scene/Scene.h"
#include "game/data/TableReader.h"
#include "game/resources/TexturesMgr.h"
#include "game/stage/Stage1.h"

StageMgr* StageMgr::getInstance()
{
    static StageMgr* instance = new StageMgr();
    return instance;
}

StageMgr::StageMgr() : m_stages(readStages())
{
    // Maps each Sid to its position in m_stages. emplace keeps an existing entry, so of two rows
    // with the same Sid the first one wins.
    for (std::size_t i = 0; i < m_stages.size(); ++i)
        m_bySid.emplace(m_stages[i].Sid, i);
}

std::vector<StageCfg> StageMgr::readStages()
{
    std::vector<StageCfg> stages;
    const TableReader table = TableReader::load("Stage01.csv", true, TableReader::REQUIRED);
    // Starts at 1 because row 0 holds the column names.
    for (unsigned row = 1; row < table.size(); ++row) {
        StageCfg cfg;
        cfg.Sid = table.intCell(row, "Sid");
        cfg.Collection = table.intCell(row, "Collection");
        cfg.Chapter = table.intCell(row, "Chapter");
        cfg.Stage = table.intCell(row, "Stage");
        cfg.SpecifiedStep = table.intCell(row, "SpecifiedStep");
        cfg.Parts = table.intCell(row, "Parts");
        cfg.HavePuzzle = table.flagCell(row, "HavePuzzle");
        cfg.LastStage = table.intCell(row, "LastStage");
        cfg.IsForks = table.flagCell(row, "IsForks");
        cfg.IsStoryEnd = table.flagCell(row, "IsStoryEnd");
        cfg.ResGroup = table.cell(row, "ResGroup");
        cfg.Next = table.numberedIntRun(row, "Next%d");
        stages.push_back(std::move(cfg));
    }
    return stages;
}

const StageCfg& StageMgr::getCFG(int sid) const
{
    // Static, so that the reference returned for an unknown Sid stays valid after the call.
    static const StageCfg zero;
    const auto found = m_bySid.find(sid);
    return found == m_bySid.end() ? zero : m_stages[found->second];
}

StageCfg StageMgr::getCFG(int collection, int chapter, int stage) const
{
    for (const StageCfg& cfg : m_stages) {
        if (cfg.Collection == collection && cfg.Chapter == chapter && cfg.Stage == stage)
            return cfg;
    }
    return StageCfg();
}

int StageMgr::getStageIndex(StageCfg cfg) const
{
    // Matches on the triple and ignores the Sid, so a row filled in by hand with only those three
    // numbers is enough.
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        const StageCfg& row = m_stages[i];
        if (row.Collection == cfg.Collection && row.Chapter == cfg.Chapter && row.Stage == cfg.Stage)
            return static_cast<int>(i);
    }
    // The same value as for the first row, so 0 alone does not prove a match.
    return 0;
}

bool StageMgr::isForks(int sid) const
{
    return getCFG(sid).IsForks;
}

bool StageMgr::isStoryEnd(int sid) const
{
    return getCFG(sid).IsStoryEnd;
}

bool StageMgr::isStageBT(int sid) const
{
    const StageCfg& cfg = getCFG(sid);
    // True for a story end or a row with at least one following stage; an unknown Sid gives false,
    // since the zero row has neither.
    return cfg.IsStoryEnd || !cfg.Next.empty();
}

engine::Scene* StageMgr::createScene(const StageCfg& cfg)
{
    engine::Scene* scene = engine::Scene::create();
    // When no stage can be created, the caller still gets a scene, just without a stage in it.
    if (Stage1* stage = Stage1::create(cfg))
        scene->addChild(stage, 0);
    return scene;
}

void StageMgr::loadRes(StageCfg cfg)
{
    TexturesMgr::getInstance()->load({"purchase", "game", "game_bg", cfg.ResGroup});
}

void StageMgr::loadSound(StageCfg) {}
