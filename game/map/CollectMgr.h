#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

// One picture of the collection book.
struct CollectCfg {
    int Chapt = 0;
    int Nums = 0;
    // The stage whose entry collects the picture.
    int Sid = 0;
    std::string bgRes;
    std::string PictureRes;
    engine::Color3B colour = engine::Color3B(0, 0, 0);
};

// The collection table "Collection_01.csv" (encrypted, search paths), loaded once.
class CollectMgr {
public:
    // The rows of "Collection_01.csv", as the table is built from them.
    static std::vector<CollectCfg> readRows();
    static CollectMgr* getInstance();

    // The first row with that Sid, else the empty row.
    CollectCfg getCollectCfg(int sid) const;
    CollectCfg getCollectCfg(int chapt, int nums) const;
    bool isCollectSid(int sid) const;
    // Whether any of the chapter's pictures 1 to 4 is collected.
    bool isChaptCollect(int chapt) const;
    // Starts loading the book's texture groups: "collection", then "picture_%02d" of every
    // chapter 1 to 5 with a collected picture.
    void loadRes() const;

    const std::vector<CollectCfg>& getRows() const { return m_rows; }

private:
    CollectMgr();
    std::vector<CollectCfg> m_rows;
};
