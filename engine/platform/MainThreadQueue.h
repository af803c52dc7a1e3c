#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Work handed from worker threads to the main thread; the director runs it once per frame,
// after the timers and before drawing, in the order it was posted.
class MainThreadQueue {
public:
    static MainThreadQueue& getInstance();

    void post(std::function<void()> task); // any thread
    void runPending();                     // main thread
    std::size_t pendingCount() const;

    // The main thread is the one that launches the application and runs the director's
    // frames; it is known from the first of these on.
    void bindToCurrentThread();
    // True on the main thread, and on any thread while none is known yet (nothing runs frames
    // then, so there is nothing to race with).
    bool isMainThread() const;
    // Runs task now on the main thread, else posts it.
    void runOnMainThread(std::function<void()> task);

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;
    std::atomic<std::thread::id> m_mainThread{};
};

} // namespace engine
