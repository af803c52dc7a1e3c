/*
 * Prepares the process for failing writes and turns save problems into message boxes with texts
 * from TextMgr. prepare() also routes failed settings flushes into reportWriteFailure(), so these
 * share its once-per-run limit with failed saves. Reports of damaged files have no such limit.
 */
#include "game/data/SaveGuard.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MessageBox.h"
#include "game/resources/TextMgr.h"

#include <csignal>

void SaveGuard::prepare()
{
    std::signal(SIGXFSZ, SIG_IGN);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.removeStaleTemporaries(files.getWritablePath());
    engine::KeyValueStore::getInstance().setFlushFailedHandler(&SaveGuard::reportWriteFailure);
}

void SaveGuard::reportWriteFailure(const std::string& reason)
{
    // Lives as long as the process and is set before the box is shown, so a series of failing
    // saves brings up one box.
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    engine::showMessageBox(TextMgr::VALUE("TID_SAVE_FAILED") + "\n(" + reason + ")",
                           TextMgr::VALUE("TID_SAVE_FAILED_TITLE"));
}

namespace {

void reportDamaged(const std::string& what, const std::string& keptAs, const char* titleId)
{
    std::string message = TextMgr::VALUE(what);
    if (!keptAs.empty())
        message += "\n" + TextMgr::VALUE("TID_SAVE_KEPT_AS") + "\n" + keptAs;
    engine::showMessageBox(message, TextMgr::VALUE(titleId));
}

} // namespace

void SaveGuard::reportRestored(const std::string& kind, const std::string& keptAs)
{
    // The kind completes the text id: "PROGRESS" gives "TID_SAVE_RESTORED_PROGRESS". A new kind
    // needs a text under this prefix and under "TID_SAVE_LOST_".
    reportDamaged("TID_SAVE_RESTORED_" + kind, keptAs, "TID_SAVE_RESTORED_TITLE");
}

void SaveGuard::reportStartedAnew(const std::string& kind, const std::string& keptAs)
{
    reportDamaged("TID_SAVE_LOST_" + kind, keptAs, "TID_SAVE_LOST_TITLE");
}

void SaveGuard::reportUnreadable(const std::string& reason)
{
    // Separate from the flag in reportWriteFailure(), so one kind of report does not silence the
    // other.
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    engine::showMessageBox(TextMgr::VALUE("TID_SAVE_UNREADABLE") + "\n(" + reason + ")",
                           TextMgr::VALUE("TID_SAVE_UNREADABLE_TITLE"));
}
