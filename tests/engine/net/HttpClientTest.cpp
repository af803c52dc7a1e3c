/*
 * Drives the shared HttpClient against a loopback LocalHttpServer and checks what its callbacks
 * receive. A test usually registers routes, sends requests, then pumps the main-thread queue,
 * because that is where callbacks run. Callbacks capture test locals by reference, so each request
 * has to be delivered, cancelled or dropped before its test returns. The client and the queue are
 * singletons that outlive each test, so work left pending by one test would disturb the counts in
 * the next.
 */
#include "engine/net/HttpClient.h"
#include "engine/platform/MainThreadQueue.h"
#include "tests/engine/net/support/LocalHttpServer.h"
#include "tests/engine/net/support/QueueWait.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using testing_support::LocalHttpServer;
using testing_support::runQueueUntil;
using testing_support::waitForQueuedWork;

namespace {

// Only fills in a request; nothing is sent here. The method stays at HttpRequest's default, so a
// POST test has to set it. The defaults are 5 seconds and 1 << 20 = 1048576 bytes.
HttpRequest get(const std::string& url, double timeout = 5, std::size_t limit = 1 << 20)
{
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeout;
    request.sizeLimit = limit;
    return request;
}

std::string text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(HttpClient, BodyArrivesOnTheMainThreadOnlyWhenTheQueueRuns)
{
    LocalHttpServer server;
    server.setRoute("/hello", {200, "hello body", false});
    std::optional<HttpResponse> got;
    std::thread::id callbackThread;
    HttpRequest request = get(server.url("/hello"));
    request.tag = "greeting";
    HttpClient::getInstance().request(request, [&](const HttpResponse& response) {
        got = response;
        callbackThread = std::this_thread::get_id();
    });

    // This wait does not run the queue, so the two checks after it see the state between
    // completion and delivery: the callback has not run, and the request still counts as pending.
    ASSERT_TRUE(waitForQueuedWork());
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(HttpClient::getInstance().pendingCount(), 1u);
    engine::MainThreadQueue::getInstance().runPending();

    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(got->succeeded);
    EXPECT_EQ(got->statusCode, 200);
    EXPECT_EQ(text(got->body), "hello body");
    EXPECT_EQ(got->tag, "greeting");
    EXPECT_EQ(got->url, server.url("/hello"));
    EXPECT_TRUE(got->errorText.empty());
    EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0u);
}

TEST(HttpClient, NotFoundIsAFailureWithItsStatus)
{
    LocalHttpServer server;
    std::optional<HttpResponse> got;
    // No route is registered, so the server falls back to its 404 answer.
    HttpClient::getInstance().request(get(server.url("/missing")),
                                      [&](const HttpResponse& response) { got = response; });
    // ASSERT, not EXPECT: the checks below dereference got, which is still empty if the wait runs
    // out.
    ASSERT_TRUE(runQueueUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->succeeded);
    EXPECT_EQ(got->statusCode, 404);
    EXPECT_NE(got->errorText.find("404"), std::string::npos);
}

TEST(HttpClient, StalledServerTimesOut)
{
    LocalHttpServer server;
    server.setRoute("/stall", {200, "", true});
    std::optional<HttpResponse> got;
    // The request may take 1 second and the wait below 10, so the client's own timeout ends the
    // transfer long before the test gives up.
    HttpClient::getInstance().request(get(server.url("/stall"), 1),
                                      [&](const HttpResponse& response) { got = response; });
    ASSERT_TRUE(runQueueUntil([&] { return got.has_value(); }, 10));
    EXPECT_FALSE(got->succeeded);
    // The server never sent a status line, so there is no code to report.
    EXPECT_EQ(got->statusCode, 0);
    EXPECT_FALSE(got->errorText.empty());
    // Exactly one shows that the request did reach the server and that the timeout did not cause a
    // retry.
    EXPECT_EQ(server.requestCount("/stall"), 1);
}

TEST(HttpClient, SizeLimitIsInclusive)
{
    struct Case {
        std::size_t limit;
        bool accepted;
    };
    const std::string body(1000, 'b');
    // The body has 1000 bytes: a limit of 1000 just admits it, 999 is one byte short, and 10 is
    // passed early in the transfer.
    for (const Case& c : {Case{1000, true}, Case{999, false}, Case{10, false}}) {
        SCOPED_TRACE(c.limit);
        LocalHttpServer server;
        server.setRoute("/big", {200, body, false});
        std::optional<HttpResponse> got;
        HttpClient::getInstance().request(get(server.url("/big"), 5, c.limit),
                                          [&](const HttpResponse& response) { got = response; });
        ASSERT_TRUE(runQueueUntil([&] { return got.has_value(); }));
        EXPECT_EQ(got->succeeded, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(got->body.size(), body.size());
        } else {
            // A body over the limit is dropped whole, not cut to the limit.
            EXPECT_TRUE(got->body.empty());
            EXPECT_NE(got->errorText.find("larger than"), std::string::npos);
        }
    }
}

