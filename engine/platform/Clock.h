#pragma once

#include <cstdint>

namespace engine {

// The only source of time for engine and game. Real by default; tests and runners may set a
// manual clock and advance it.
class Clock {
public:
    static Clock& getInstance();

    // Wall clock, seconds and milliseconds since the epoch.
    double nowSeconds() const;
    int64_t nowMilliseconds() const;
    // Monotonic seconds since the process started (intervals that a wall-clock change must not
    // disturb).
    double monotonicSeconds() const;

    // Manual mode: the wall clock reads the set time, the monotonic clock the advanced time.
    void setManual(double wallSeconds);
    void advance(double seconds); // moves both clocks in manual mode
    void setWallSeconds(double wallSeconds); // wall clock only (it may go back)
    void setReal();
    bool isManual() const { return m_manual; }

private:
    bool m_manual = false;
    double m_wall = 0;
    double m_monotonic = 0;
};

} // namespace engine
