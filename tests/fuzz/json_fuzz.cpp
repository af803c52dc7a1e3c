// The game's JSON reader (comments kept), and the plain file loader; a document that parses is
// written out and read back equal, as a save is.
#include "game/data/EncryptUtil.h"
#include "tests/fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    workspace.write("input.json", data, size);
    (void)EncryptUtil::loadJson("input.json", true, false);

    Json::Value value;
    if (!EncryptUtil::parseJson(fuzz::text(data, size), value)) {
        return 0;
    }
    EncryptUtil::writeJsonToFile(value, "written.json", false);
    const Json::Value back = EncryptUtil::loadJson("written.json", false, false);
    fuzz::check(back == value, "a parsed document reads back equal");
    return 0;
}
