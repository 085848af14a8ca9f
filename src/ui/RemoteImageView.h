#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "ui/ImageView.h"

namespace qm {

// A picture from the network (avatars): the placeholder until the picture has
// arrived and decoded. Only http and https addresses are fetched, at most
// kMaxBytes of them; a refused address, a failed or oversized download or a
// body that is no picture keeps the placeholder. Pictures that arrived are kept
// in a small disk cache in the caches folder and shown from it next time. A new
// address (a cell reused for another contact) drops what the old one was still
// fetching, so an old answer never shows.
class RemoteImageView : public ImageView {
public:
    static constexpr size_t kMaxBytes = size_t(1) << 20;
    static constexpr size_t kCacheEntries = 64;
    static constexpr double kTimeoutSeconds = 30;

    RemoteImageView() = default;
    ~RemoteImageView() override;
    const char* className() const override { return "RemoteImageView"; }

    void setImageWithURL(const std::string& url, std::shared_ptr<ImageAsset> placeholder);
    // Stops a download in flight (the placeholder stays).
    void cancelLoading();
    const std::string& url() const { return url_; }
    bool isLoading() const { return request_ != 0; }
    // True once the picture of the current address is shown.
    bool hasRemoteImage() const { return loaded_; }

    static bool isAllowedURL(const std::string& url);
    static std::filesystem::path cacheFolder();
    static std::filesystem::path cacheFileFor(const std::string& url);

private:
    void show(std::vector<uint8_t> bytes, bool store);

    std::string url_;
    uint64_t request_ = 0;
    uint64_t generation_ = 0;
    bool loaded_ = false;
};

}  // namespace qm
