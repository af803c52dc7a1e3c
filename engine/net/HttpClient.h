#pragma once

#include "engine/net/HttpRequest.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Performs HTTP requests on one worker thread and hands each response to the main thread
// through MainThreadQueue, in completion order. request, cancel and the callbacks belong to
// the main thread.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse& response)>;

    static HttpClient& getInstance();
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the transfer at once; the callback runs on the main thread when MainThreadQueue
    // next runs after completion. owner groups requests for cancel(owner). Returns an id.
    uint64_t request(const HttpRequest& request, Callback callback, const void* owner = nullptr);
    // No callback of a cancelled request runs afterwards; its transfer is aborted.
    void cancel(uint64_t id);
    void cancel(const void* owner);
    // Requests whose callback has not run yet (cancelled ones excluded).
    std::size_t pendingCount() const { return m_pending.size(); }
    // Aborts every transfer and joins the worker; no pending callback runs. A later request
    // starts a new worker.
    void shutdown();

private:
    struct Job;
    struct Pending {
        const void* owner;
        Callback callback;
    };

    void startWorker();
    void workerLoop();
    void deliver(uint64_t id, const HttpResponse& response);
    static std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* job);
    static Job* startTransfer(void* multi, Job* job);
    static HttpResponse finishTransfer(Job* job, int curlResult);

    // Main thread only.
    std::map<uint64_t, Pending> m_pending;
    uint64_t m_nextId = 1;

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::deque<Job*> m_incoming;
    std::vector<uint64_t> m_cancelled;
    bool m_stopping = false;

    void* m_multi = nullptr; // CURLM*, alive while the worker runs
    std::thread m_worker;
};

} // namespace engine
