#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
// Taken during static initialisation, so real monotonic readings count from about program start.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();
}

Clock& Clock::getInstance()
{
    // Never deleted, so destructors of static objects can still read the time.
    static auto* instance = new Clock();
    return *instance;
}

double Clock::nowSeconds() const
{
    if (m_manual) {
        return m_wall;
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

int64_t Clock::nowMilliseconds() const
{
    if (m_manual) {
        return std::llround(m_wall * 1000.0);
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

double Clock::monotonicSeconds() const
{
    if (m_manual) {
        return m_monotonic;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
}

int64_t Clock::monotonicMilliseconds() const
{
    if (m_manual) {
        return std::llround(m_monotonic * 1000.0);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_processStart)
        .count();
}

void Clock::setManual(double wallSeconds)
{
    m_manual = true;
    m_wall = wallSeconds;
}

void Clock::advance(double seconds)
{
    if (!m_manual) {
        return;
    }
    m_wall += seconds;
    m_monotonic += seconds;
}

void Clock::setWallSeconds(double wallSeconds)
{
    m_wall = wallSeconds;
}

void Clock::setReal()
{
    // Both stored values stay, so a later setManual resumes the monotonic time where it stood.
    m_manual = false;
}

} // namespace engine
