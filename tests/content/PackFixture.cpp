/*
 * Gives content tests the game's own tables, stages and layouts, read through the game's loaders.
 * SetUp sets the search paths first, and the later lookups of files by bare name depend on it.
 * Tables are read by column name into plain row structures, from which tests can check the data
 * without the screens.
 */
#include "tests/content/PackFixture.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/platform/FileSystem.h"
#include "engine/texture/SpriteFrameCache.h"
#include "game/app/SearchPaths.h"
#include "game/data/EncryptUtil.h"
#include "game/data/StageMgr.h"

#include <cstdio>

void PackTest::SetUp()
{
    engine::FileSystem::getInstance().setSearchPaths(resourceSearchPaths());
}

TableReader PackTest::table(const std::string& name)
{
    static const char* const encrypted[] = {"Texts.csv", "Stage01.csv", "GameColor.csv", "Collection_01.csv",
                                            "channel.csv"};
    // A stage's piece table is recognised by its prefix, the others by their full name. A newly
    // encrypted table must be added to the list, or it is loaded without decryption.
    bool decrypt = name.rfind("StageObj_", 0) == 0;
    for (const char* e : encrypted)
        decrypt = decrypt || name == e;
    return TableReader(EncryptUtil::loadCsv(name, true, decrypt), name);
}

const std::vector<StageCfg>& PackTest::stages()
{
    return StageMgr::getInstance()->getStages();
}

std::string PackTest::stageKey(const StageCfg& cfg)
{
    char key[16];
    // The remainder keeps each number to two digits: collection 101, chapter 2, stage 15 gives
    // "01_02_15".
    std::snprintf(key, sizeof key, "%02d_%02d_%02d", cfg.Collection % 100, cfg.Chapter % 100, cfg.Stage % 100);
    return key;
}

ColourRules PackTest::colours()
{
    const TableReader t = table("GameColor.csv");
    std::vector<ColourRow> rows;
    // Row 0 is skipped, as it holds the column names.
    for (unsigned r = 1; r < t.size(); ++r)
        rows.push_back({t.cell(r, "ID"), t.flagCell(r, "IsPrimary"), t.cell(r, "Member1"), t.cell(r, "Member2")});
    return ColourRules(std::move(rows));
}

std::vector<PieceRow> PackTest::pieces(const StageCfg& cfg)
{
    // For the key "01_02_15" this is "StageObj_01_02_15.csv", whose prefix makes table() decrypt
    // it.
    const TableReader t = table("StageObj_" + stageKey(cfg) + ".csv");
    std::vector<PieceRow> rows;
    for (unsigned r = 1; r < t.size(); ++r)
        rows.push_back({t.cell(r, "ID"), t.cell(r, "ColorID"), t.numberedRun(r, "Adjacent%d"), t.flagCell(r, "IsExchg"),
                        t.intCell(r, "InPart")});
    return rows;
}

Json::Value PackTest::layoutJson(const std::string& file)
{
    Json::Value value;
    EncryptUtil::parseJson(engine::FileSystem::getInstance().getStringFromFile(
                               engine::FileSystem::getInstance().fullPathForFilename(file)),
                           value);
    return value;
}

engine::Node* PackTest::layout(const std::string& file, const std::vector<std::string>& frameLists)
{
    // The frame lists go into the shared cache before the node is created, so that the layout's
    // sprite-frame names can be found.
    for (const std::string& list : frameLists)
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(list);
    return engine::LayoutLoader::createNode(file);
}

const std::vector<std::string>& PackTest::sharedFrameLists()
{
    static const std::vector<std::string> lists = {"purchase.plist", "game.plist", "animation.plist"};
    return lists;
}
