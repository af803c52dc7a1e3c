#pragma once

#include <string>

// What keeps the player's files safe beyond the atomic write itself: the start-up care of the
// writable path, and telling the player when a save cannot be written, was damaged or cannot be
// read.
class SaveGuard {
public:
    // At start-up, before anything is saved: a file-size limit makes a write fail (handled like a
    // full disk) instead of ending the process; the temporaries of writes that a killed process
    // left behind are removed; a settings flush that fails is reported like a failed save.
    static void prepare();

    // A message box with the reason, the first time in a run; play goes on and the next change
    // tries to save again.
    static void reportWriteFailure(const std::string& reason);

    // A damaged save of kind ("PROGRESS" or "INVENTORY") replaced by its last good copy, or
    // started anew for want of one; keptAs is where the damaged file went ("" when it could not
    // be moved). A message box each time.
    static void reportRestored(const std::string& kind, const std::string& keptAs);
    static void reportStartedAnew(const std::string& kind, const std::string& keptAs);
    // A save that is there but cannot be read: a message box with the reason, the first time in
    // a run.
    static void reportUnreadable(const std::string& reason);
};
