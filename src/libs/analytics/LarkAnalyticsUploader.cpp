/*
 * Turns the staged batches in the event store into one compressed POST, and sends the install
 * attribution as a separate small POST. An upload reads the store, builds the URL, compresses the
 * text and hands the request to the main loop; the answer returns to the operations queue, where
 * its status decides whether the batches are deleted or kept. Two flags, one per kind of request,
 * stop a second request of the same kind from starting while the first is in flight, and the
 * answer handling has to clear them. Both kinds share the sending step, which holds the session's
 * critical group open until the answer has been dealt with.
 */
#include "libs/analytics/LarkAnalyticsUploader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "libs/analytics/LarkAnalyticsDatabase.h"
#include "libs/analytics/LarkAnalyticsRecords.h"
#include "libs/analytics/LarkAnalyticsSession.h"
#include "platform/Platform.h"

namespace qm {
namespace {

constexpr int kPayloadTooLarge = 413;

bool isAccepted(int status) { return status >= 200 && status <= 299; }

// A DNS label of our own making: letters, digits and "-". Anything else in the
// stored key could move the request to another host.
bool isHostLabel(const std::string& text) {
    // The empty test must come first, since front() and back() need at least one character. 63 is
    // the DNS limit for a label. "abc-1" passes; "a.b" fails on the dot, which would otherwise add
    // a label, and "-a" fails on its leading hyphen.
    return !text.empty() && text.size() <= 63 && text.front() != '-' && text.back() != '-' &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
           });
}

// Read from the settings at every call, so a changed host counts from the next request on. Empty
// means that nothing is sent.
std::string serviceHost() { return Settings::shared().getString("analytics.beryl.host"); }

// Without a collection host the events stay in the local store: said once a run.
bool hasServiceHost() {
    if (!serviceHost().empty()) return true;
    static bool told = false;
    if (!told) QM_LOG_INFO("LarkAnalyticsUploader: no collection host set (analytics.beryl.host); events stay stored");
    told = true;
    return false;
}

std::string scheme(bool useHTTPS) { return useHTTPS ? "https://" : "http://"; }

std::string textOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