TEST(HttpClient, ResponsesArriveInCompletionOrder)
{
    LocalHttpServer server;
    // The stalled route never answers, so "slow" completes only through its 1 second timeout. The
    // server parks that connection and goes on to serve "fast" meanwhile.
    server.setRoute("/slow", {200, "", true});
    server.setRoute("/fast", {200, "fast", false});
    std::vector<std::string> order;
    auto record = [&](const HttpResponse& response) { order.push_back(response.tag); };
    HttpRequest slow = get(server.url("/slow"), 1);
    slow.tag = "slow";
    HttpRequest fast = get(server.url("/fast"));
    fast.tag = "fast";
    // Sent first on purpose: if delivery followed request order, "slow" would head the list.
    HttpClient::getInstance().request(slow, record);
    HttpClient::getInstance().request(fast, record);
    ASSERT_TRUE(runQueueUntil([&] { return order.size() == 2; }, 10));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST(HttpClient, PostSendsItsBody)
{
    LocalHttpServer server;
    server.setRoute("/submit", {200, "ok", false});
    HttpRequest request = get(server.url("/submit"));
    request.method = HttpMethod::Post;
    request.body = "a=1&b=2";
    // A plain bool is enough, since the callback runs on this thread, inside runQueueUntil().
    bool done = false;
    HttpClient::getInstance().request(request, [&](const HttpResponse& response) {
        done = true;
        EXPECT_TRUE(response.succeeded);
    });
    ASSERT_TRUE(runQueueUntil([&] { return done; }));
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, "a=1&b=2");
}

TEST(HttpClient, OnlyWebUrlsAreFetched)
{
    // No server is needed, as these schemes have to be refused. The refusal still comes through
    // the callback, so a caller handles it like any other failure.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        std::optional<HttpResponse> got;
        HttpClient::getInstance().request(get(url), [&](const HttpResponse& response) { got = response; });
        ASSERT_TRUE(runQueueUntil([&] { return got.has_value(); }));
        EXPECT_FALSE(got->succeeded);
        EXPECT_TRUE(got->body.empty());
    }
}

TEST(HttpClient, CancelledCallbacksNeverRun)
{
    LocalHttpServer server;
    server.setRoute("/a", {200, "a", false});
    server.setRoute("/stall", {200, "", true});
    // Only the addresses matter: they are the owner keys given to request() and cancel(). The
    // values are never read.
    int ownerA = 0, ownerB = 0;
    std::vector<std::string> delivered;
    auto record = [&](const HttpResponse& response) { delivered.push_back(response.tag); };
    HttpRequest done = get(server.url("/a"));
    done.tag = "finished-then-cancelled";
    HttpRequest kept = get(server.url("/a"));
    kept.tag = "kept";
    // The 30 second timeout is longer than the default 5 second wait below, so this request cannot
    // end by itself during the test.
    HttpRequest stalled = get(server.url("/stall"), 30);
    stalled.tag = "in-flight-cancelled";

    auto& client = HttpClient::getInstance();
    client.request(done, record, &ownerA);
    // The finished response waits in the queue when it is cancelled.
    ASSERT_TRUE(waitForQueuedWork());
    client.request(stalled, record, &ownerA);
    const uint64_t keptId = client.request(kept, record, &ownerB);
    EXPECT_NE(keptId, 0u);
    // One call has to cover two states under the same owner: a finished response already sitting
    // in the queue and a transfer still in progress.
    client.cancel(&ownerA);
    // The count drops at once from three to one, before the queue runs. A finished but undelivered
    // response still counts until then.
    EXPECT_EQ(client.pendingCount(), 1u);

    // The cancelled response was queued before "kept", so it would show up ahead of it in the list
    // if its callback could still run.
    ASSERT_TRUE(runQueueUntil([&] { return !delivered.empty(); }));
    EXPECT_EQ(delivered, std::vector<std::string>{"kept"});
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(HttpClient, ShutdownDropsPendingWorkAndALaterRequestWorks)
{
    LocalHttpServer server;
    server.setRoute("/stall", {200, "", true});
    server.setRoute("/ok", {200, "ok", false});
    auto& client = HttpClient::getInstance();
    bool stalledCalled = false;
    client.request(get(server.url("/stall"), 30), [&](const HttpResponse&) { stalledCalled = true; });
    client.shutdown();
    EXPECT_EQ(client.pendingCount(), 0u);
    // Runs whatever might still be posted, to show that shutdown() left no callback behind for the
    // stalled request.
    engine::MainThreadQueue::getInstance().runPending();
    EXPECT_FALSE(stalledCalled);

    std::optional<HttpResponse> got;
    // Nothing is called to restart the client: a request after shutdown() has to bring it back
    // into service itself.
    client.request(get(server.url("/ok")), [&](const HttpResponse& response) { got = response; });
    ASSERT_TRUE(runQueueUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->succeeded);
    EXPECT_FALSE(stalledCalled);
}
