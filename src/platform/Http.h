#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// Transport failure codes, as the phone's URL loading reports them (negative).
enum class HttpErrorCode : int {
    Unknown = -1,
    Cancelled = -999,
    BadURL = -1000,
    TimedOut = -1001,
    UnsupportedURL = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    NetworkConnectionLost = -1005,
    TooManyRedirects = -1007,
    NotConnectedToInternet = -1009,
    BadServerResponse = -1011,
    SecureConnectionFailed = -1200,
    ServerCertificateUntrusted = -1202,
};

// Asynchronous URL loading. Every callback of a request arrives on the main
// run loop, in order: response (once), data chunks, then exactly one completion.
// A cancelled request gets no callback at all after cancel() returns.
// start() and cancel() are called on the main thread.
class Http {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using RequestId = uint64_t;

    enum class CachePolicy {
        UseProtocolCachePolicy,
        ReloadIgnoringLocalCacheData,  // also asks caches on the way to revalidate
    };

    // The most bytes of an answer's body a request takes unless it says otherwise: enough
    // for any document the game reads (configuration, A/B groups, rankings, campaign lists).
    static constexpr size_t kDefaultMaxBodyBytes = size_t(512) << 10;

    struct Request {
        std::string method = "GET";
        std::string url;
        Headers headers;
        std::vector<uint8_t> body;
        double timeoutSeconds = 60;  // whole transfer
        CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy;
        bool followRedirects = true;
        // A longer body is not taken: the transfer is aborted, logged, and completes with
        // an error. Pictures and downloads set their own.
        size_t maxBodyBytes = kDefaultMaxBodyBytes;
    };

    // Status and headers of the final response (after redirects); body filled
    // at completion unless the caller takes the data as chunks.
    struct Response {
        int status = 0;
        Headers headers;
        std::vector<uint8_t> body;
        // First header of that name, compared without case.
        std::optional<std::string> header(std::string_view name) const;
    };

    struct Error {
        HttpErrorCode code = HttpErrorCode::Unknown;
        std::string message;
        int value() const { return int(code); }
    };

    // Completion: the response so far (status 0 when none came) and, on a
    // transport failure, the error. Server error statuses are not errors here.
    struct Result {
        Response response;
        std::optional<Error> error;
        bool ok() const { return !error; }
    };

    struct Handlers {
        std::function<void(const Response& head)> onResponse;         // optional
        std::function<void(const uint8_t* data, size_t size)> onData;  // optional; set: body not kept
        std::function<void(Result result)> onComplete;
    };

    virtual ~Http() = default;
    // 0 when no connection can be made for the request (no URL, not http or https).
    virtual RequestId start(Request request, Handlers handlers) = 0;
    virtual void cancel(RequestId id) = 0;
    // Requests started whose completion has not been delivered yet (and not cancelled). Main thread.
    virtual size_t requestsInFlight() const = 0;

    static bool headerNameEquals(std::string_view a, std::string_view b);
};

}  // namespace qm
