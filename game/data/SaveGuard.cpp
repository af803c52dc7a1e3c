/*
 * Prepares file writing at start-up and sends failed settings flushes to a message box shown at
 * most once per run.
 */
#include "game/data/SaveGuard.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MessageBox.h"
#include "game/resources/TextMgr.h"

#include <csignal>

void SaveGuard::prepare()
{
    // Once ignored, the signal gives way to a plain write error.
    std::signal(SIGXFSZ, SIG_IGN);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.removeStaleTemporaries(files.getWritablePath());
    engine::KeyValueStore::getInstance().setFlushFailedHandler(&SaveGuard::reportWriteFailure);
}

void SaveGuard::reportWriteFailure(const std::string& reason)
{
    static bool reported = false;
    if (reported)
        return;
    // Set before the box opens, so a failure reported meanwhile opens no second one.
    reported = true;
    engine::showMessageBox(TextMgr::VALUE("TID_SAVE_FAILED") + "\n(" + reason + ")",
                           TextMgr::VALUE("TID_SAVE_FAILED_TITLE"));
}
