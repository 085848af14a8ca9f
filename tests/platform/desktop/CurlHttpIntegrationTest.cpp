/*
 * Runs CurlHttp against a real HTTP server in the same process. The fixture registers routes that
 * echo, redirect, stall or send too much; their handlers run on server threads, while the client's
 * callbacks arrive through the main RunLoop, so a test has to pump that loop until its completion
 * comes. A gate and a counter of permits let a test decide when stalled answers go out, and
 * TearDown opens both before it stops the server. The certificate test sets up a TLS server of its
 * own.
 */
#include "platform/desktop/CurlHttp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <mutex>
#include <condition_variable>
#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <thread>

#include "core/Clock.h"
#include "core/RunLoop.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// GoogleTest builds a new fixture for each test, so the server, the counters and the client start
// fresh. Route handlers capture this and run on other threads, which is why the counters are
// touched only under heldMutex.
class CurlHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::resetMain(std::make_shared<VirtualClock>());
        auto& s = server.server();
        s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            // Sends a request header back as a response header, so one request shows that headers
            // travel both ways.
            res.set_header("X-Echo", req.get_header_value("X-Custom"));
            res.set_content("hello world", "text/plain");
        });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.get_header_value("Content-Type") + " " + req.body, "text/plain");
        });
        s.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.get_header_value("Content-Type") + " " + req.body, "text/plain");
        });
        s.Get("/tagged", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("ETag", "\"v1\"");
            // The quotes are part of an entity tag, so the comparison includes them. The ETag
            // header is set before this test and goes out with the 304 as well.
            if (req.get_header_value("If-None-Match") == "\"v1\"") {
                res.status = 304;
                return;
            }
            res.set_content("document", "application/json");
        });
        // The absolute address is built when the request arrives, because it depends on the
        // running server.
        s.Get("/moved", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(server.url("/hello")); });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300000, 'x'), "application/octet-stream");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Blocks the server's thread until a test or TearDown opens the gate, so the client
            // sees a connection that stays silent.
            gate.wait();
            res.set_content("late", "text/plain");
        });
        s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // 2 << 20 is 2097152 bytes, four times the 524288-byte cap that a plain request runs
            // into.
            res.set_content(std::string(size_t(2) << 20, 'x'), "application/json");
        });
        s.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(heldMutex);
            // The wait gives up the lock, so other handlers can enter and raise held; heldPeak
            // thus records how many requests sat here together. A permit released before any
            // handler arrives is not lost, since the predicate checks the count first.
            heldPeak = std::max(heldPeak, ++held);
            ++heldArrived;
            released.wait(lock, [this] { return permits > 0; });
            --permits;
            --held;
            res.set_content("done", "text/plain");
        });
        s.Get("/cache", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Cache-Control"), "text/plain");
        });
        // Started last, so no request can arrive before its route exists.
        ASSERT_TRUE(server.start());
    }

    void TearDown() override {
        // Handlers still blocked in "/slow" or "/held" have to be let go first, or their threads
        // would never finish and the server could not stop cleanly. The client goes next, while
        // the server and the main loop it delivers to are still there.
        gate.open();
        release(1 << 20);
        http.reset();
        server.stop();
        RunLoop::resetMain();
    }

    // Turns the asynchronous call into a blocking one by pumping the main loop until the
    // completion has stored its result. A request that never completes fails the expectation and
    // yields a default Result, so callers can read the fields either way.
    Http::Result fetch(Http::Request request) {
        std::optional<Http::Result> result;
        EXPECT_NE(http->start(std::move(request), {nullptr, nullptr, [&](Http::Result r) { result = std::move(r); }}), 0u);
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }, 10));
        return result.value_or(Http::Result{});
    }

    Http::Request get(const std::string& path) {
        Http::Request request;
        request.url = server.url(path);
        return request;
    }

    test::LoopbackHttpServer server;
    test::Gate gate;
    // "/held" answers one request for each permit released.
    void release(int count) {
        std::lock_guard lock(heldMutex);
        permits += count;
        // Wakes every waiter because count may exceed one; each rechecks the predicate and takes
        // one permit, and those left without go back to waiting.
        released.notify_all();
    }
    struct HeldCounts {
        int now, peak, arrived;
    };
    // Copies the three numbers under one lock, so they belong to the same moment.
    HeldCounts heldCounts() {
        std::lock_guard lock(heldMutex);
        return {held, heldPeak, heldArrived};
    }
    std::mutex heldMutex;
    std::condition_variable released;
    int permits = 0, held = 0, heldPeak = 0, heldArrived = 0;
    // Held by pointer so that TearDown can destroy the client before it stops the server.
    std::unique_ptr<Http> http = std::make_unique<CurlHttp>();
};

