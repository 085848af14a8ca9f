#include "platform/desktop/CurlHttp.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "core/Log.h"
#include "core/RunLoop.h"

namespace qm {

namespace {

// How long the game waits at exit for transfers to let go.
constexpr std::chrono::milliseconds kStopBound{20};

// libcurl, loaded by the transfers' worker at the first request rather than with
// the game: it brings sixteen libraries of its own (TLS, Kerberos, LDAP, SSH,
// HTTP/2...), some 4 ms of the game's start before its first line, and a run
// without servers never needs it. Local to itself; curl_global_init done.
struct CurlLibrary {
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_poll) multiPoll;
    decltype(&curl_multi_wakeup) multiWakeup;
    decltype(&curl_multi_info_read) multiInfoRead;

    // The library, or nullptr with why (said in the log once).
    static const CurlLibrary* load(std::string* error);
};

// Said once, when the worker finds it cannot make requests.
void sayNoRequests(const std::string& why) { QM_LOG_ERROR("Http: %s; no request can be made", why.c_str()); }

const CurlLibrary* CurlLibrary::load(std::string* error) {
    static std::string why;
    static const CurlLibrary* const loaded = []() -> const CurlLibrary* {
        auto unusable = [](std::string reason) -> const CurlLibrary* {
            why = std::move(reason);
            sayNoRequests(why);
            return nullptr;
        };
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            return unusable(std::string("cannot load libcurl: ") + (reason ? reason : "unknown reason"));
        }
        bool complete = true;
        auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            if (!function) complete = false;
        };
        static CurlLibrary library;
        find(library.easyInit, "curl_easy_init");
        find(library.easyCleanup, "curl_easy_cleanup");
        find(library.easySetopt, "curl_easy_setopt");
        find(library.easyGetinfo, "curl_easy_getinfo");
        find(library.easyStrerror, "curl_easy_strerror");
        find(library.slistAppend, "curl_slist_append");
        find(library.slistFreeAll, "curl_slist_free_all");
        find(library.multiInit, "curl_multi_init");
        find(library.multiCleanup, "curl_multi_cleanup");
        find(library.multiAddHandle, "curl_multi_add_handle");
        find(library.multiRemoveHandle, "curl_multi_remove_handle");
        find(library.multiPerform, "curl_multi_perform");
        find(library.multiPoll, "curl_multi_poll");
        find(library.multiWakeup, "curl_multi_wakeup");
        find(library.multiInfoRead, "curl_multi_info_read");
        auto globalInit = reinterpret_cast<decltype(&curl_global_init)>(dlsym(handle, "curl_global_init"));
        if (!complete || !globalInit)
            return unusable("the libcurl found lacks functions the game calls (it needs 7.68 or later)");
        if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return unusable("libcurl did not start");
        return &library;
    }();
    if (!loaded && error) *error = why;
    return loaded;
}

// The library once the worker has loaded it; only code that runs after that calls it.
const CurlLibrary& curl() { return *CurlLibrary::load(nullptr); }

// The caller's handlers of each running request. Kept on the main thread only:
// the worker never owns them, so whatever they hold is released on the main thread.
using Registry = std::unordered_map<Http::RequestId, std::shared_ptr<Http::Handlers>>;

// Whether the worker may still post to the main loop. Closed, under its lock, as
// the client goes: a worker left to finish on its own (past kStopBound) then
// posts nothing more, so it never reaches a main loop that is already gone.
struct PostGate {
    std::mutex mutex;
    bool open = true;
};

struct Transfer {
    Http::RequestId id = 0;
    std::shared_ptr<PostGate> gate;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    Http::Request request;  // until the transfer is set up, as its turn comes
    std::vector<uint8_t> requestBody;
    bool streaming = false;
    size_t maxBody = 0;
    size_t received = 0;
    bool tooLong = false;
    std::weak_ptr<Registry> registry;
    Http::Response response;
    bool headDelivered = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl().easyCleanup(easy);
        if (headerList) curl().slistFreeAll(headerList);
    }
};

