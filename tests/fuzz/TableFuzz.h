#pragma once

#include "engine/platform/Data.h"
#include "engine/platform/MessageBox.h"
#include "game/data/EncryptUtil.h"
#include "game/data/TableReader.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// A data error ends the game; here it throws this instead, so that the next input can be read.
struct DataError {};

// The input as the table file name (in the encrypted form when encrypted, as the pack ships
// it), then read() as the game reads it. True when read() ran to its end, false on a data error.
template <class Read>
bool readTable(const std::string& name, bool encrypted, const uint8_t* data, std::size_t size, Read read)
{
    static const bool ending = (TableReader::setEnding([](const std::string&) { throw DataError(); }), true);
    (void)ending;
    const Workspace& workspace = Workspace::get();
    if (encrypted)
        EncryptUtil::writeToFile(engine::Data(data, size), workspace.root() + name, true);
    else
        workspace.write(name, data, size);
    bool finished = false;
    try {
        read();
        finished = true;
    } catch (const DataError&) {
    }
    // Each error's box is recorded: one input's must not outlive it.
    engine::clearShownMessageBoxes();
    return finished;
}

} // namespace fuzz
