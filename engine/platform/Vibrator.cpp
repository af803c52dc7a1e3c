/*
 * Records vibration requests in one list that grows until it is cleared.
 */
#include "engine/platform/Vibrator.h"

#include "engine/platform/Log.h"

namespace engine {

namespace {
std::vector<float>& requests()
{
    // Created on first use and never deleted, so references to it stay valid.
    static auto* recorded = new std::vector<float>();
    return *recorded;
}
} // namespace

void vibrate(float seconds)
{
    requests().push_back(seconds);
    ENGINE_LOG_DEBUG("Vibrator", "vibrate %.3f s", static_cast<double>(seconds));
}

const std::vector<float>& vibrationRequests()
{
    return requests();
}

void clearVibrationRequests()
{
    requests().clear();
}

} // namespace engine