// Runs fn with the request's handlers on the main loop, unless it was cancelled or finished meanwhile.
void postToMain(const Transfer& transfer, std::function<void(Http::Handlers&)> fn) {
    std::lock_guard gate(transfer.gate->mutex);
    if (!transfer.gate->open) return;
    RunLoop::main().post([registry = transfer.registry, id = transfer.id, fn = std::move(fn)] {
        auto live = registry.lock();
        if (!live) return;
        auto it = live->find(id);
        if (it == live->end()) return;
        std::shared_ptr<Http::Handlers> handlers = it->second;  // stays valid if the callback cancels
        fn(*handlers);
    });
}

void postCompletion(const Transfer& transfer, Http::Result result) {
    std::lock_guard gate(transfer.gate->mutex);
    if (!transfer.gate->open) return;
    RunLoop::main().post([registry = transfer.registry, id = transfer.id, result = std::move(result)]() mutable {
        auto live = registry.lock();
        if (!live) return;
        auto it = live->find(id);
        if (it == live->end()) return;
        std::shared_ptr<Http::Handlers> handlers = std::move(it->second);
        live->erase(it);
        if (handlers->onComplete) handlers->onComplete(std::move(result));
    });
}

void postHead(Transfer& transfer) {
    if (transfer.headDelivered) return;
    transfer.headDelivered = true;
    Http::Response head;
    head.status = transfer.response.status;
    head.headers = transfer.response.headers;
    postToMain(transfer, [head = std::move(head)](Http::Handlers& handlers) {
        if (handlers.onResponse) handlers.onResponse(head);
    });
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Http::headerNameEquals(text.substr(0, prefix.size()), prefix);
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return std::string(text.substr(begin, end - begin));
}

HttpErrorCode mapCurlCode(CURLcode code, long osErrno) {
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpErrorCode::UnsupportedURL;
    case CURLE_URL_MALFORMAT: return HttpErrorCode::BadURL;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return HttpErrorCode::CannotFindHost;
    case CURLE_COULDNT_CONNECT:
        if (osErrno == ENETUNREACH || osErrno == ENETDOWN) return HttpErrorCode::NotConnectedToInternet;
        return HttpErrorCode::CannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT: return HttpErrorCode::TimedOut;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING: return HttpErrorCode::NetworkConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return HttpErrorCode::BadServerResponse;
    case CURLE_TOO_MANY_REDIRECTS: return HttpErrorCode::TooManyRedirects;
    case CURLE_PEER_FAILED_VERIFICATION: return HttpErrorCode::ServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return HttpErrorCode::SecureConnectionFailed;
    case CURLE_ABORTED_BY_CALLBACK: return HttpErrorCode::Cancelled;
    default: return HttpErrorCode::Unknown;
    }
}

}  // namespace

struct CurlHttp::Impl {
    std::thread worker;

    // Shared with the worker.
    std::mutex mutex;
    CURLM* multi = nullptr;   // made by the worker once it has the library
    std::string unavailable;  // why it has none (then every request fails with it)
    std::condition_variable finished;
    std::condition_variable queued;  // a worker without libcurl (yet) waits on it
    std::vector<std::unique_ptr<Transfer>> toAdd;
    std::vector<RequestId> toCancel;
    bool stopping = false;
    bool shutDownDone = false;
    std::atomic<RequestId> nextId{1};

    // Worker only.
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> active;
    std::deque<std::unique_ptr<Transfer>> waiting;  // their turn still to come

    // Main thread only; posted callbacks hold it weakly.
    std::shared_ptr<Registry> registry = std::make_shared<Registry>();
    std::shared_ptr<PostGate> gate = std::make_shared<PostGate>();

    bool awaitFirstRequest();  // worker: false when stopped before any
    bool open();               // worker: the library and the multi handle
    void run();
    void refuseAll();          // worker, without the library: each request fails as it comes
    void shutDown();           // worker, once stopped: every transfer and the multi handle go
    void wakeWorker();         // main thread, the lock held: the worker looks at its queues now
    void addTransfer(std::unique_ptr<Transfer> transfer);
    void startWaiting();
    static void setUp(Transfer* transfer);
    void removeTransfer(RequestId id);
    void finishTransfer(CURL* easy, CURLcode code);

