#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Value.h"
#include "libs/remoteconfig/PVJSONRemoteConfig.h"

namespace qm {

// The cross-promotion's campaign list document: JSON from the campaign list
// URL, fetched at most daily, its "campaigns" list kept in campaignArray.
class PromoRemoteConfig : public PVJSONRemoteConfig {
public:
    static std::shared_ptr<PromoRemoteConfig> sharedInstance();
    static void resetSharedInstance();  // tests

    PromoRemoteConfig();

    // Downloads only when the last download is older than the re-download rate.
    void downloadIfNeeded();

    std::string defaultsKeyStoredValues() const override { return "is.brm.CrossPromo.config"; }
    std::string defaultsKeyLastDownload() const override { return "is.brm.CrossPromo.lastDownload"; }
    double redownloadRate() const override { return 86400.0; }
    double timeoutInterval() const override { return 10.0; }
    // A long list of short campaigns (20,000 of them fit).
    size_t maxDocumentBytes() const override { return size_t(4) << 20; }
    std::string remoteFileLocation() const override;
    void setupMapping() override;
    // A document that is no JSON object is refused (logged): the stored one stays.
    std::optional<Value> parseDownloadedData(const Value::Data& data) override;

    static Value arrayOfCampaigns() { return Value::array(); }
    const Value& campaignArray() const { return campaignArray_; }
    void setCampaignArray(Value campaigns) { campaignArray_ = std::move(campaigns); }

private:
    Value campaignArray_ = Value::array();
};

}  // namespace qm
