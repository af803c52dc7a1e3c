#include "engine/net/HttpClient.h"

#include "engine/platform/MainThreadQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

struct HttpClient::Job {
    uint64_t id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::vector<uint8_t> body;
    bool overLimit = false;

    ~Job()
    {
        if (easy)
            curl_easy_cleanup(easy);
    }
};

HttpClient& HttpClient::getInstance()
{
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient()
{
    // The worker posts into the queue until it is joined here, so the queue must be built
    // first (and therefore destroyed after this client).
    MainThreadQueue::getInstance();
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient()
{
    shutdown();
    curl_global_cleanup();
}

uint64_t HttpClient::request(const HttpRequest& request, Callback callback, const void* owner)
{
    const uint64_t id = m_nextId++;
    m_pending.emplace(id, Pending{owner, std::move(callback)});
    auto* job = new Job;
    job->id = id;
    job->request = request;
    if (!m_worker.joinable())
        startWorker();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_incoming.push_back(job);
    }
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    return id;
}

void HttpClient::cancel(uint64_t id)
{
    if (m_pending.erase(id) == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled.push_back(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void HttpClient::cancel(const void* owner)
{
    std::vector<uint64_t> ids;
    for (const auto& [id, pending] : m_pending) {
        if (pending.owner == owner)
            ids.push_back(id);
    }
    for (uint64_t id : ids)
        cancel(id);
}

void HttpClient::shutdown()
{
    m_pending.clear();
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    m_worker.join();
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    m_multi = nullptr;
    for (Job* job : m_incoming)
        delete job;
    m_incoming.clear();
    m_cancelled.clear();
    m_stopping = false;
}

void HttpClient::startWorker()
{
    m_multi = curl_multi_init();
    m_worker = std::thread([this] { workerLoop(); });
}

void HttpClient::deliver(uint64_t id, const HttpResponse& response)
{
    auto it = m_pending.find(id);
    if (it == m_pending.end())
        return; // cancelled or shut down meanwhile
    Callback callback = std::move(it->second.callback);
    m_pending.erase(it);
    callback(response);
}

size_t HttpClient::writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* job = static_cast<Job*>(user);
    const size_t n = size * count;
    if (job->body.size() + n > job->request.sizeLimit) {
        job->overLimit = true;
        return 0; // aborts the transfer
    }
    job->body.insert(job->body.end(), data, data + n);
    return n;
}

HttpClient::Job* HttpClient::startTransfer(void* multi, Job* job)
{
    CURL* easy = curl_easy_init();
    if (!easy)
        return nullptr;
    job->easy = easy;
    const HttpRequest& request = job->request;
    const long timeoutMs = std::max(1L, std::lround(request.timeoutSeconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Links may come from outside: only web transfers, also after redirects.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.sizeLimit));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, job);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, job);
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), easy) != CURLM_OK)
        return nullptr;
    return job;
}

HttpResponse HttpClient::finishTransfer(Job* job, int curlResult)
{
    HttpResponse response;
    response.url = job->request.url;
    response.tag = job->request.tag;
    long status = 0;
    if (job->easy)
        curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
    response.statusCode = static_cast<int>(status);
    const auto result = static_cast<CURLcode>(curlResult);
    if (job->overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        response.errorText = "response larger than " + std::to_string(job->request.sizeLimit) + " bytes";
    } else if (result != CURLE_OK) {
        response.errorText = job->errorBuffer[0] ? job->errorBuffer : curl_easy_strerror(result);
    } else if (status < 200 || status > 299) {
        response.errorText = "HTTP status " + std::to_string(status);
        response.body = std::move(job->body);
    } else {
        response.succeeded = true;
        response.body = std::move(job->body);
    }
    return response;
}

void HttpClient::workerLoop()
{
    auto* multi = static_cast<CURLM*>(m_multi);
    std::map<uint64_t, Job*> active;
    auto post = [this](uint64_t id, HttpResponse response) {
        MainThreadQueue::getInstance().post([this, id, response = std::move(response)] { deliver(id, response); });
    };
    auto drop = [&](Job* job) {
        curl_multi_remove_handle(multi, job->easy);
        active.erase(job->id);
        delete job;
    };

    for (;;) {
        std::deque<Job*> incoming;
        std::vector<uint64_t> cancelled;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                break;
            incoming.swap(m_incoming);
            cancelled.swap(m_cancelled);
        }
        for (Job* job : incoming) {
            if (startTransfer(multi, job)) {
                active.emplace(job->id, job);
            } else {
                HttpResponse response = finishTransfer(job, CURLE_FAILED_INIT);
                post(job->id, std::move(response));
                delete job;
            }
        }
        for (uint64_t id : cancelled) {
            auto it = active.find(id);
            if (it != active.end())
                drop(it->second);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            Job* job = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &job);
            const int result = message->data.result;
            post(job->id, finishTransfer(job, result));
            drop(job);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [id, job] : active) {
        curl_multi_remove_handle(multi, job->easy);
        delete job;
    }
}

} // namespace engine