TEST_F(CurlHttpTest, GetDeliversStatusHeadersAndBodyOnTheMainThread) {
    auto mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    std::optional<Http::Result> result;
    Http::Request request = get("/hello");
    request.headers.emplace_back("X-Custom", "abc");
    http->start(request, {[&](const Http::Response& head) {
                              EXPECT_EQ(std::this_thread::get_id(), mainThread);
                              EXPECT_EQ(head.status, 200);
                              order.push_back("response");
                          },
                          nullptr,
                          [&](Http::Result r) {
                              EXPECT_EQ(std::this_thread::get_id(), mainThread);
                              order.push_back("complete");
                              result = std::move(r);
                          }});
    // The request counts as soon as start returns, before the loop has turned once.
    EXPECT_EQ(http->requestsInFlight(), 1u);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }, 10));
    EXPECT_EQ(http->requestsInFlight(), 0u);  // counted until its completion was delivered
    EXPECT_TRUE(result->ok());
    EXPECT_EQ(result->response.status, 200);
    EXPECT_EQ(text(result->response.body), "hello world");
    // The server sent "X-Echo"; the lookup ignores case.
    EXPECT_EQ(result->response.header("x-echo"), "abc");
    EXPECT_EQ(result->response.header("Content-Type"), "text/plain");
    EXPECT_EQ(order, (std::vector<std::string>{"response", "complete"}));
}

TEST_F(CurlHttpTest, PostAndPutSendTheirBodies) {
    for (const char* method : {"POST", "PUT"}) {
        Http::Request request = get("/echo");
        request.method = method;
        request.headers.emplace_back("Content-Type", "application/json");
        std::string body = "{\"a\":1}";
        request.body.assign(body.begin(), body.end());
        Http::Result result = fetch(request);
        EXPECT_EQ(result.response.status, 200) << method;
        EXPECT_EQ(text(result.response.body), std::string(method) + " application/json {\"a\":1}");
    }
}

TEST_F(CurlHttpTest, ConditionalGetWithEntityTagGetsNotModified) {
    Http::Result first = fetch(get("/tagged"));
    ASSERT_EQ(first.response.status, 200);
    auto tag = first.response.header("Etag");
    ASSERT_EQ(tag, "\"v1\"");

    Http::Request again = get("/tagged");
    again.headers.emplace_back("If-None-Match", *tag);
    Http::Result second = fetch(again);
    // A 304 is a success without a body, so a caller has to have kept the document from the first
    // answer.
    EXPECT_TRUE(second.ok());
    EXPECT_EQ(second.response.status, 304);
    EXPECT_TRUE(second.response.body.empty());
}

TEST_F(CurlHttpTest, RedirectsAreFollowedUnlessAskedNotTo) {
    Http::Result followed = fetch(get("/moved"));
    EXPECT_EQ(followed.response.status, 200);
    EXPECT_EQ(text(followed.response.body), "hello world");
    // libcurl reports the headers of each hop, so those of the 302 must be dropped once the final
    // answer begins.
    EXPECT_FALSE(followed.response.header("Location"));

    Http::Request request = get("/moved");
    request.followRedirects = false;
    Http::Result kept = fetch(request);
    EXPECT_EQ(kept.response.status, 302);
    EXPECT_EQ(kept.response.header("Location"), server.url("/hello"));
}

TEST_F(CurlHttpTest, ServerErrorIsAStatusNotATransportError) {
    Http::Result result = fetch(get("/broken"));
    // ok() speaks of the transfer alone; callers have to look at the status to notice a 500.
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.response.status, 500);
    EXPECT_EQ(text(result.response.body), "oops");
}

