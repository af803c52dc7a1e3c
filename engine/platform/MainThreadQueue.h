#pragma once

#include <functional>
#include <mutex>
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

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;
};

} // namespace engine
