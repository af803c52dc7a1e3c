#pragma once

#include "game/data/StageCfg.h"
#include "game/data/TableReader.h"
#include "tests/content/StageRules.h"
#include "tests/support/AppHarness.h"

#include <json/json.h>

#include <string>
#include <vector>

namespace engine {
class Node;
}

// Tests of the built pack (RES_ROOT), with the game's own search paths.
class PackTest : public test::AppHarnessTest {
protected:
    void SetUp() override;

    // A shipped table, decrypted when the game reads it encrypted.
    static TableReader table(const std::string& name);
    // The stage table as the game loads it.
    static const std::vector<StageCfg>& stages();
    static std::string stageKey(const StageCfg& cfg);
    static ColourRules colours();
    static std::vector<PieceRow> pieces(const StageCfg& cfg);
    // A layout file's JSON as shipped.
    static Json::Value layoutJson(const std::string& file);
    // Loads the frame lists the game has loaded when the layouts are built, then the layout.
    static engine::Node* layout(const std::string& file, const std::vector<std::string>& frameLists);
    static const std::vector<std::string>& sharedFrameLists();
};
