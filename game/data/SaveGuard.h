#pragma once

#include <string>

// What keeps the player's files safe beyond the atomic write itself: the start-up care of the
// writable path, and telling the player when a save cannot be written.
class SaveGuard {
public:
    // At start-up, before anything is saved: a file-size limit makes a write fail (handled like a
    // full disk) instead of ending the process; the temporaries of writes that a killed process
    // left behind are removed; a settings flush that fails is reported like a failed save.
    static void prepare();

    // A message box with the reason, the first time in a run; play goes on and the next change
    // tries to save again.
    static void reportWriteFailure(const std::string& reason);
};
