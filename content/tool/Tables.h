#pragma once

#include <string>

// The game's tables as it reads them: records end with CR LF (a line break inside a quoted
// cell is kept as it is), and the tables it reads encrypted are written encrypted.
std::string withCrLf(const std::string& text);
bool isEncryptedTable(const std::string& fileName);
// Writes text as the table fileName into dir; false with a message on failure.
bool writeTable(const std::string& dir, const std::string& fileName, const std::string& text, std::string& error);
