// The sound tables "sound.csv" and "GameSound.csv", both of which the game can do without: any
// file gives its entries, or none, and never stops the game.
#include "game/resources/GameSound.h"
#include "game/resources/SoundMgr.h"
#include "tests/fuzz/TableFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::check(fuzz::readTable("sound.csv", false, data, size,
                                [] {
                                    for (const auto& [file, def] : SoundMgr::readSounds())
                                        fuzz::check(def.file == file, "an entry is filed under its own file");
                                }),
                "an optional table never ends the game");
    fuzz::check(fuzz::readTable("GameSound.csv", false, data, size, [] { GameSound::readDefs(); }),
                "an optional table never ends the game");
    return 0;
}