    static size_t onHeader(char* data, size_t size, size_t count, void* user);
    static size_t onBody(char* data, size_t size, size_t count, void* user);
};

// The easy handle of a transfer whose turn has come, set up from its request.
void CurlHttp::Impl::setUp(Transfer* transfer) {
    Http::Request request = std::move(transfer->request);
    transfer->requestBody = std::move(request.body);

    CURL* easy = curl().easyInit();
    transfer->easy = easy;
    curl().easySetopt(easy, CURLOPT_URL, request.url.c_str());
    curl().easySetopt(easy, CURLOPT_PRIVATE, transfer);
    curl().easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl().easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A transfer dropped while its name is still being looked up does not wait for the lookup.
    curl().easySetopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl().easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl().easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl().easySetopt(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl().easySetopt(easy, CURLOPT_MAXREDIRS, 16L);
    curl().easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl().easySetopt(easy, CURLOPT_USERAGENT, "QuietMeridian");
    if (request.timeoutSeconds > 0)
        curl().easySetopt(easy, CURLOPT_TIMEOUT_MS, long(request.timeoutSeconds * 1000.0 + 0.5));
    curl().easySetopt(easy, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl().easySetopt(easy, CURLOPT_HEADERDATA, transfer);
    curl().easySetopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl().easySetopt(easy, CURLOPT_WRITEDATA, transfer);

    const std::string& method = request.method;
    bool sendsBody = !transfer->requestBody.empty() || method == "POST" || method == "PUT";
    if (method == "GET" && transfer->requestBody.empty()) {
        curl().easySetopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl().easySetopt(easy, CURLOPT_NOBODY, 1L);
        sendsBody = false;
    } else {
        if (method != "POST") curl().easySetopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    if (sendsBody) {
        static const char empty[] = "";
        const char* data = transfer->requestBody.empty() ? empty
                                                         : reinterpret_cast<const char*>(transfer->requestBody.data());
        curl().easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer->requestBody.size()));
        curl().easySetopt(easy, CURLOPT_POSTFIELDS, data);
    }

    bool hasCacheControl = false;
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos) {
            QM_LOG_ERROR("Http: dropping a malformed request header");
            continue;
        }
        if (Http::headerNameEquals(name, "Cache-Control")) hasCacheControl = true;
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headerList = curl().slistAppend(transfer->headerList, line.c_str());
    }
    if (request.cachePolicy == Http::CachePolicy::ReloadIgnoringLocalCacheData && !hasCacheControl)
        transfer->headerList = curl().slistAppend(transfer->headerList, "Cache-Control: no-cache");
    // No "Expect: 100-continue" round trip before a body.
    transfer->headerList = curl().slistAppend(transfer->headerList, "Expect:");
    curl().easySetopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

}

CurlHttp::CurlHttp() : impl_(std::make_shared<Impl>()) {
    impl_->worker = std::thread([impl = impl_] {
        if (impl->awaitFirstRequest()) {
            if (impl->open()) impl->run();
            else impl->refuseAll();
        }
        impl->shutDown();
    });
}

bool CurlHttp::Impl::awaitFirstRequest() {
    std::unique_lock lock(mutex);
    queued.wait(lock, [this] { return stopping || !toAdd.empty(); });
    return !stopping;
}

bool CurlHttp::Impl::open() {
    std::string error;
    CURLM* made = CurlLibrary::load(&error) ? curl().multiInit() : nullptr;
    if (!made && error.empty()) {
        error = "libcurl could not make its transfer handle";
        sayNoRequests(error);
    }
    std::lock_guard lock(mutex);
    multi = made;
    unavailable = error;
    return made != nullptr;
}

void CurlHttp::Impl::wakeWorker() {
    if (multi) curl().multiWakeup(multi);
    else queued.notify_one();
}

