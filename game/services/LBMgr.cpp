/*
 * Maps the game's own leaderboard ids to platform ids and passes scores and rank requests on to
 * KTPlayMgr. The boards are read from a table at construction, and an unknown id makes a request
 * do nothing. For each board the last seen rank is kept in the key-value store, which lets
 * isRankUp detect an improvement.
 */
#include "game/services/LBMgr.h"

#include "engine/platform/KeyValueStore.h"
#include "game/data/TableReader.h"
#include "game/services/KTPlayMgr.h"

namespace {

// The board id is part of the key, so each board has its own stored rank; changing the prefix
// would orphan the ranks already saved.
std::string rankKey(const std::string& id)
{
    return "KEY_LAST_MY_RANK" + id;
}

} // namespace

LBMgr* LBMgr::getInstance()
{
    static LBMgr* instance = new LBMgr();
    return instance;
}

LBMgr::LBMgr() : m_leaderboards(readLeaderboards()) {}

std::vector<LBMgr::Leaderboard> LBMgr::readLeaderboards()
{
    std::vector<Leaderboard> leaderboards;
    const TableReader table =
        TableReader::load("leaderboard.csv", false, TableReader::OPTIONAL, {"ID", "PlatformID", "NameTID"});
    for (unsigned row = 1; row < table.size(); ++row) {
        Leaderboard leaderboard;
        leaderboard.id = table.cell(row, "ID");
        leaderboard.platformId = table.cell(row, "PlatformID");
        leaderboard.nameTid = table.cell(row, "NameTID");
        leaderboards.push_back(leaderboard);
    }
    return leaderboards;
}

// Searches by the game's id, getLBWithPid by the platform's. Both return a pointer to the stored
// entry itself, so changes made through it persist.
LBMgr::Leaderboard* LBMgr::getLB(const std::string& id)
{
    for (Leaderboard& leaderboard : m_leaderboards) {
        if (leaderboard.id == id)
            return &leaderboard;
    }
    return nullptr;
}

LBMgr::Leaderboard* LBMgr::getLBWithPid(const std::string& platformId)
{
    for (Leaderboard& leaderboard : m_leaderboards) {
        if (leaderboard.platformId == platformId)
            return &leaderboard;
    }
    return nullptr;
}

void LBMgr::reportScore(long long score, const std::string& id)
{
    if (const Leaderboard* leaderboard = getLB(id))
        KTPlayMgr::reportScore(score, leaderboard->platformId);
}

void LBMgr::retrieveGlobalLeaderboard(const std::string& id)
{
    if (const Leaderboard* leaderboard = getLB(id))
        KTPlayMgr::retrieveGlobalLeaderboard(leaderboard->platformId);
}

void LBMgr::retrieveMyRank(const std::string& id)
{
    if (const Leaderboard* leaderboard = getLB(id))
        KTPlayMgr::retrieveMyRank(leaderboard->platformId);
}

void LBMgr::retrieveBehindMeRank(const std::string& id)
{
    if (const Leaderboard* leaderboard = getLB(id)) {
        // Starts one place below the player: rank 12 asks from 13.
        KTPlayMgr::retrieveBehindMeRank(leaderboard->platformId, leaderboard->myRank + 1);
    }
}

void LBMgr::retrieveAllGlobalLeaderboard()
{
    for (const Leaderboard& leaderboard : m_leaderboards)
        retrieveGlobalLeaderboard(leaderboard.id);
}

bool LBMgr::isRankUp(const std::string& id)
{
    const Leaderboard* leaderboard = getLB(id);
    // A rank of 0 or less counts as no rank, and nothing is stored for it.
    if (!leaderboard || leaderboard->myRank <= 0)
        return false;
    // Without a stored rank the number of players stands in for it, so a first rank of 40 among
    // 100 counts as a rise.
    const long long last =
        engine::KeyValueStore::getInstance().getInt(rankKey(id), static_cast<int>(leaderboard->playerTotal));
    // Stored after last was read, so the comparison still sees the old rank. Asking uses up the
    // rise: after 40 is stored, a second call with 40 gives false, and 35 gives true again.
    setMyRank(id, leaderboard->myRank);
    return leaderboard->myRank < last;
}

void LBMgr::setMyRank(const std::string& id, long long rank)
{
    // Writes only the stored rank that isRankUp compares with; the board's myRank field is left
    // alone.
    engine::KeyValueStore::getInstance().setInt(rankKey(id), static_cast<int>(rank));
}
