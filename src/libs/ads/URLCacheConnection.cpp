/*
 * Runs one HTTP download into memory and reports its end to a weakly held delegate. start()
 * installs three handlers: the head yields status, date and announced size, the data handler
 * appends under the cap, and completion tells the delegate. Problems go through fail(), which
 * latches failed_ so that later handler calls do nothing. An explicit cancel() tells the delegate
 * nothing.
 */
#include "libs/ads/URLCacheConnection.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/Log.h"
#include "core/Settings.h"
#include "platform/Platform.h"

namespace qm {

size_t URLCacheConnection::maxBytes() {
    const double setting = Settings::shared().getDouble("ads.crossPromo.imageMaxBytes", double(kDefaultMaxBytes));
    // Accepts 1 byte up to 1 GiB; anything else, such as 0, a negative number or NaN, gives the
    // default.
    return setting >= 1 && setting <= double(size_t(1) << 30) ? size_t(setting) : kDefaultMaxBytes;
}

std::optional<double> URLCacheConnection::parseHttpDate(const std::string& text) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char weekday[4] = {}, month[4] = {}, zone[8] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // All eight fields must convert. "Sun, 06 Nov 1994 08:49:37 GMT" gives day 6, month index 10
    // and tm_year 94, hence 784111777; "Sunday, 06-Nov-94 ..." stops at the missing comma and
    // gives nullopt.
    if (std::sscanf(text.c_str(), "%3s, %d %3s %d %d:%d:%d %7s", weekday, &day, month, &year, &hour, &minute, &second,
                    zone) != 8)
        return std::nullopt;
    if (std::strcmp(zone, "GMT") != 0 && std::strcmp(zone, "UTC") != 0) return std::nullopt;
    int monthIndex = -1;
    for (int m = 0; m < 12; ++m)
        if (std::strcmp(month, months[m]) == 0) monthIndex = m;
    // Second 60 is let through for leap seconds; timegm carries it into the next minute.
    if (monthIndex < 0 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1970) return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = monthIndex;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // timegm reads the fields as UTC, where mktime would shift the result by the device's time
    // zone.
    return double(timegm(&tm));
}

URLCacheConnection::URLCacheConnection(std::string url, std::weak_ptr<URLCacheConnectionDelegate> delegate,
                                       std::string campaignId, std::string fileName)
    : url_(std::move(url)), delegate_(std::move(delegate)), campaignId_(std::move(campaignId)), fileName_(std::move(fileName)) {}

URLCacheConnection::~URLCacheConnection() { cancel(); }

std::shared_ptr<URLCacheConnection> URLCacheConnection::initWithURLDelegate(const std::string& url,
                                                                          std::weak_ptr<URLCacheConnectionDelegate> delegate,
                                                                          std::string campaignId, std::string fileName) {
    // The constructor is private, so make_shared cannot be used. start() has to wait until a
    // shared_ptr owns the object, because weak_from_this() would be empty before that.
    std::shared_ptr<URLCacheConnection> connection(
        new URLCacheConnection(url, std::move(delegate), std::move(campaignId), std::move(fileName)));
    // May fail at once, in which case the delegate hears of it before the caller has received the
    // pointer.
    connection->start();
    return connection;
}

void URLCacheConnection::cancel() {
    // Clearing the id afterwards makes a second cancel, such as the destructor's, harmless.
    if (connection_ && http_) http_->cancel(connection_);
    connection_ = 0;
}

void URLCacheConnection::start() {
    QM_LOG_INFO("url de pedido %s", excerpt(url_, 160).c_str());
    http_ = Platform::shared().http;
    if (!http_) {
        fail("no URL loading");
        return;
    }
    Http::Request request;
    request.url = url_;
    request.timeoutSeconds = kTimeoutSeconds;
    request.maxBodyBytes = maxBytes();
    // The handlers hold the download weakly, so releasing its last owner destroys it and cancels
    // the request.
    std::weak_ptr<URLCacheConnection> weak = weak_from_this();
    Http::Handlers handlers;
    handlers.onResponse = [weak](const Http::Response& head) {
        auto self = weak.lock();
        if (!self || self->failed_) return;
        self->status_ = head.status;
        self->lastModified_ = kReferenceDate;
        if (auto header = head.header("Last-Modified"))
            if (auto date = parseHttpDate(*header)) self->lastModified_ = *date;
        const size_t cap = maxBytes();
        if (auto length = head.header("Content-Length")) {
            // A header that is no number reads as 0 and passes here; the running check on received
            // data still applies the cap.
            const unsigned long long stated = std::strtoull(length->c_str(), nullptr, 10);
            if (stated > cap) {
                self->fail("the server states a body over the cap");
                return;
            }
            self->receivedData_.reserve(size_t(stated));
        }
    };
    handlers.onData = [weak](const uint8_t* data, size_t size) {
        auto self = weak.lock();
        if (!self || self->failed_) return;
        // Checked before appending, so the buffer never exceeds the cap: with 2,097,152 allowed
        // and 2,000,000 held, a chunk of 100,000 fails the download.
        if (self->receivedData_.size() + size > maxBytes()) {
            self->fail("the body grows over the cap");
            return;
        }
        self->receivedData_.insert(self->receivedData_.end(), data, data + size);
    };
    handlers.onComplete = [weak](Http::Result result) {
        auto self = weak.lock();
        if (!self || self->failed_) return;
        // Cleared before anything is reported, so isRunning() is false for the delegate and fail()
        // does not cancel a finished request.
        self->connection_ = 0;
        if (result.error) {
            self->fail("the connection failed");
            return;
        }
        self->status_ = result.response.status;
        QM_LOG_INFO("url de resposta %s", excerpt(self->url_, 160).c_str());
        if (auto delegate = self->delegate()) delegate->connectionDidFinishWithURL(*self, self->url_);
    };
    connection_ = http_->start(std::move(request), std::move(handlers));
    if (!connection_) fail("the URL cannot be loaded");
}

void URLCacheConnection::fail(const char* why) {
    if (failed_) return;
    // Set before cancel() so that a handler called from there returns early and the delegate hears
    // of one failure only.
    failed_ = true;
    cancel();
    receivedData_.clear();
    receivedData_.shrink_to_fit();
    Log::summarised("cross-promotion: images not taken", LogLevel::Warning, "cross-promotion: the image %s is not taken (%s)",
                    excerpt(url_, 160).c_str(), why);
    auto self = weak_from_this().lock();  // kept while the delegate may let it go
    if (auto delegate = this->delegate()) delegate->connectionDidFail(*this);
}

}  // namespace qm
