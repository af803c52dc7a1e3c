// A stage's hint file "tips_%02d_%02d_%02d": any file gives a list of moves or none, and hint
// mode walks the whole list.
#include "game/stage/TipsMgr.h"
#include "tests/fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file is read again only for another stage.
    static int sid = 0;
    fuzz::Workspace::get().write("tips_01_01_01", data, size);
    StageCfg cfg;
    cfg.Sid = ++sid;
    cfg.Collection = 1;
    cfg.Chapter = 1;
    cfg.Stage = 1;
    TipsMgr* tips = TipsMgr::getInstance();
    tips->flush(cfg);
    const bool has = tips->hasTips();
    const DyeParts first = tips->getTipsParts();
    fuzz::check(has == (!first.dyerID.empty() && !first.dyedID.empty()), "a list has a first move when it shows one");
    uint64_t moves = 0;
    while (!tips->isTipsEnd()) {
        tips->getTipsParts();
        tips->addSteps();
        fuzz::check(++moves <= size, "a list holds no more moves than its file has bytes");
    }
    fuzz::check(tips->getTipsParts().dyerID.empty(), "past the end there is no move");
    return 0;
}
