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
    // The same in whole milliseconds, for interval tests done in integers (manual readings
    // round to the nearest millisecond so that sums of float ticks do not lose one).
    int64_t monotonicMilliseconds() const;

    // Manual mode: the wall clock reads the set time, the monotonic clock the advanced time
    // (it starts at 0 and is kept when setManual is called again).
    void setManual(double wallSeconds);
    void advance(double seconds);            // moves both clocks in manual mode
    void setWallSeconds(double wallSeconds); // manual wall clock only (it may go back)
    void setReal();
    bool isManual() const { return m_manual; }

private:
    bool m_manual = false;
    double m_wall = 0;
    double m_monotonic = 0;
};

} // namespace engine
