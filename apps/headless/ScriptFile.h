#pragma once

#include "apps/headless/Script.h"

#include <cstddef>
#include <string>

namespace headless {

// Far more than any script needs (a long playthrough is a few kilobytes), and little enough
// to read whole.
constexpr std::size_t MAX_SCRIPT_BYTES = 1 << 20;

// The script in a file. Only a regular file up to MAX_SCRIPT_BYTES is read: a folder, a device
// or a pipe is refused, as is a longer file. The error names the file.
Script readScriptFile(const std::string& path);

} // namespace headless
