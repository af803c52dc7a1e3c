#pragma once

#include <string>

// A count kept in the settings store: one more, stopping at the largest int (the stored value
// may come from any file) rather than overflowing.
void countOneMore(const std::string& key);
