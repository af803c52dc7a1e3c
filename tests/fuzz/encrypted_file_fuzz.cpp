// The encrypted file reader over any file content, as table, JSON and raw bytes; and any bytes
// written encrypted read back as themselves, zero-padded to whole blocks.
#include "engine/platform/Data.h"
#include "game/data/EncryptUtil.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    const std::string path = workspace.write("input.dat", data, size);

    const engine::Data plain = EncryptUtil::getFileData(path, true);
    fuzz::check(plain.getSize() % 16 == 0, "whole blocks");
    (void)EncryptUtil::loadJson("input.dat", false, true);
    (void)EncryptUtil::loadCsv("input.dat", true, true);

    const std::string written = workspace.root() + "written.dat";
    EncryptUtil::writeToFile(engine::Data(data, size), written, true);
    const engine::Data back = EncryptUtil::getFileData(written, true);
    if (size == 0) {
        fuzz::check(back.isNull(), "nothing written reads as nothing");
    } else {
        fuzz::check(back.getSize() == (size + 15) / 16 * 16, "padded length");
        fuzz::check(std::equal(data, data + size, back.getBytes()), "bytes read back");
        fuzz::check(
            std::all_of(back.getBytes() + size, back.getBytes() + back.getSize(), [](uint8_t b) { return b == 0; }),
            "zero padding");
    }
    return 0;
}
