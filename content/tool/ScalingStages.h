#pragma once

#include <string>

// Stages made for the scaling benchmark, not shipped in the pack: pictures of 50, 200, 800 and
// 3200 blocks, "99_01_01" to "99_01_04", each 600 points wide (wide enough to be scaled down),
// in six patches of colour (three of them primary, so they pulse). Written below dir as the
// pack lays stages out: csv/, res/texture/ and layout/stage/.
bool buildScalingStages(const std::string& dir, std::string& error);
