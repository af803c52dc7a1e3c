#pragma once

#include "engine/core/Math.h"
#include "game/stage/ColorCfg.h"

#include <string>
#include <vector>

class BlockObj;

// The colour table "GameColor.csv" (encrypted, search paths), read once. Where an id stands on
// several rows, the flag, sound and number lookups take the first row and the colour and mixing
// lookups the last.
class GameColorMgr {
public:
    // The rows of "GameColor.csv", as the table is built from them (a data error ends the
    // process).
    static std::vector<ColorCfg> readColors();
    static GameColorMgr* getInstance();

    // A copy of the first row with that id, else the empty row.
    ColorCfg getColorCfg(const std::string& id) const;
    bool isPrimary(const std::string& id) const;
    // The display colour of the last row with that id; black when none.
    engine::Color3B getRGB(const std::string& id) const;
    // The second colour of a primary colour's pulse, from the last row with that id; black when none.
    engine::Color3B getPrimaryActionRGB(const std::string& id) const;
    // The id of the last non-primary row made of a and b in either order; empty when none.
    std::string getOtherColor(const std::string& a, const std::string& b) const;
    // What block turns into when dyed with dye: the mix when both colours are primary, else dye.
    std::string getDyeColor(const std::string& dye, BlockObj* block) const;

    // The id of the first row with that number, else empty.
    std::string getColorID(int blockColor) const;
    // The first row's number when it lies in 1 to 10, else 0.
    int getBlockColor(const std::string& id) const;
    int getBlockColor(int n) const;
    // Sets block's colour id to its dye colour when that differs; changes no display.
    void dyeColor(const std::string& dye, BlockObj* block) const;

    const std::vector<ColorCfg>& getColors() const { return m_colors; }

private:
    GameColorMgr();
    const ColorCfg* findFirst(const std::string& id) const;
    const ColorCfg* findLast(const std::string& id) const;

    std::vector<ColorCfg> m_colors;
};
