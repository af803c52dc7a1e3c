// The stage table "Stage01.csv" (encrypted): any file gives its rows or a data error, and a row's
// run of next stages never reaches past the header.
#include "game/data/StageMgr.h"
#include "tests/fuzz/TableFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::readTable("Stage01.csv", true, data, size, [] {
        for (const StageCfg& cfg : StageMgr::readStages())
            fuzz::check(cfg.Next.size() < 4096, "a next run stops before the header ends");
    });
    return 0;
}
