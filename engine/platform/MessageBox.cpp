/*
 * Appends each message to a list that lives as long as the process and logs it; callers read or
 * clear that list.
 */
#include "engine/platform/MessageBox.h"

#include "engine/platform/Log.h"

namespace engine {

namespace {
std::vector<MessageBoxRecord>& records()
{
    static auto* shown = new std::vector<MessageBoxRecord>();
    return *shown;
}
} // namespace

void showMessageBox(const std::string& message, const std::string& title)
{
    records().push_back({message, title});
    logLine("MessageBox", title + ": " + message);
}

// A live view, not a copy: later calls change it.
const std::vector<MessageBoxRecord>& shownMessageBoxes()
{
    return records();
}

void clearShownMessageBoxes()
{
    records().clear();
}

} // namespace engine
