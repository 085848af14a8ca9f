/*
 * Runs one GET through a loader and hands its outcome to the caller's block. A started try ends in
 * connectionFinished, or in cancelRequest when the watchdog fires first. Transport errors, 503
 * answers and timeouts go on to connectionFailureShouldRetry, which either calls doRequest again
 * or ends the request. Every ending calls complete before callBlock, so the block finds the
 * request already idle. A zero in connection_ or watchdog_ means that there is none.
 */
#include "libs/http/HTTPRequest.h"

#include <cctype>

#include "core/Log.h"
#include "platform/Platform.h"

namespace qm {

std::shared_ptr<HTTPRequest> HTTPRequest::init() {
    return std::shared_ptr<HTTPRequest>(new HTTPRequest());
}

HTTPRequest::~HTTPRequest() {
    stopWatchdog();
    if (connection_ && activeHttp_) activeHttp_->cancel(connection_);
}

// Asked anew for each try, so doRequest keeps the loader it got in activeHttp_: a cancel has to go
// to the loader that gave out the id.
std::shared_ptr<Http> HTTPRequest::http() const {
    return http_ ? http_ : Platform::shared().http;
}

std::string HTTPRequest::escape(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        bool keep;
        if (c == '%') {
            // A percent sign stays only in front of two hex digits: "%20" is kept, while "5%"
            // becomes "5%25".
            keep = i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]);
        } else {
            // Delimiters such as ? & and # pass, because a whole URL comes in. Bytes from 0x80 up
            // are escaped one by one, so the UTF-8 pair C3 A9 becomes "%C3%A9".
            keep = c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' && c != '`' &&
                   c != '{' && c != '|' && c != '}';
        }
        if (keep) {
            escaped += char(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 0x0F];
        }
    }
    return escaped;
}

std::string HTTPRequest::getRequestUrl() const {
    return currentRequest_ ? currentRequest_->url : std::string();
}

void HTTPRequest::httpRequestWithCompletionHandler(const std::string& url, Completion block) {
    blockToReturn_ = std::move(block);
    blockCalled_ = false;
    Http::Request request;
    request.method = "GET";
    request.url = escape(url);
    request.timeoutSeconds = kTimeoutSeconds;
    request.cachePolicy = Http::CachePolicy::UseProtocolCachePolicy;
    currentRequest_ = std::move(request);
    doRequest();
}

void HTTPRequest::doRequest() {
    isUploading_ = true;
    std::shared_ptr<Http> loader = http();
    // Stays 0 without a loader or a request, which then takes the same way out as a refused start.
    Http::RequestId id = 0;
    if (loader && currentRequest_) {
        Http::Handlers handlers;
        // The connection holds the request alive until it ends.
        handlers.onResponse = [self = shared_from_this()](const Http::Response& head) {
            self->responseStatusCode_ = head.status;
        };
        handlers.onComplete = [self = shared_from_this()](Http::Result result) {
            self->connectionFinished(std::move(result));
        };
        id = loader->start(*currentRequest_, std::move(handlers));
    }
    if (!id) {
        QM_LOG_ERROR("HTTPRequest: no connection could be made for %s", getRequestUrl().c_str());
        // A try that can't even start is not repeated, and the block gets no data at all instead
        // of an empty body.
        complete();
        callBlock(std::nullopt, HTTPError{kProblemConnection, 1});
        return;
    }
    connection_ = id;
    activeHttp_ = loader;
    // One watchdog per try; it goes with its try, so it never cuts a later one short.
    stopWatchdog();
    watchdog_ = RunLoop::main().after(kWatchdogSeconds, [self = shared_from_this()] {
        // This timer has fired, so its id is dropped before stopWatchdog could cancel it.
        self->watchdog_ = 0;
        self->cancelRequest();
    });
}

void HTTPRequest::stopWatchdog() {
    if (watchdog_) RunLoop::main().cancel(watchdog_);
    watchdog_ = 0;
}

void HTTPRequest::cancelRequest() {
    if (!connection_) return;
    if (activeHttp_) activeHttp_->cancel(connection_);
    connection_ = 0;
    QM_LOG_WARN("HTTPRequest: no answer in time from %s", getRequestUrl().c_str());
    connectionFailureShouldRetry(false);
}

void HTTPRequest::connectionFailureShouldRetry(bool shouldRetry) {
    stopWatchdog();
    // Counts retries, not tries: the tries run with 0, 1, 2 and 3, and a failure of the fourth
    // ends the request. Failures not worth a retry end here too, with the same error text.
    if (requestAttempt_ >= kMaxRetries || !shouldRetry) {
        complete();
        callBlock(receivedData_, HTTPError{kExceededRetries, 1});
        return;
    }
    // Otherwise a later try that times out would hand over the body of this one.
    receivedData_.clear();
    connection_ = 0;
    ++requestAttempt_;
    doRequest();
}

void HTTPRequest::complete() {
    stopWatchdog();
    connection_ = 0;
    activeHttp_.reset();
    isUploading_ = false;
}

void HTTPRequest::callBlock(std::optional<std::vector<uint8_t>> data, std::optional<HTTPError> error) {
    if (blockCalled_) return;
    // Set before the call, so a block that calls back into the request can't be run a second time
    // by it.
    blockCalled_ = true;
    if (blockToReturn_) blockToReturn_(std::move(data), std::move(error));
}

void HTTPRequest::connectionFinished(Http::Result result) {
    connection_ = 0;
    stopWatchdog();
    if (result.error) {
        // The error's code takes the place of the status; a negative one or 503 earns another try.
        responseStatusCode_ = result.error->value();
        receivedData_ = std::move(result.response.body);
        QM_LOG_WARN("HTTPRequest: try %d of %s failed: %s (%d)", int(requestAttempt_) + 1, getRequestUrl().c_str(),
                    result.error->message.c_str(), responseStatusCode_);
        connectionFailureShouldRetry(responseStatusCode_ == 503 || responseStatusCode_ < 0);
        return;
    }
    responseStatusCode_ = result.response.status;
    receivedData_ = std::move(result.response.body);
    // Must come before the range check below, which includes 503.
    if (responseStatusCode_ == 503 || responseStatusCode_ < 0) {
        connectionFailureShouldRetry(true);
        return;
    }
    if (responseStatusCode_ >= 400 && responseStatusCode_ <= 599) {
        // Not worth retrying; the caller learns which status it was.
        QM_LOG_WARN("HTTPRequest: %s answered %d", getRequestUrl().c_str(), responseStatusCode_);
        complete();
        callBlock(receivedData_, HTTPError{kErrorStatus, responseStatusCode_});
        return;
    }
    // Any other status counts as success, a 304 as much as a 200.
    complete();
    callBlock(receivedData_, std::nullopt);
}

}  // namespace qm
