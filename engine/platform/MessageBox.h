#pragma once

#include <string>
#include <vector>

namespace engine {

// A modal message box stand-in: recorded and logged, never blocks.
struct MessageBoxRecord {
    std::string message;
    std::string title;
};

void showMessageBox(const std::string& message, const std::string& title);
const std::vector<MessageBoxRecord>& shownMessageBoxes();
void clearShownMessageBoxes();

} // namespace engine
