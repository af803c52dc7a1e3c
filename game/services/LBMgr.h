#pragma once

#include <string>
#include <vector>

// The game's leaderboards from "leaderboard.csv", mapped to the social service's ids, and the
// last own rank seen on each.
class LBMgr {
public:
    struct Player {
        std::string name;
        std::string score; // shown as it is
        long long rank = 0;
    };

    struct Leaderboard {
        std::string id;         // "ID"
        std::string platformId; // "PlatformID": the service's id
        std::string nameTid;    // "NameTID": text id of the name
        std::string name;
        std::string myScoreText; // shown with the own best rank
        std::string iconUrl;
        long long myRank = 0; // 0 until the service reports one
        std::string myName;
        std::string myUserId;
        long long myScore = 0;
        std::vector<Player> globalPlayers;
        std::vector<Player> behindMePlayers;
        unsigned int playerTotal = 0; // also the default of the stored rank
    };

    // The rows of "leaderboard.csv", as the table is built from them.
    static std::vector<Leaderboard> readLeaderboards();
    static LBMgr* getInstance();

    std::vector<Leaderboard> getLeaderboards() const { return m_leaderboards; }
    Leaderboard* getLB(const std::string& id);
    Leaderboard* getLBWithPid(const std::string& platformId);

    void reportScore(long long score, const std::string& id);
    void retrieveGlobalLeaderboard(const std::string& id);
    void retrieveMyRank(const std::string& id);
    void retrieveBehindMeRank(const std::string& id);
    void retrieveAllGlobalLeaderboard();

    // Whether the own rank got better than the one last stored; stores it.
    bool isRankUp(const std::string& id);
    void setMyRank(const std::string& id, long long rank);

private:
    LBMgr();

    std::vector<Leaderboard> m_leaderboards;
};
