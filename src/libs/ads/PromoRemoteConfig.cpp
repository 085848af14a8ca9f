/*
 * Creates the shared config on first request and feeds it the campaign list: the remote
 * "campaigns" key maps to the "campaignArray" attribute, whose registered setter fills
 * campaignArray_.
 */
#include "libs/ads/PromoRemoteConfig.h"

#include "core/Log.h"
#include "libs/ads/LarkPromoController.h"

namespace qm {
namespace {
std::shared_ptr<PromoRemoteConfig>& slot() {
    static std::shared_ptr<PromoRemoteConfig> config;
    return config;
}
}  // namespace

std::shared_ptr<PromoRemoteConfig> PromoRemoteConfig::sharedInstance() {
    if (!slot()) slot() = PVBaseRemoteConfig::create<PromoRemoteConfig>();
    return slot();
}

void PromoRemoteConfig::resetSharedInstance() { slot().reset(); }

PromoRemoteConfig::PromoRemoteConfig() {
    // The name must match the one given in setupMapping(), since it ties the remote key to this
    // setter.
    registerAttribute("campaignArray", [this](const Value& value) { campaignArray_ = value; });
}

void PromoRemoteConfig::setupMapping() {
    mapRemoteKeyPathToLocalAttributeDefaultValue("campaigns", "campaignArray", arrayOfCampaigns());
}

std::string PromoRemoteConfig::remoteFileLocation() const { return LarkPromoController::instance().configURL(); }

void PromoRemoteConfig::downloadIfNeeded() {
    if (needsToDownloadRemoteFile()) downloadRemoteFile();
}

std::optional<Value> PromoRemoteConfig::parseDownloadedData(const Value::Data& data) {
    std::optional<Value> document = PVJSONRemoteConfig::parseDownloadedData(data);
    // A parse that already failed passes through unlogged; a document that parses to something
    // else, such as [1, 2], is logged and becomes nullopt.
    if (document && !document->isDictionary()) {
        QM_LOG_ERROR("cross-promotion: the campaign list is no JSON object; the stored one stays");
        return std::nullopt;
    }
    return document;
}

}  // namespace qm
