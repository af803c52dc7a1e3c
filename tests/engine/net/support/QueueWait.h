#pragma once

#include "engine/platform/MainThreadQueue.h"

#include <chrono>
#include <functional>
#include <thread>

namespace testing_support {

// Runs the main-thread queue until done() holds or the real-time limit passes. Only network
// tests wait in real time: the transfer happens on a worker thread and a socket.
inline bool runQueueUntil(const std::function<bool()>& done, double limitSeconds = 5)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    for (;;) {
        engine::MainThreadQueue::getInstance().runPending();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Waits, without running the queue, until something has been posted to it.
inline bool waitForQueuedWork(double limitSeconds = 5)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (engine::MainThreadQueue::getInstance().pendingCount() == 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testing_support
