#pragma once

#include <vector>

namespace engine {

// Device vibration stand-in: each request is recorded and logged.
void vibrate(float seconds);
const std::vector<float>& vibrationRequests();
void clearVibrationRequests();

} // namespace engine