// Works on bytes, not characters: a space becomes "%20" and a two-byte UTF-8 letter such as C3 A9
// becomes "%C3%A9". The loop variable is unsigned so that bytes from 0x80 up give a table index of
// 0 to 15 after the shift.
std::string LarkAnalyticsUploader::percentEscape(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The two keys are treated differently: the stored one becomes part of the host name and is
// refused unless it is a plain label, while the caller's goes into the path and only needs
// escaping.
std::optional<std::string> LarkAnalyticsUploader::uploadURL(const std::optional<std::string>& storedKey,
                                                            const std::string& applicationKey, bool useHTTPS) {
    if (!storedKey || !isHostLabel(*storedKey)) return std::nullopt;
    char path[512];
    // The escaped key is an argument and not part of the format, so the percent signs in it are
    // copied as they are: key "k 1" gives "/api/v2/applications/k%201/uploads".
    std::snprintf(path, sizeof path, kUploadPath, percentEscape(applicationKey).c_str());
    return scheme(useHTTPS) + *storedKey + "." + serviceHost() + path;
}

// Uses the service host without a key label in front. The key is the last path segment, and
// escaping keeps a "/" in it from starting another one.
std::string LarkAnalyticsUploader::attributionURL(const std::string& applicationKey, bool useHTTPS) {
    return scheme(useHTTPS) + serviceHost() + kAttributionPath + percentEscape(applicationKey);
}

// Builds "name=value" pairs joined by "&". An absent optional leaves its whole pair out instead of
// sending an empty value; an advertising identifier adds two pairs, its type and the identifier
// itself.
std::string LarkAnalyticsUploader::attributionBody(const std::string& attribution, double storeCreated,
                                                   const std::optional<std::string>& advertisingIdentifier,
                                                   const std::optional<std::string>& installId) {
    std::string body = "fb_attrib_first=" + percentEscape(attribution);
    body += "&fb_attrib_first_date=" + std::to_string(LarkAnalyticsRecords::truncatedSeconds(storeCreated));
    if (advertisingIdentifier) body += "&dpid_type=adid&dpid=" + percentEscape(*advertisingIdentifier);
    if (installId) body += "&install_id=" + percentEscape(*installId);
    return body;
}

std::string LarkAnalyticsUploader::uploadTimeStamp() {
    return std::to_string(LarkAnalyticsRecords::truncatedSeconds(Clock::shared().now()));
}

std::optional<std::vector<uint8_t>> LarkAnalyticsUploader::gzipDeflatedDataWithData(std::string_view bytes) {
    if (bytes.empty()) return std::vector<uint8_t>{};
    z_stream stream{};
    // Window bits 31: a 32 KiB window with the gzip wrapper.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // The output grows in steps of 16384 bytes. For a result of 40000 bytes the first two passes
    // fill 16384 and 32768, the third ends the stream within 49152, and the final resize cuts the
    // buffer to 40000.
    std::vector<uint8_t> out(kDeflateStep);
    // The cast only satisfies zlib's non-const pointer type; deflate reads the input and does not
    // write to it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    int rc;
    for (;;) {
        if (stream.total_out == out.size()) out.resize(out.size() + kDeflateStep);
        // Set again on each pass, because the resize may have moved the buffer. total_out is the
        // number of bytes already written and so the offset at which to go on.
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = uInt(out.size() - stream.total_out);
        rc = deflate(&stream, Z_FINISH);
        if (rc == Z_STREAM_END) break;
        // Z_OK: more to come; Z_BUF_ERROR with the buffer full: more room is needed.
        if (rc == Z_OK || (rc == Z_BUF_ERROR && stream.avail_out == 0)) continue;
        break;
    }
    size_t produced = stream.total_out;
    // Runs for a finished and for a failed stream alike, before the result is judged, so that
    // zlib's working memory is released either way.
    deflateEnd(&stream);
    if (rc != Z_STREAM_END) return std::nullopt;
    out.resize(produced);
    return out;
}

Http::Request LarkAnalyticsUploader::createRequestWithURLInstallIdLibraryVersionRequestData(
    const std::string& url, const std::string& installId, const std::string& libraryVersion,
    const std::vector<uint8_t>& body) const {
    Http::Request request;
    request.method = "POST";
    request.url = url;
    request.cachePolicy = Http::CachePolicy::ReloadIgnoringLocalCacheData;
    request.timeoutSeconds = kTimeoutSeconds;
    // A redirect is an answer to look at, not to follow with the batches.
    request.followRedirects = false;
    request.headers = {
        {"x-upload-time", uploadTimeStamp()},
        {"x-install-id", installId},
        {"x-client-version", libraryVersion},
        {"Content-Type", "application/x-gzip"},
        {"Content-Encoding", "gzip"},
        {"Content-Length", std::to_string(body.size())},
    };
    // The header is present only while the session reports a delayed state. That state belongs to
    // the operations queue, so the request has to be built there.
    if (session_.delaySession()) request.headers.emplace_back("kq-first-session", "true");
    request.body = body;
    return request;
}

// Entering the group here, before anything is posted, means that waiting for the main loop already
// counts as critical work. Control then goes from the operations queue to the main loop for the
// request and back to the queue for the answer.
void LarkAnalyticsUploader::send(Http::Request request, std::function<void(const Http::Result&)> answered) {
    // The request belongs to the critical group until its answer has been handled.
    session_.enterCriticalGroup();
    // A weak reference, so a pending request does not keep the session alive. The raw session
    // pointer is used only after this check; once the session is gone, the answer is dropped.
    std::weak_ptr<void> alive = session_.lifetime();
    LarkAnalyticsSession* session = &session_;
    auto handle = [alive, session, answered](Http::Result result) {
        if (!alive.lock()) return;
        session->queue().async([session, answered, result = std::move(result)] {
            answered(result);
            // Left only after the handler has run, so a wait at exit also covers the deletion of
            // delivered batches.
            session->leaveCriticalGroup();
        });
    };
    RunLoop::main().post([alive, request = std::move(request), handle]() mutable {
        if (!alive.lock()) return;
        auto http = Platform::shared().http;
        Http::RequestId id = 0;
        if (http) id = http->start(std::move(request), {nullptr, nullptr, handle});
        // An id of 0 covers both a missing HTTP layer and a request that did not start. The
        // made-up error takes the same way as a network answer, so the handler still runs on the
        // operations queue and can clear its in-progress flag.
        if (id == 0) {
            Http::Result failed;
            failed.error = Http::Error{HttpErrorCode::UnsupportedURL, http ? "no connection for the request"
                                                                           : "no URL loading on this platform"};
            handle(std::move(failed));
        }
    });
}

void LarkAnalyticsUploader::uploaderWithApplicationKeyUseHTTPSInstallIdLibraryVersionResultTargetCallback(
    const std::string& applicationKey, bool useHTTPS, const std::string& installId, const std::string& libraryVersion,
    Callback callback) {
    if (isUploading_) {
        session_.logMessage("uploader", "Upload already in progress.  Aborting.");
        return;
    }
    if (!hasServiceHost()) return;  // nowhere to send: not even the store is read
    session_.logMessage("uploader", "Beginning upload process");
    // From here on each way out has to reach finishUpload, directly or through uploadAnswered;
    // otherwise the flag stays set and later uploads are turned away.
    isUploading_ = true;
    LarkAnalyticsDatabase& store = session_.db();
    std::string body = store.uploadBlobString();
    if (body.empty()) {
        session_.logMessage("uploader", "Abandoning upload. There are no new events.");
        finishUpload();
        return;
    }
    auto url = uploadURL(store.appKey(), applicationKey, useHTTPS);
    if (!url) {
        QM_LOG_ERROR("LarkAnalyticsUploader: the stored application key is no host name label; nothing uploaded");
        finishUpload();
        return;
    }
    session_.logMessage("uploader", "Uploading data (length: " + std::to_string(body.size()) + ")");
    auto compressed = gzipDeflatedDataWithData(body);
    if (!compressed) QM_LOG_ERROR("LarkAnalyticsUploader: compression failed; the request goes without a body");
    Http::Request request = createRequestWithURLInstallIdLibraryVersionRequestData(
        *url, installId, libraryVersion, compressed.value_or(std::vector<uint8_t>{}));
    // Capturing this relies on the session owning the uploader: send drops the answer once the
    // session's lifetime has ended.
    send(std::move(request), [this, callback](const Http::Result& result) { uploadAnswered(result, callback); });
}

// A transport error is tested first, since there is then no status to judge. Otherwise 204 deletes
// the batches, 413 drops them, and 302 or 500 keeps them; redirects are not followed, so they
// arrive here as refusals.
void LarkAnalyticsUploader::uploadAnswered(const Http::Result& result, const Callback& callback) {
    LarkAnalyticsDatabase& store = session_.db();
    int status = result.response.status;
    if (result.error) {
        QM_LOG_ERROR("LarkAnalyticsUploader: error uploading (code %d, %s); the batches stay for the next upload",
                     result.error->value(), result.error->message.c_str());
    } else if (isAccepted(status)) {
        session_.logMessage("uploader", "Upload completed successfully. Response code " + std::to_string(status));
        if (!store.deleteUploadedData())
            QM_LOG_ERROR("LarkAnalyticsUploader: the delivered batches could not be deleted");
    } else if (status == kPayloadTooLarge) {
        // The body only grows with every retry: it would never be accepted, and the
        // full store would stop sessions from opening.
        QM_LOG_ERROR("LarkAnalyticsUploader: the service refused the upload as too large (413); dropping the "
                     "staged batches");
        store.deleteUploadedData();
    } else {
        QM_LOG_ERROR("LarkAnalyticsUploader: upload failed with response status code %d; the batches stay for the "
                     "next upload",
                     status);
    }
    if (!result.response.body.empty()) {
        session_.logMessage("uploader", "Response body: " + textOf(result.response.body));
        // The callback depends on a non-empty response body, not on success: it also runs for a
        // refused upload with a body, and not for an accepted one without. It runs before
        // finishUpload, so an upload started directly from it is turned away as already in
        // progress.
        if (callback) {
            Value answer = Value::dictionary();
            answer.set(kResponseBodyKey, Value(result.response.body));
            callback(answer);
        }
    }
    finishUpload();
}

void LarkAnalyticsUploader::finishUpload() {
    isUploading_ = false;
    session_.db().vacuumIfRequired();
}

void LarkAnalyticsUploader::uploaderAttributionWithApplicationKeyAttributionInstallIdAdvertisingIdentifier(
    const std::string& applicationKey, const std::optional<std::string>& attribution,
    const std::optional<std::string>& installId, const std::optional<std::string>& advertisingIdentifier) {
    // The host is checked last, so its log line appears only when there is an attribution to send.
    // This flag is separate from the one for batches, so both kinds of request may be under way
    // together.
    if (!attribution || attributionUploading_ || !hasServiceHost()) return;
    attributionUploading_ = true;
    std::string body =
        attributionBody(*attribution, session_.db().createdTimestamp(), advertisingIdentifier, installId);
    Http::Request request;
    request.method = "POST";
    request.url = attributionURL(applicationKey, session_.enableHTTPS());
    request.cachePolicy = Http::CachePolicy::ReloadIgnoringLocalCacheData;
    request.timeoutSeconds = kTimeoutSeconds;
    request.followRedirects = false;
    request.body.assign(body.begin(), body.end());
    send(std::move(request), [this](const Http::Result& result) {
        // Cleared whatever the outcome. After an error or a refusal the attribution stays in
        // place, and a later call can send it again.
        attributionUploading_ = false;
        if (result.error) {
            QM_LOG_ERROR("LarkAnalyticsUploader: error uploading the install attribution (code %d, %s)",
                         result.error->value(), result.error->message.c_str());
        } else if (!isAccepted(result.response.status)) {
            QM_LOG_ERROR("LarkAnalyticsUploader: install attribution upload unsuccessful, response code %d",
                         result.response.status);
        } else {
            session_.logMessage("uploader", "Facebook attribution upload completed successfully. Response code " +
                                                std::to_string(result.response.status));
            // The attribution is held in the store and in the session; both are emptied on
            // acceptance so that neither keeps one already delivered.
            session_.db().setFacebookAttribution(std::nullopt);
            session_.clearFacebookAttribution();
        }
    });
}

}  // namespace qm
