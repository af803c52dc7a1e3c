/*
 * Loads the colour table once and answers colour, sound, number and mixing lookups from memory.
 * Lookups by id go through findFirst or findLast, and which of the two is used matters when an id
 * is repeated. Dyeing combines both: getDyeColor reads the flags from first rows, then
 * getOtherColor searches for the mix from the end. Unknown ids give empty or zero results instead
 * of failing.
 */
#include "game/stage/GameColorMgr.h"

#include "game/data/TableReader.h"
#include "game/stage/BlockObj.h"

#include <cstdint>

namespace {

// The casts keep only the low eight bits, so a table value of 256 would become 0; columns are
// expected to hold 0 to 255.
engine::Color3B bytes(int r, int g, int b)
{
    return engine::Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// 10 stays 10, while 0 and 11 both become 0, the value for no block colour.
int inColorRange(int n)
{
    return n >= 1 && n <= 10 ? n : 0;
}

} // namespace

GameColorMgr* GameColorMgr::getInstance()
{
    static GameColorMgr* instance = new GameColorMgr();
    return instance;
}

GameColorMgr::GameColorMgr() : m_colors(readColors()) {}

std::vector<ColorCfg> GameColorMgr::readColors()
{
    std::vector<ColorCfg> colors;
    const TableReader table = TableReader::load("GameColor.csv", true, TableReader::REQUIRED);
    // Counting starts at 1, so row 0 never becomes a colour.
    for (unsigned row = 1; row < table.size(); ++row) {
        ColorCfg cfg;
        cfg.ID = table.cell(row, "ID");
        cfg.BlockColor = table.intCell(row, "BlockColor");
        cfg.ColorR = table.intCell(row, "ColorR");
        cfg.ColorG = table.intCell(row, "ColorG");
        cfg.ColorB = table.intCell(row, "ColorB");
        cfg.IsPrimary = table.flagCell(row, "IsPrimary");
        cfg.Member1 = table.cell(row, "Member1");
        cfg.Member2 = table.cell(row, "Member2");
        cfg.PrimaryColorR = table.intCell(row, "PrimaryColorR");
        cfg.PrimaryColorG = table.intCell(row, "PrimaryColorG");
        cfg.PrimaryColorB = table.intCell(row, "PrimaryColorB");
        cfg.MoveUpSound = table.cell(row, "MoveUpSound");
        colors.push_back(std::move(cfg));
    }
    return colors;
}

// The pointer leads into m_colors and holds only while that vector is unchanged, which is the case
// once the constructor has filled it.
const ColorCfg* GameColorMgr::findFirst(const std::string& id) const
{
    for (const ColorCfg& cfg : m_colors) {
        if (cfg.ID == id)
            return &cfg;
    }
    return nullptr;
}

const ColorCfg* GameColorMgr::findLast(const std::string& id) const
{
    // With the same id at indexes 2 and 7 this returns index 7, where findFirst returns index 2.
    for (auto it = m_colors.rbegin(); it != m_colors.rend(); ++it) {
        if (it->ID == id)
            return &*it;
    }
    return nullptr;
}

ColorCfg GameColorMgr::getColorCfg(const std::string& id) const
{
    const ColorCfg* cfg = findFirst(id);
    return cfg ? *cfg : ColorCfg();
}

bool GameColorMgr::isPrimary(const std::string& id) const
{
    return getColorCfg(id).IsPrimary;
}

engine::Color3B GameColorMgr::getRGB(const std::string& id) const
{
    const ColorCfg* cfg = findLast(id);
    return cfg ? bytes(cfg->ColorR, cfg->ColorG, cfg->ColorB) : engine::Color3B(0, 0, 0);
}

engine::Color3B GameColorMgr::getPrimaryActionRGB(const std::string& id) const
{
    const ColorCfg* cfg = findLast(id);
    return cfg ? bytes(cfg->PrimaryColorR, cfg->PrimaryColorG, cfg->PrimaryColorB) : engine::Color3B(0, 0, 0);
}

std::string GameColorMgr::getOtherColor(const std::string& a, const std::string& b) const
{
    for (auto it = m_colors.rbegin(); it != m_colors.rend(); ++it) {
        // The members of a primary row are ignored, so a primary colour can never be the result of
        // a mix.
        if (it->IsPrimary)
            continue;
        if ((it->Member1 == a && it->Member2 == b) || (it->Member1 == b && it->Member2 == a))
            return it->ID;
    }
    return "";
}

std::string GameColorMgr::getDyeColor(const std::string& dye, BlockObj* block) const
{
    // An unknown dye yields the empty row, which is not primary, so the result is "" and not the
    // name that was passed in. Two primaries without a mixing row also give "", even when both are
    // the same colour, unless a row lists that colour twice.
    const ColorCfg d = getColorCfg(dye);
    const ColorCfg c = getColorCfg(block->getObj().ColorID);
    if (d.IsPrimary && c.IsPrimary)
        return getOtherColor(d.ID, c.ID);
    return d.ID;
}

std::string GameColorMgr::getColorID(int blockColor) const
{
    for (const ColorCfg& cfg : m_colors) {
        if (cfg.BlockColor == blockColor)
            return cfg.ID;
    }
    return "";
}

int GameColorMgr::getBlockColor(const std::string& id) const
{
    const ColorCfg* cfg = findFirst(id);
    return cfg ? inColorRange(cfg->BlockColor) : 0;
}

int GameColorMgr::getBlockColor(int n) const
{
    return inColorRange(n);
}

void GameColorMgr::dyeColor(const std::string& dye, BlockObj* block) const
{
    const std::string colour = getDyeColor(dye, block);
    // Only the record changes here; BlockObj::doDye is the way to change the tint along with it.
    if (colour != block->getObj().ColorID)
        block->getObj().ColorID = colour;
}