TEST_F(CurlHttpTest, TransportFailuresCarryThePhonesNegativeCodes) {
    Http::Request refused;
    refused.url = "http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::unusedPort()) + "/";
    Http::Result result = fetch(refused);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, HttpErrorCode::CannotConnectToHost);
    // No response head ever arrived, so the status stays 0.
    EXPECT_EQ(result.response.status, 0);

    Http::Request unknownHost;
    // The .invalid top-level domain is reserved and never resolves.
    unknownHost.url = "http://nonexistent.invalid/";
    result = fetch(unknownHost);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, HttpErrorCode::CannotFindHost);
}

TEST_F(CurlHttpTest, TimeoutEndsTheTransfer) {
    Http::Request request = get("/slow");
    // The gate stays shut until TearDown, so only the client's own limit can end this transfer.
    request.timeoutSeconds = 0.2;
    Http::Result result = fetch(request);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, HttpErrorCode::TimedOut);
    EXPECT_EQ(result.error->value(), -1001);
}

TEST_F(CurlHttpTest, CancelledRequestGetsNoCallback) {
    int callbacks = 0;
    Http::RequestId id = http->start(get("/slow"), {[&](const Http::Response&) { ++callbacks; },
                                                   [&](const uint8_t*, size_t) { ++callbacks; },
                                                   [&](Http::Result) { ++callbacks; }});
    // Waits until the handler has the request, so that cancel meets a transfer under way and not
    // one still queued.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return gate.arrived() == 1; }, 10));
    EXPECT_EQ(http->requestsInFlight(), 1u);
    http->cancel(id);
    EXPECT_EQ(http->requestsInFlight(), 0u);
    // Lets the server answer the cancelled request, which gives a late callback its chance to show
    // up.
    gate.open();
    // A later request on the same loader completes; the cancelled one stays silent.
    Http::Result after = fetch(get("/hello"));
    EXPECT_EQ(after.response.status, 200);
    // Runs whatever is still queued before the callbacks are counted.
    RunLoop::main().runPending();
    EXPECT_EQ(callbacks, 0);
}

TEST_F(CurlHttpTest, ChunksStreamToOnDataAndTheBodyIsNotKept) {
    size_t streamed = 0;
    std::optional<Http::Result> result;
    http->start(get("/big"), {nullptr, [&](const uint8_t*, size_t size) { streamed += size; },
                              [&](Http::Result r) { result = std::move(r); }});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }, 10));
    EXPECT_EQ(streamed, 300000u);
    EXPECT_TRUE(result->response.body.empty());
}

TEST_F(CurlHttpTest, ReloadIgnoringCacheAsksForRevalidation) {
    Http::Request request = get("/cache");
    // Without the policy no Cache-Control header is sent, so the echo is empty.
    EXPECT_EQ(text(fetch(request).response.body), "");
    request.cachePolicy = Http::CachePolicy::ReloadIgnoringLocalCacheData;
    EXPECT_EQ(text(fetch(request).response.body), "no-cache");
}

TEST_F(CurlHttpTest, RequestsThatCannotBeMadeAreRefusedAtOnce) {
    // The last address carries a line break that would otherwise add a header line to the request.
    // Refusal is the id 0, and the completion is not called from within start.
    for (const char* url : {"", "ftp://127.0.0.1/", "file:///etc/passwd", "http://127.0.0.1/\r\nX: y"}) {
        Http::Request request;
        request.url = url;
        EXPECT_EQ(http->start(request, {nullptr, nullptr, [](Http::Result) { ADD_FAILURE(); }}), 0u) << url;
    }
}

TEST_F(CurlHttpTest, ManyRequestsRunTogether) {
    int done = 0;
    for (int i = 0; i < 20; ++i) {
        http->start(get("/hello"), {nullptr, nullptr, [&](Http::Result r) {
                                        EXPECT_EQ(r.response.status, 200);
                                        // Needs no lock: completions run on the main thread, which
                                        // also reads the count.
                                        ++done;
                                    }});
    }
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done == 20; }, 10));
}

