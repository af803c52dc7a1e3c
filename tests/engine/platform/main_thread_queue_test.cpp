/*
 * Checks the queue that carries tasks from any thread to the main one: posts pile up until
 * runPending runs them in order, while runOnMainThread runs a task on the spot when it can. The
 * queue is a singleton, so each test has to leave it empty, and the thread binding made in the
 * last test stays.
 */
#include "engine/platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using engine::MainThreadQueue;

TEST(MainThreadQueue, RunsInPostOrderAndDefersTasksPostedWhileRunning)
{
    MainThreadQueue& queue = MainThreadQueue::getInstance();
    std::vector<int> ran;
    queue.post([&] { ran.push_back(1); });
    queue.post([&] {
        ran.push_back(2);
        queue.post([&] { ran.push_back(4); });
    });
    queue.post([&] { ran.push_back(3); });
    // Three, not four: the nested post happens only when the second task runs.
    EXPECT_EQ(queue.pendingCount(), 3u);
    queue.runPending();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    // The task posted during the run waits for the next one, so a task that keeps posting itself
    // cannot hold up a frame.
    EXPECT_EQ(queue.pendingCount(), 1u);
    queue.runPending();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    queue.runPending();
    EXPECT_EQ(ran.size(), 4u);
}

TEST(MainThreadQueue, WorkersPostConcurrentlyAndEveryTaskRunsOnTheMainThread)
{
    MainThreadQueue& queue = MainThreadQueue::getInstance();
    constexpr int kWorkers = 4;
    constexpr int kTasks = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Written only inside the tasks, which run on this thread, so neither this nor allOnMain needs
    // a lock; the workers do nothing but post.
    std::vector<std::vector<int>> seen(kWorkers);
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kTasks; ++i) {
                queue.post([&, w, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    seen[w].push_back(i);
                });
            }
        });
    }
    // Runs while the workers are still posting, as the director's frames would.
    std::size_t total = 0;
    // Counts afresh on each pass and ends once all 4 * 500 = 2000 tasks have run, so no worker
    // still has anything to post at the joins below.
    while (total < std::size_t(kWorkers * kTasks)) {
        queue.runPending();
        total = 0;
        for (const auto& s : seen) {
            total += s.size();
        }
        if (total < std::size_t(kWorkers * kTasks)) {
            std::this_thread::yield();
        }
    }
    for (auto& worker : workers) {
        worker.join();
    }
    EXPECT_TRUE(allOnMain);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), std::size_t(kTasks));
        EXPECT_TRUE(std::is_sorted(s.begin(), s.end())); // each worker's tasks in its post order
    }
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(MainThreadQueue, RunOnMainThreadRunsAtOnceThereAndPostsFromElsewhere)
{
    MainThreadQueue& queue = MainThreadQueue::getInstance();
    std::vector<std::string> ran;
    // No main thread known yet: nothing runs frames, so any caller runs the task itself.
    std::thread([&] { queue.runOnMainThread([&] { ran.push_back("before"); }); }).join();
    EXPECT_EQ(ran, (std::vector<std::string>{"before"}));

    queue.bindToCurrentThread();
    EXPECT_TRUE(queue.isMainThread());
    queue.runOnMainThread([&] { ran.push_back("main"); });
    EXPECT_EQ(ran.size(), 2u);
    // The join makes it certain that the post is done before ran and the pending count are read;
    // the task itself still waits for runPending.
    std::thread([&] {
        EXPECT_FALSE(queue.isMainThread());
        queue.runOnMainThread([&] { ran.push_back("worker"); });
    }).join();
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(queue.pendingCount(), 1u);
    queue.runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "main", "worker"}));
}

} // namespace