void CurlHttp::Impl::refuseAll() {
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> refused;
        {
            std::unique_lock lock(mutex);
            queued.wait(lock, [this] { return stopping || !toAdd.empty(); });
            if (stopping) return;
            refused.swap(toAdd);
            toCancel.clear();
        }
        for (auto& transfer : refused)
            postCompletion(*transfer, Result{{}, Error{HttpErrorCode::Unknown, unavailable}});
    }
}

CurlHttp::~CurlHttp() {
    {
        std::lock_guard gate(impl_->gate->mutex);
        impl_->gate->open = false;
    }
    impl_->registry.reset();  // the callers' handlers go here, on the main thread, whatever the worker does
    {
        // Woken under the lock: the worker cannot let go of the multi handle before.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        impl_->wakeWorker();
    }
    // The worker lets go of its transfers itself. Should that take longer than
    // a moment (a library waiting on the network), it finishes alone: it holds
    // its own share of everything it touches and posts nothing more.
    std::unique_lock lock(impl_->mutex);
    if (impl_->finished.wait_for(lock, kStopBound, [this] { return impl_->shutDownDone; })) {
        lock.unlock();
        impl_->worker.join();
    } else {
        lock.unlock();
        QM_LOG_WARN("Http: the transfers did not stop within %lld ms; left to end on their own",
                    static_cast<long long>(kStopBound.count()));
        impl_->worker.detach();
    }
}

Http::RequestId CurlHttp::start(Request request, Handlers handlers) {
    if (!startsWithNoCase(request.url, "http://") && !startsWithNoCase(request.url, "https://")) {
        QM_LOG_ERROR("Http: no connection for URL \"%s\" (only http and https are loaded)", request.url.c_str());
        return 0;
    }
    if (hasLineBreak(request.url) || hasLineBreak(request.method) || request.method.empty()) {
        QM_LOG_ERROR("Http: refusing a request with a malformed method or URL");
        return 0;
    }
    RunLoop::main();  // the loop the callbacks go to exists before the worker posts to it

    auto transfer = std::make_unique<Transfer>();
    transfer->id = impl_->nextId++;
    transfer->streaming = bool(handlers.onData);
    transfer->registry = impl_->registry;
    transfer->gate = impl_->gate;
    transfer->maxBody = request.maxBodyBytes;
    transfer->request = std::move(request);

    RequestId id = transfer->id;
    (*impl_->registry)[id] = std::make_shared<Handlers>(std::move(handlers));
    {
        std::lock_guard lock(impl_->mutex);
        impl_->toAdd.push_back(std::move(transfer));
        impl_->wakeWorker();
    }
    return id;
}

void CurlHttp::cancel(RequestId id) {
    auto it = impl_->registry->find(id);
    if (it == impl_->registry->end()) return;
    std::shared_ptr<Handlers> dropped = std::move(it->second);  // released here, on the main thread
    impl_->registry->erase(it);
    {
        std::lock_guard lock(impl_->mutex);
        impl_->toCancel.push_back(id);
        impl_->wakeWorker();
    }
}

size_t CurlHttp::requestsInFlight() const { return impl_->registry ? impl_->registry->size() : 0; }

void CurlHttp::Impl::run() {
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> adding;
        std::vector<RequestId> cancelling;
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            adding.swap(toAdd);
            cancelling.swap(toCancel);
        }
        for (auto& transfer : adding) waiting.push_back(std::move(transfer));
        for (RequestId id : cancelling) removeTransfer(id);
        startWaiting();

        int running = 0;
        curl().multiPerform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl().multiInfoRead(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) finishTransfer(message->easy_handle, message->data.result);
        }
        if (!waiting.empty() && active.size() < CurlHttp::kMostTransfersAtOnce) {
            startWaiting();
            continue;  // the new ones start now, not after the next wait
        }
        curl().multiPoll(multi, nullptr, 0, 1000, nullptr);
    }
}

