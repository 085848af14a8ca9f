/*
 * Carries a campaign between memory and the keyed archive, and decides which downloaded names may
 * become folder and file names. archived() writes the plain fields, and fromArchive() rebuilds a
 * campaign through the constructor and the setters. Both the id and the last part of the image URL
 * must pass isSafeName(), or the stored entry is refused. A restored campaign starts without its
 * image.
 */
#include "libs/ads/Campaign.h"

#include <algorithm>
#include <cctype>

#include "core/KeyedArchive.h"
#include "core/Log.h"
#include "ui/ImageAsset.h"

namespace qm {

Campaign::Campaign(std::string campaignId, std::string appId, std::string imageURL, float relevance, int32_t count)
    : campaignId_(std::move(campaignId)),
      appId_(std::move(appId)),
      imageURL_(std::move(imageURL)),
      relevance_(relevance),
      timesToShow_(count == 0 ? kUnlimited : count) {}

}  // namespace qm

namespace qm {

bool Campaign::isSafeName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
    // With "/" refused here and a leading "." refused above, a name stays one path component:
    // "a.png" passes, ".." and "a/b" do not.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

std::string Campaign::imageFileName() const {
    // "x/c1/ipad/a.png" gives "a.png". A URL that ends in "/" leaves an empty name, which fails
    // the check and so comes back empty.
    const size_t slash = imageURL_.find_last_of('/');
    std::string name = slash == std::string::npos ? imageURL_ : imageURL_.substr(slash + 1);
    return isSafeName(name) ? name : std::string();
}

Value Campaign::archived() const {
    Value::Dictionary fields;
    fields["campaignId"] = Value(campaignId_);
    fields["isActive"] = Value(isActive_);
    fields["appId"] = Value(appId_);
    fields["campaignImage"] = Value(imageURL_);
    fields["relevance"] = Value(double(relevance_));
    fields["timesToShow"] = Value(timesToShow_);
    fields["isBanner"] = Value(isBanner_);
    fields["frequency"] = Value(singleFrequency_);
    return KeyedArchive::object("Campaign", std::move(fields));
}

std::shared_ptr<Campaign> Campaign::fromArchive(const Value& object) {
    if (!object.isDictionary() || KeyedArchive::className(object) != "Campaign") {
        QM_LOG_ERROR("cross-promotion: a stored campaign is no campaign; skipped");
        return nullptr;
    }
    auto text = [&](const char* key) { return object[key].isString() ? object[key].asString() : std::string(); };
    const std::string id = text("campaignId");
    auto campaign = std::make_shared<Campaign>(id, text("appId"), text("campaignImage"),
                                               object["relevance"].isNumber() ? float(object["relevance"].asDouble()) : 0.0f,
                                               object["timesToShow"].isNumber() ? int32_t(object["timesToShow"].asInt()) : 0);
    // The constructor reads 0 as no limit, but a stored 0 means used up. Setting the count again
    // turns the constructor's 1000000000 back into 0; only an entry without a number stays
    // unlimited.
    if (object["timesToShow"].isNumber()) campaign->setCount(int32_t(object["timesToShow"].asInt()));
    if (!isSafeName(id) || campaign->imageFileName().empty()) {
        QM_LOG_ERROR("cross-promotion: a stored campaign names an unsafe id or image (\"%s\"); skipped",
                     excerpt(id, 40).c_str());
        return nullptr;
    }
    campaign->setIsActive(object["isActive"].asBool());
    campaign->setBanner(object["isBanner"].asBool());
    campaign->setSingleFrequency(object["frequency"].asBool());
    return campaign;
}

}  // namespace qm
