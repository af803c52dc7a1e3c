#include "engine/platform/BackgroundFileWriter.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/MainThreadQueue.h"

#include <algorithm>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace engine {

BackgroundFileWriter& BackgroundFileWriter::getInstance()
{
    static auto* instance = new BackgroundFileWriter();
    return *instance;
}

BackgroundFileWriter::BackgroundFileWriter()
{
    // A process forked meanwhile (a test's restart) would lose the write in flight and inherit
    // a held lock: forks wait until everything is written.
    pthread_atfork(&beforeFork, &afterForkInParent, &afterForkInChild);
}

void BackgroundFileWriter::beforeFork()
{
    BackgroundFileWriter& writer = getInstance();
    std::unique_lock<std::mutex> lock(writer.m_mutex);
    writer.m_changed.wait(lock, [&writer] { return !writer.m_draining; });
    lock.release(); // held across the fork, released on both sides
}

void BackgroundFileWriter::afterForkInParent()
{
    getInstance().m_mutex.unlock();
}

void BackgroundFileWriter::afterForkInChild()
{
    BackgroundFileWriter& writer = getInstance();
    // The parent tells its own outcomes.
    writer.m_outcomes.clear();
    writer.m_mutex.unlock();
}

void BackgroundFileWriter::write(std::vector<std::string> targets, std::string bytes, Done done)
{
    queue(Job{std::move(targets), std::move(bytes), nullptr, std::move(done)});
}

void BackgroundFileWriter::write(std::vector<std::string> targets, Make make, Done done)
{
    queue(Job{std::move(targets), std::string(), std::move(make), std::move(done)});
}

void BackgroundFileWriter::queue(Job job)
{
    if (job.targets.empty()) {
        return;
    }
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto same = std::find_if(m_queue.begin(), m_queue.end(), [&job](const Job& queued) {
            return queued.targets.front() == job.targets.front();
        });
        if (same != m_queue.end()) {
            *same = std::move(job);
        } else {
            m_queue.push_back(std::move(job));
        }
        m_busy = true;
        start = !m_draining;
        m_draining = true;
    }
    if (!start) {
        return;
    }
    try {
        std::thread([this] { drain(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: written here instead.
        drain();
    }
}

void BackgroundFileWriter::drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_queue.empty()) {
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_running = job.targets;
        lock.unlock();
        std::string error;
        if (job.make) {
            job.bytes = job.make(error);
        }
        bool written = !job.make || !job.bytes.empty();
        for (const std::string& target : job.targets) {
            if (job.make && job.bytes.empty()) {
                break;
            }
            std::string reason;
            if (!FileSystem::getInstance().writeFileAtomically(target, job.bytes.data(), job.bytes.size(), &reason) &&
                written) {
                written = false;
                error = reason;
            }
        }
        lock.lock();
        m_running.clear();
        m_outcomes.push_back(Outcome{std::move(job.done), written, error});
        MainThreadQueue::getInstance().post([] { getInstance().tellOutcomes(); });
        m_changed.notify_all();
    }
    m_draining = false;
    m_busy = false;
    m_changed.notify_all();
}

void BackgroundFileWriter::wait()
{
    if (m_busy) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_draining; });
    }
    if (MainThreadQueue::getInstance().isMainThread()) {
        tellOutcomes();
    }
}

bool BackgroundFileWriter::isWriting(const std::string& fullPath) const
{
    const auto names = [&fullPath](const std::vector<std::string>& targets) {
        return std::find(targets.begin(), targets.end(), fullPath) != targets.end();
    };
    return names(m_running) ||
           std::any_of(m_queue.begin(), m_queue.end(), [&names](const Job& job) { return names(job.targets); });
}

void BackgroundFileWriter::waitFor(const std::string& fullPath)
{
    if (!m_busy) {
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this, &fullPath] { return !isWriting(fullPath); });
}

void BackgroundFileWriter::tellOutcomes()
{
    std::vector<Outcome> outcomes;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        outcomes.swap(m_outcomes);
    }
    for (Outcome& outcome : outcomes) {
        if (outcome.done) {
            outcome.done(outcome.written, outcome.error);
        }
    }
}

} // namespace engine
