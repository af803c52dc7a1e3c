/*
 * Answers lookups over the collection table by stage id, or by chapter and picture number. Each
 * lookup scans the rows in table order and returns a copy of the first match, or a default row
 * whose Sid is 0. DynamicData knows which pictures are collected; loadRes combines that with the
 * table to choose the texture groups it asks of TexturesMgr.
 */
#include "game/map/CollectMgr.h"

#include "game/data/DynamicData.h"
#include "game/data/TableReader.h"
#include "game/resources/TexturesMgr.h"

#include <cstdio>

namespace {

// CollectScene has its own constants of these names and values. Change both together: a chapter
// added only there would get its cards, but loadRes would never ask for its picture group.
constexpr int CHAPTERS = 5;
constexpr int PICTURES_PER_CHAPTER = 4;

// Keeps the low eight bits, so an out-of-range cell wraps instead of clamping: 300 becomes 44 and
// -1 becomes 255.
uint8_t channel(const TableReader& table, unsigned row, const char* column)
{
    return static_cast<uint8_t>(table.intCell(row, column) & 0xff);
}

} // namespace

CollectMgr* CollectMgr::getInstance()
{
    // Built on the first call, which is when the table is read, and never deleted.
    static CollectMgr* instance = new CollectMgr();
    return instance;
}

CollectMgr::CollectMgr() : m_rows(readRows()) {}

std::vector<CollectCfg> CollectMgr::readRows()
{
    std::vector<CollectCfg> rows;
    const TableReader table =
        TableReader::load("Collection_01.csv", true, TableReader::OPTIONAL,
                          {"Chapt", "Nums", "Sid", "bgRes", "PictureRes", "ColourR", "ColourG", "ColourB"});
    // Data starts at row 1; an empty table skips the loop and gives an empty list.
    for (unsigned row = 1; row < table.size(); ++row) {
        CollectCfg cfg;
        cfg.Chapt = table.intCell(row, "Chapt");
        cfg.Nums = table.intCell(row, "Nums");
        cfg.Sid = table.intCell(row, "Sid");
        cfg.bgRes = table.cell(row, "bgRes");
        cfg.PictureRes = table.cell(row, "PictureRes");
        cfg.colour = engine::Color3B(channel(table, row, "ColourR"), channel(table, row, "ColourG"),
                                     channel(table, row, "ColourB"));
        rows.push_back(std::move(cfg));
    }
    return rows;
}

CollectCfg CollectMgr::getCollectCfg(int sid) const
{
    for (const CollectCfg& cfg : m_rows) {
        if (cfg.Sid == sid)
            return cfg;
    }
    return CollectCfg();
}

CollectCfg CollectMgr::getCollectCfg(int chapt, int nums) const
{
    for (const CollectCfg& cfg : m_rows) {
        if (cfg.Chapt == chapt && cfg.Nums == nums)
            return cfg;
    }
    return CollectCfg();
}

bool CollectMgr::isCollectSid(int sid) const
{
    for (const CollectCfg& cfg : m_rows) {
        if (cfg.Sid == sid)
            return true;
    }
    return false;
}

bool CollectMgr::isChaptCollect(int chapt) const
{
    for (int nums = 1; nums <= PICTURES_PER_CHAPTER; ++nums) {
        if (DynamicData::getInstance()->isCollectPicture(getCollectCfg(chapt, nums).Sid))
            return true;
    }
    return false;
}

void CollectMgr::loadRes() const
{
    std::vector<std::string> groups = {"collection"};
    for (int chapt = 1; chapt <= CHAPTERS; ++chapt) {
        if (!isChaptCollect(chapt))
            continue;
        char group[32];
        // Chapter 3 gives "picture_03".
        std::snprintf(group, sizeof group, "picture_%02d", chapt);
        groups.push_back(group);
    }
    TexturesMgr::getInstance()->load(groups);
}
