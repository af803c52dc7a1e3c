// The texture groups "textures.csv", one the game can do without: any file gives its groups,
// or none, and never stops the game.
#include "game/resources/TexturesMgr.h"
#include "tests/fuzz/TableFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::check(fuzz::readTable("textures.csv", false, data, size, [] { TexturesMgr::readDefs(); }),
                "an optional table never ends the game");
    return 0;
}
