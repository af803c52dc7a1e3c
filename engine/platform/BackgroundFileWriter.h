#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Atomic writes made on a worker thread, so that the game's thread never waits for the disk.
// Writes run one at a time, in the order they were given; a write that has not started yet is
// replaced by a newer one of the same file, so a file always ends with its newest content.
// FileSystem's reads of a file wait for its pending write first.
class BackgroundFileWriter {
public:
    // Told on the main thread: in the frame after the write, or by wait(), whichever is first.
    using Done = std::function<void(bool written, const std::string& error)>;

    static BackgroundFileWriter& getInstance();

    // Writes bytes to each target in turn, each atomically (FileSystem::writeFileAtomically);
    // written is false, with the first reason, when any of them could not be written. A pending
    // write with the same first target is replaced, its outcome told to the newer one's done.
    void write(std::vector<std::string> targets, std::string bytes, Done done);
    // The same, with the bytes made by make on the worker first (a picture encoded there); no
    // bytes from it is a write that failed, for the reason it gives.
    using Make = std::function<std::string(std::string& error)>;
    void write(std::vector<std::string> targets, Make make, Done done);
    // Blocks until every write given so far has finished; on the main thread it then tells
    // their outcomes.
    void wait();
    // Blocks until no write of fullPath (as any of its targets) is pending or running.
    void waitFor(const std::string& fullPath);

private:
    struct Job {
        std::vector<std::string> targets;
        std::string bytes;
        Make make;
        Done done;
    };
    struct Outcome {
        Done done;
        bool written;
        std::string error;
    };

    BackgroundFileWriter();
    void queue(Job job);
    void drain();
    bool isWriting(const std::string& fullPath) const;
    void tellOutcomes();
    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_queue;
    std::vector<std::string> m_running; // the targets of the write in progress
    bool m_draining = false;
    std::atomic<bool> m_busy{false}; // anything queued or running, read without the lock
    std::vector<Outcome> m_outcomes;
};

} // namespace engine
