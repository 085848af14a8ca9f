#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"

namespace qm {

class ImageAsset;

// One cross-promotion campaign: the promoted application, its image, its
// weight in the full-screen choice, whether it is a banner, its remaining
// showings and the countries it targets.
class Campaign {
public:
    static constexpr int32_t kUnlimited = 1000000000;

    // A count of 0 means no limit.
    Campaign(std::string campaignId, std::string appId, std::string imageURL, float relevance, int32_t count);

    const std::string& campaignId() const { return campaignId_; }
    const std::string& appId() const { return appId_; }
    const std::string& imageName() const { return imageURL_; }
    float relevance() const { return relevance_; }
    bool isActive() const { return isActive_; }
    void setIsActive(bool active) { isActive_ = active; }
    bool isBanner() const { return isBanner_; }
    void setBanner(bool banner) { isBanner_ = banner; }
    int32_t campaignCount() const { return timesToShow_; }
    void setCount(int32_t count) { timesToShow_ = count; }
    void decrementCount() { --timesToShow_; }
    const std::vector<std::string>& countryCodeArray() const { return countryArray_; }
    void setCountry(std::vector<std::string> countries) { countryArray_ = std::move(countries); }
    const std::shared_ptr<ImageAsset>& campImage() const { return campImage_; }
    void setImage(std::shared_ptr<ImageAsset> image) { campImage_ = std::move(image); }
    bool singleFrequency() const { return singleFrequency_; }
    void setSingleFrequency(bool single) { singleFrequency_ = single; }

    // The keyed-archive object of the campaign (class "Campaign"); the image
    // and the country list are not kept.
    Value archived() const;
    // Null (logged) for what is no campaign archive or names an unsafe id or image.
    static std::shared_ptr<Campaign> fromArchive(const Value& object);

    // The image's file name: the image URL's last component, checked.
    std::string imageFileName() const;
    // A name downloaded data may give to a folder or file: letters, digits, ".",
    // "_" and "-", not starting with ".", 1 to kMaxNameLength characters.
    static constexpr size_t kMaxNameLength = 128;
    static bool isSafeName(const std::string& name);

private:
    std::string campaignId_;
    std::string appId_;
    std::string imageURL_;
    float relevance_;
    bool isActive_ = true;
    int32_t timesToShow_;
    std::shared_ptr<ImageAsset> campImage_;
    bool isBanner_ = false;
    std::vector<std::string> countryArray_;
    bool singleFrequency_ = false;
};

}  // namespace qm
