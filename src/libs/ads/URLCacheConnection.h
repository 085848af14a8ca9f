#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Http.h"

namespace qm {

class URLCacheConnection;

// Hears how an image download ended.
class URLCacheConnectionDelegate {
public:
    virtual ~URLCacheConnectionDelegate() = default;
    virtual void connectionDidFail(URLCacheConnection& connection) = 0;
    virtual void connectionDidFinishWithURL(URLCacheConnection& connection, const std::string& url) = 0;
};

// One image download for the cross-promotion's cache: it keeps the body and
// the server's "Last-Modified" date. A body larger than the cap (the setting
// "ads.crossPromo.imageMaxBytes", default 2 MB), announced or received, ends
// the download as a failure; so does a transport error. The status stays for
// the delegate to judge.
class URLCacheConnection : public std::enable_shared_from_this<URLCacheConnection> {
public:
    static constexpr double kTimeoutSeconds = 60;
    static constexpr size_t kDefaultMaxBytes = size_t(2) << 20;

    // Starts at once. `campaignId` and `fileName` name what the download is for.
    static std::shared_ptr<URLCacheConnection> initWithURLDelegate(const std::string& url,
                                                                  std::weak_ptr<URLCacheConnectionDelegate> delegate,
                                                                  std::string campaignId, std::string fileName);
    ~URLCacheConnection();

    std::shared_ptr<URLCacheConnectionDelegate> delegate() const { return delegate_.lock(); }
    const std::vector<uint8_t>& receivedData() const { return receivedData_; }
    // Seconds since 1970; 1 January 2001 without the header (or an unreadable one).
    double lastModified() const { return lastModified_; }
    int status() const { return status_; }
    const std::string& url() const { return url_; }
    const std::string& campaignId() const { return campaignId_; }
    const std::string& fileName() const { return fileName_; }
    bool isRunning() const { return connection_ != 0; }
    void cancel();

    static size_t maxBytes();
    // Parses an HTTP date ("EEE, dd MMM yyyy HH:mm:ss zzz", GMT) into Unix seconds.
    static std::optional<double> parseHttpDate(const std::string& text);
    static constexpr double kReferenceDate = 978307200;  // 1 January 2001, in seconds since 1970

private:
    URLCacheConnection(std::string url, std::weak_ptr<URLCacheConnectionDelegate> delegate, std::string campaignId,
                       std::string fileName);
    void start();
    void fail(const char* why);

    std::string url_;
    std::weak_ptr<URLCacheConnectionDelegate> delegate_;
    std::string campaignId_, fileName_;
    std::vector<uint8_t> receivedData_;
    double lastModified_ = kReferenceDate;
    int status_ = 0;
    std::shared_ptr<Http> http_;
    Http::RequestId connection_ = 0;
    bool failed_ = false;
};

}  // namespace qm
