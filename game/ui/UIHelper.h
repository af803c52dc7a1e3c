#pragma once

#include <ctime>

// Static helpers shared by every screen, and the process-wide counters they keep.
class UIHelper {
public:
    // Wins and fail screens since the process started.
    static int m_successNums;
    static int m_failNums;
    // Map entries since the process started (starts at 4).
    static int m_inSelectNums;
    // When the player left to follow the maker's account.
    static time_t m_inFollowTime;
};