void CurlHttp::Impl::shutDown() {
    for (auto& [id, transfer] : active) curl().multiRemoveHandle(multi, transfer->easy);
    active.clear();
    waiting.clear();
    std::vector<std::unique_ptr<Transfer>> waiting;
    {
        std::lock_guard lock(mutex);
        waiting.swap(toAdd);
    }
    waiting.clear();
    std::lock_guard lock(mutex);  // the main thread's wake-ups read the handle under it
    if (multi) curl().multiCleanup(multi);
    multi = nullptr;
    shutDownDone = true;
    finished.notify_all();
}

void CurlHttp::Impl::addTransfer(std::unique_ptr<Transfer> transfer) {
    RequestId id = transfer->id;
    if (curl().multiAddHandle(multi, transfer->easy) != CURLM_OK) {
        postCompletion(*transfer, Result{{}, Error{HttpErrorCode::Unknown, "could not start the transfer"}});
        return;
    }
    active[id] = std::move(transfer);
}

void CurlHttp::Impl::startWaiting() {
    while (active.size() < CurlHttp::kMostTransfersAtOnce && !waiting.empty()) {
        std::unique_ptr<Transfer> next = std::move(waiting.front());
        waiting.pop_front();
        setUp(next.get());
        addTransfer(std::move(next));
    }
}

void CurlHttp::Impl::removeTransfer(RequestId id) {
    for (auto queued = waiting.begin(); queued != waiting.end(); ++queued)
        if ((*queued)->id == id) {
            waiting.erase(queued);
            return;
        }
    auto it = active.find(id);
    if (it == active.end()) return;
    curl().multiRemoveHandle(multi, it->second->easy);
    active.erase(it);
}

void CurlHttp::Impl::finishTransfer(CURL* easy, CURLcode code) {
    Transfer* raw = nullptr;
    curl().easyGetinfo(easy, CURLINFO_PRIVATE, &raw);
    if (!raw) return;
    auto it = active.find(raw->id);
    if (it == active.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    active.erase(it);
    curl().multiRemoveHandle(multi, easy);

    Result result;
    if (code == CURLE_OK) {
        long status = 0;
        curl().easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        transfer->response.status = int(status);
    } else if (transfer->tooLong) {
        char* url = nullptr;
        curl().easyGetinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
        QM_LOG_WARN("Http: the answer of %s is over %zu bytes; transfer aborted", excerpt(url ? url : "", 160).c_str(),
                    transfer->maxBody);
        result.error = Error{HttpErrorCode::BadServerResponse,
                             "the answer is over " + std::to_string(transfer->maxBody) + " bytes"};
        transfer->response.body.clear();
        transfer->response.body.shrink_to_fit();
    } else {
        long osErrno = 0;
        curl().easyGetinfo(easy, CURLINFO_OS_ERRNO, &osErrno);
        std::string message = transfer->errorBuffer[0] ? transfer->errorBuffer : curl().easyStrerror(code);
        result.error = Error{mapCurlCode(code, osErrno), message};
    }
    if (transfer->response.status > 0) postHead(*transfer);
    result.response = std::move(transfer->response);
    postCompletion(*transfer, std::move(result));
}

size_t CurlHttp::Impl::onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t length = size * count;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        // A new response (redirect, interim or final): start its header block afresh.
        transfer->response.headers.clear();
        size_t space = line.find(' ');
        transfer->response.status = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
        return length;
    }
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        transfer->response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return length;
}

size_t CurlHttp::Impl::onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t length = size * count;
    if (length == 0) return 0;
    postHead(*transfer);

    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    if (transfer->streaming) {
        postToMain(*transfer, [chunk = std::vector<uint8_t>(bytes, bytes + length)](Http::Handlers& handlers) {
            if (handlers.onData) handlers.onData(chunk.data(), chunk.size());
        });
    } else {
        transfer->response.body.insert(transfer->response.body.end(), bytes, bytes + length);
    }
    // Past the cap (by less than a chunk, so that a streaming caller sees it too) the transfer stops.
    transfer->received += length;
    if (transfer->received > transfer->maxBody) {
        transfer->tooLong = true;
        return 0;  // aborts the transfer
    }
    return length;
}

}  // namespace qm