// A document's answer stops at its cap: the transfer is aborted and logged, not read whole.
TEST_F(CurlHttpTest, AnAnswerOverItsCapIsAbortedAndLogged) {
    test::LogCapture log(LogLevel::Warning);
    Http::Result document = fetch(get("/huge"));
    ASSERT_TRUE(document.error.has_value());
    EXPECT_EQ(document.error->code, HttpErrorCode::BadServerResponse);
    EXPECT_TRUE(document.response.body.empty());
    EXPECT_TRUE(log.contains("/huge is over 524288 bytes; transfer aborted"));

    Http::Request larger = get("/huge");
    // 4 << 20 is 4194304 bytes, above the 2097152 sent, so the same answer now arrives whole.
    larger.maxBodyBytes = size_t(4) << 20;
    EXPECT_EQ(fetch(larger).response.body.size(), size_t(2) << 20);

    size_t streamed = 0;
    std::optional<Http::Result> result;
    Http::Request picture = get("/big");
    picture.maxBodyBytes = 100000;
    http->start(picture, {nullptr, [&](const uint8_t*, size_t size) { streamed += size; },
                          [&](Http::Result r) { result = std::move(r); }});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return result.has_value(); }, 10));
    EXPECT_TRUE(result->error.has_value());
    EXPECT_GT(streamed, 100000u);  // the chunk past the cap tells the caller why
    // libcurl hands over at most CURL_MAX_WRITE_SIZE bytes at a time. The chunk that crosses the
    // cap starts at 100000 or below, so the overshoot is at most one chunk.
    EXPECT_LE(streamed, 100000u + CURL_MAX_WRITE_SIZE);
}

// Many requests wait their turn: never more than a few transfers run at once, and all complete.
TEST_F(CurlHttpTest, RequestsRunAFewAtATimeFromAQueue) {
    constexpr int kRequests = 40;
    int done = 0;
    for (int i = 0; i < kRequests; ++i)
        http->start(get("/held"), {nullptr, nullptr, [&](Http::Result r) {
                                       EXPECT_EQ(r.response.status, 200);
                                       ++done;
                                   }});
    // Requests waiting in the queue count as in flight too.
    EXPECT_EQ(http->requestsInFlight(), size_t(kRequests));
    // One answer at a time: each frees a place for the next waiting request.
    for (int answered = 0; answered < kRequests; ++answered) {
        // A handler must be holding a request before the permit is given, and the next round waits
        // for that completion, so answers go out strictly one by one.
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return heldCounts().now > 0; }, 10)) << answered;
        release(1);
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return done == answered + 1; }, 10)) << answered;
    }
    EXPECT_EQ(heldCounts().arrived, kRequests);
    EXPECT_LE(heldCounts().peak, int(CurlHttp::kMostTransfersAtOnce));
    EXPECT_GE(heldCounts().peak, 2);  // they do run side by side
}

// Writes a fresh self-signed certificate for 127.0.0.1 and its key as PEM files.
bool writeSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    // Creation may fail and give null; ok then skips the signing and the files, and the two free
    // calls at the end accept null.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from an hour ago until an hour from now, so the dates are no reason for a refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name and the certificate is signed with its own key, so
        // no authority stands behind it. X509_sign returns the signature's size, or 0 on failure.
        X509_set_issuer_name(cert, name);
        ok = X509_sign(cert, key, EVP_sha256()) > 0;
    }
    FILE* certFile = ok ? std::fopen(certPath.c_str(), "w") : nullptr;
    FILE* keyFile = ok ? std::fopen(keyPath.c_str(), "w") : nullptr;
    ok = ok && certFile && keyFile && PEM_write_X509(certFile, cert) &&
         PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (certFile) std::fclose(certFile);
    if (keyFile) std::fclose(keyFile);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

TEST_F(CurlHttpTest, HttpsRefusesACertificateNobodyVouchesFor) {
    test::TempDir dir;
    std::string certPath = (dir / "cert.pem").string(), keyPath = (dir / "key.pem").string();
    ASSERT_TRUE(writeSelfSignedCertificate(certPath, keyPath));
    httplib::SSLServer tls(certPath.c_str(), keyPath.c_str());
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/secret", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    // The system picks a free port, which is known before the listening thread starts.
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::yield();

    Http::Request request;
    request.url = "https://127.0.0.1:" + std::to_string(port) + "/secret";
    Http::Result result = fetch(request);
    // The server is stopped and its thread joined before the assertions: a failing ASSERT returns
    // at once, and destroying a thread that is still joinable ends the whole program.
    tls.stop();
    thread.join();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, HttpErrorCode::ServerCertificateUntrusted);
    EXPECT_TRUE(result.response.body.empty());
}

}  // namespace
}  // namespace qm
