#include "ui/RemoteImageView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "platform/Http.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"

namespace qm {
namespace {

std::string lowerPrefix(const std::string& text, size_t n) {
    std::string out = text.substr(0, n);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// FNV-1a: a stable file name for an address.
std::string nameFor(const std::string& url) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : url) h = (h ^ c) * 1099511628211ull;
    char text[32];
    std::snprintf(text, sizeof text, "%016llx.img", static_cast<unsigned long long>(h));
    return text;
}

// Keeps the newest kCacheEntries files.
void prune(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) files.emplace_back(entry.last_write_time(ec), entry.path());
    if (files.size() <= RemoteImageView::kCacheEntries) return;
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + RemoteImageView::kCacheEntries < files.size(); ++i)
        std::filesystem::remove(files[i].second, ec);
}

}  // namespace

RemoteImageView::~RemoteImageView() { cancelLoading(); }

bool RemoteImageView::isAllowedURL(const std::string& url) {
    std::string scheme = lowerPrefix(url, 8);
    return (scheme.rfind("http://", 0) == 0 && url.size() > 7) || (scheme.rfind("https://", 0) == 0 && url.size() > 8);
}

std::filesystem::path RemoteImageView::cacheFolder() { return Paths::shared().caches() / "RemoteImages"; }

std::filesystem::path RemoteImageView::cacheFileFor(const std::string& url) { return cacheFolder() / nameFor(url); }

void RemoteImageView::cancelLoading() {
    if (request_) {
        if (auto http = Platform::shared().http) http->cancel(request_);
    }
    request_ = 0;
    ++generation_;
}

void RemoteImageView::setImageWithURL(const std::string& url, std::shared_ptr<ImageAsset> placeholder) {
    cancelLoading();
    url_ = url;
    loaded_ = false;
    setImage(std::move(placeholder));
    if (url.empty()) return;
    if (!isAllowedURL(url)) {
        Log::once("RemoteImageView.scheme." + url.substr(0, 16), LogLevel::Warning,
                  "RemoteImageView: not loading %s (only http and https)", excerpt(url).c_str());
        return;
    }
    if (auto cached = readFile(cacheFileFor(url), nullptr, kMaxBytes)) {
        show(std::vector<uint8_t>(cached->begin(), cached->end()), false);
        if (loaded_) return;
    }
    auto http = Platform::shared().http;
    if (!http) return;
    Http::Request request;
    request.url = url;
    request.timeoutSeconds = kTimeoutSeconds;
    request.maxBodyBytes = kMaxBytes;
    auto body = std::make_shared<std::vector<uint8_t>>();
    auto tooLarge = std::make_shared<bool>(false);
    std::weak_ptr<View> weak = weak_from_this();
    uint64_t generation = generation_;
    Http::Handlers handlers;
    handlers.onData = [body, tooLarge](const uint8_t* data, size_t size) {
        if (*tooLarge) return;
        if (body->size() + size > kMaxBytes) {
            *tooLarge = true;
            body->clear();
            return;
        }
        body->insert(body->end(), data, data + size);
    };
    handlers.onComplete = [this, weak, generation, body, tooLarge, url](Http::Result result) {
        auto keep = weak.lock();
        if (!keep || generation != generation_) return;
        request_ = 0;
        if (*tooLarge) {
            QM_LOG_WARN("RemoteImageView: %s is larger than %zu bytes; keeping the placeholder", excerpt(url).c_str(),
                        kMaxBytes);
            return;
        }
        if (!result.ok() || result.response.status != 200) {
            QM_LOG_INFO("RemoteImageView: %s not loaded (%s)", excerpt(url).c_str(),
                        result.error ? result.error->message.c_str()
                                     : ("status " + std::to_string(result.response.status)).c_str());
            return;
        }
        show(std::move(*body), true);
    };
    request_ = http->start(std::move(request), std::move(handlers));
}

void RemoteImageView::show(std::vector<uint8_t> bytes, bool store) {
    auto decoded = ImageCodec::decodeMemory(bytes);
    if (!decoded.image) {
        QM_LOG_WARN("RemoteImageView: %s is not a picture (%s)", excerpt(url_).c_str(), decoded.error.c_str());
        if (!store) {
            std::error_code ec;
            std::filesystem::remove(cacheFileFor(url_), ec);
        }
        return;
    }
    setImage(ImageAsset::fromImage(std::move(*decoded.image), url_));
    loaded_ = true;
    if (!store) return;
    std::string error;
    if (!prepareWritableFolder(cacheFolder(), &error) ||
        !atomicWriteFile(cacheFileFor(url_), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                         &error)) {
        QM_LOG_WARN("RemoteImageView: picture not cached: %s", error.c_str());
        return;
    }
    prune(cacheFolder());
}

}  // namespace qm
