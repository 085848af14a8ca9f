/*
 * Runs one HTTP request at a time for the whole process and reports the outcome to a delegate. The
 * public request calls build a request and pass it to startRequest, which keeps it in
 * currentRequest_ so that doRequest can send the same one again on each retry. A try ends in
 * connectionFinished or in the watchdog's cancelRequest; failures go through connectionFailure,
 * which either sends again or gives up. Each ending calls complete() first, which clears the
 * shared state and the delegate pointer, and only then calls the delegate through a local copy.
 */
#include "libs/http/AsyncronousConnection.h"

#include <mutex>

#include "core/Log.h"
#include "core/SharedInstance.h"
#include "platform/Platform.h"

namespace qm {

namespace {
// Lives for the process, like the phone's; tests reset it.
using Shared = SharedInstance<AsyncronousConnection, /*kKeptAtExit=*/true>;
}  // namespace

AsyncronousConnection& AsyncronousConnection::sharedAsyncronousConnection() { return Shared::get(); }

AsyncronousConnection* AsyncronousConnection::existingConnection() { return Shared::existing(); }

void AsyncronousConnection::resetShared() { Shared::reset(); }

// The completion handler and the watchdog both capture this, so a running load and its timer are
// cancelled here; the delegate hears nothing.
AsyncronousConnection::~AsyncronousConnection() {
    stopWatchdog();
    if (connection_) {
        if (Http* loader = http()) loader->cancel(connection_);
        connection_ = 0;
    }
}

Http* AsyncronousConnection::http() const {
    return http_ ? http_.get() : Platform::shared().http.get();
}

void AsyncronousConnection::setDelegate(AsyncronousConnectionDelegate* delegate) { asyncDelegate_ = delegate; }

// A delegate that goes away calls this so that no later callback reaches it. The request itself
// runs on and its result is dropped, since each callback checks for null.
void AsyncronousConnection::forgetDelegate(AsyncronousConnectionDelegate* delegate) {
    if (asyncDelegate_ == delegate) asyncDelegate_ = nullptr;
}

// isUploading_ stays true from startRequest to complete(), so it also covers the moment between
// two tries, when connection_ is 0. The refused caller hears at once, and the running request
// keeps its own delegate.
bool AsyncronousConnection::refuseWhenBusy(AsyncronousConnectionDelegate* delegate) {
    if (!connection_ && !isUploading_) return false;
    QM_LOG_WARN("AsyncronousConnection: a request is already running; the new one is refused");
    if (delegate) delegate->noInformationReturned();
    return true;
}

void AsyncronousConnection::startRequest(Http::Request request, AsyncronousConnectionDelegate* delegate) {
    asyncDelegate_ = delegate;
    isUploading_ = true;
    requestAttempt_ = 0;
    request.timeoutSeconds = kTimeoutSeconds;
    request.cachePolicy = Http::CachePolicy::ReloadIgnoringLocalCacheData;
    currentRequest_ = std::move(request);
    receivedData_.clear();
    doRequest();
}

void AsyncronousConnection::httpRequestEtagDelegate(const std::string& url, const std::optional<std::string>& eTag,
                                                    AsyncronousConnectionDelegate* delegate) {
    if (refuseWhenBusy(delegate)) return;
    Http::Request request;
    request.method = "GET";
    request.url = url;
    // With this header a server may answer 304; that is below 400, so it reaches the delegate as
    // ordinary data, with whatever body came.
    if (eTag) request.headers.emplace_back("If-None-Match", *eTag);
    startRequest(std::move(request), delegate);
}

void AsyncronousConnection::httpRequestDelegate(const std::string& url, AsyncronousConnectionDelegate* delegate) {
    httpRequestEtagDelegate(url, std::nullopt, delegate);
}

void AsyncronousConnection::httpRequestPostWithValueDelegate(const std::string& url, const std::string& value,
                                                             AsyncronousConnectionDelegate* delegate) {
    sendJson("POST", url, value, delegate);
}

void AsyncronousConnection::httpRequestPutWithValueDelegate(const std::string& url, const std::string& value,
                                                            AsyncronousConnectionDelegate* delegate) {
    sendJson("PUT", url, value, delegate);
}

void AsyncronousConnection::sendJson(const char* method, const std::string& url, const std::string& value,
                                     AsyncronousConnectionDelegate* delegate) {
    if (refuseWhenBusy(delegate)) return;
    Http::Request request;
    request.method = method;
    request.url = url;
    request.headers.emplace_back("Content-Type", "application/json");
    request.body.assign(value.begin(), value.end());
    startRequest(std::move(request), delegate);
}

void AsyncronousConnection::doRequest() {
    Http* loader = http();
    Http::RequestId id = 0;
    if (loader && currentRequest_) {
        Http::Handlers handlers;
        handlers.onComplete = [this](Http::Result result) { connectionFinished(std::move(result)); };
        id = loader->start(*currentRequest_, std::move(handlers));
    }
    // An id of 0 means nothing was started. This ends the whole request at once, even if retries
    // are left.
    if (!id) {
        QM_LOG_ERROR("AsyncronousConnection: no connection could be made");
        AsyncronousConnectionDelegate* delegate = asyncDelegate_;
        complete();
        if (delegate) delegate->noInformationReturned();
        return;
    }
    connection_ = id;
    // One watchdog per try; it goes with its try, so it never cuts a later one short.
    stopWatchdog();
    watchdog_ = RunLoop::main().after(kWatchdogSeconds, [this] {
        // The timer has fired, so its id is cleared before connectionFailure reaches stopWatchdog,
        // which would otherwise cancel a spent timer.
        watchdog_ = 0;
        cancelRequest();
    });
}

void AsyncronousConnection::stopWatchdog() {
    if (watchdog_) RunLoop::main().cancel(watchdog_);
    watchdog_ = 0;
}

void AsyncronousConnection::cancelRequest() {
    if (!connection_) return;
    if (Http* loader = http()) loader->cancel(connection_);
    connection_ = 0;
    QM_LOG_WARN("AsyncronousConnection: no answer in time; the try is given up");
    connectionFailure();
}

void AsyncronousConnection::connectionFailure() {
    stopWatchdog();
    connection_ = 0;
    // requestAttempt_ counts from 0: failures at 0, 1 and 2 send again, and the one at 3 gives up.
    // If every try runs into the 60-second watchdog, the delegate hears after about 240 seconds.
    if (requestAttempt_ >= kMaxRetries) {
        AsyncronousConnectionDelegate* delegate = asyncDelegate_;
        complete();
        if (delegate) delegate->noInformationReturned();
        return;
    }
    receivedData_.clear();
    ++requestAttempt_;
    doRequest();
}

// A delegate that handles status codes gets the first error status and ends the request there.
// Without one, a 404 or 500 is retried like a network error, and a POST or PUT is sent again too.
void AsyncronousConnection::connectionFailureWithStatusCode(int32_t status) {
    AsyncronousConnectionDelegate* delegate = asyncDelegate_;
    if (delegate && delegate->respondsToHandleConnectionFailureWithStatusCode()) {
        complete();
        delegate->handleConnectionFailureWithStatusCode(status);
        return;
    }
    connectionFailure();
}

// Leaves requestAttempt_ alone; startRequest resets it for the next request.
void AsyncronousConnection::complete() {
    stopWatchdog();
    responseStatusCode_ = 0;
    currentRequest_.reset();
    receivedData_.clear();
    connection_ = 0;
    isUploading_ = false;
    asyncDelegate_ = nullptr;
}

void AsyncronousConnection::connectionFinished(Http::Result result) {
    connection_ = 0;
    stopWatchdog();
    if (result.error) {
        QM_LOG_WARN("AsyncronousConnection: try %d failed: %s (%d)", int(requestAttempt_) + 1,
                    result.error->message.c_str(), result.error->value());
        connectionFailure();
        return;
    }
    const Http::Response& response = result.response;
    responseStatusCode_ = response.status;
    responseLocationString_ = response.header("Location");
    eTagIfAvailable_ = response.header("Etag");
    receivedData_ = std::move(result.response.body);

    // Statuses outside 400 to 599, redirects included, count as answers.
    if (responseStatusCode_ >= 400 && responseStatusCode_ <= 599) {
        connectionFailureWithStatusCode(responseStatusCode_);
        return;
    }
    AsyncronousConnectionDelegate* delegate = asyncDelegate_;
    // The object is idle before the delegate hears, so the delegate may ask again at once.
    if (responseLocationString_) {
        // A Location header wins over the rest: the delegate gets only the address, not the entity
        // tag or the body.
        std::string location = std::move(*responseLocationString_);
        responseLocationString_.reset();
        complete();
        if (delegate) delegate->responseLocationReceived(location);
        return;
    }
    std::optional<std::string> eTag = std::move(eTagIfAvailable_);
    eTagIfAvailable_.reset();
    // Moved out before complete() empties the buffer; as a local it also survives a new request
    // started from eTagReceived.
    std::vector<uint8_t> data = std::move(receivedData_);
    complete();
    if (!delegate) return;
    if (eTag) delegate->eTagReceived(*eTag);
    delegate->dataReceived(data);
}

}  // namespace qm
