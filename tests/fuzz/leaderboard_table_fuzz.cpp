// The leaderboard table "leaderboard.csv", one the game can do without: any file gives its
// rows, or none, and never stops the game.
#include "game/services/LBMgr.h"
#include "tests/fuzz/TableFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::check(fuzz::readTable("leaderboard.csv", false, data, size, [] { LBMgr::readLeaderboards(); }),
                "an optional table never ends the game");
    return 0;
}
