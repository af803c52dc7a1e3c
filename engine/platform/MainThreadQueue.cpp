#include "engine/platform/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::getInstance()
{
    static auto* instance = new MainThreadQueue();
    return *instance;
}

void MainThreadQueue::post(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

void MainThreadQueue::runPending()
{
    // Taken out under the lock and run outside it: a task may post again (that task waits for
    // the next run) and a worker never waits for a task to finish.
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        tasks.swap(m_tasks);
    }
    for (auto& task : tasks) {
        if (task) {
            task();
        }
    }
}

std::size_t MainThreadQueue::pendingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.size();
}

void MainThreadQueue::bindToCurrentThread()
{
    m_mainThread.store(std::this_thread::get_id(), std::memory_order_release);
}

bool MainThreadQueue::isMainThread() const
{
    const std::thread::id main = m_mainThread.load(std::memory_order_acquire);
    return main == std::thread::id() || main == std::this_thread::get_id();
}

void MainThreadQueue::runOnMainThread(std::function<void()> task)
{
    if (isMainThread()) {
        if (task) {
            task();
        }
        return;
    }
    post(std::move(task));
}

} // namespace engine
