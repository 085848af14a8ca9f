#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"
#include "libs/ads/StoreProductViewController.h"
#include "libs/ads/URLCacheConnection.h"
#include "ui/ViewController.h"

namespace qm {

class Button;
class Campaign;
class ImageAsset;

// The full-screen cross-promotion: the campaign's image on an install button
// over a black cover, and a close button. It also keeps the campaign images in
// the private "URLCache" folder of the documents, refreshed over HTTP when a
// file is more than a day old and replaced only by a newer server copy.
class LarkPromoViewController : public ViewController,
                                public URLCacheConnectionDelegate,
                                public StoreProductViewControllerDelegate {
public:
    static constexpr const char* kClosed = "larkPromoClosed";
    static constexpr const char* kInstallClicked = "larkPromoIntClicked";
    static constexpr double kMaxImageAge = 86400;

    LarkPromoViewController();
    ~LarkPromoViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    void setupCampaign(const std::shared_ptr<Campaign>& campaign);
    void setupButtonsAndLocation(const std::string& location);
    void closeButtonAction();
    void closePopUp();
    void openAppStore();
    void openAppStoreOnApp(const std::string& appId);
    std::string rateItLink() const;
    // The store sheet closed: it goes, and the promotion with it.
    void productViewControllerDidFinish(StoreProductViewController& sheet) override;
    const std::shared_ptr<StoreProductViewController>& storeSheet() const { return storeSheet_; }

    void prepareCache();
    void initCache();
    void clearCache();
    void requestImageForCampaign(const std::shared_ptr<Campaign>& campaign);
    void setImageForCampaignId(const std::shared_ptr<ImageAsset>& image, const std::string& campaignId);
    // The file's modification date in seconds since 1970 (1 January 2001 when missing).
    double getFileModificationDate();

    void connectionDidFail(URLCacheConnection& connection) override;
    void connectionDidFinishWithURL(URLCacheConnection& connection, const std::string& url) override;

    const std::filesystem::path& dataPath() const { return dataPath_; }
    const std::filesystem::path& filePath() const { return filePath_; }
    double fileDate() const { return fileDate_; }
    const std::shared_ptr<URLCacheConnection>& connection() const { return connection_; }
    const std::shared_ptr<Campaign>& campaign() const { return campaign_; }
    const std::string& location() const { return location_; }
    const std::vector<std::shared_ptr<Campaign>>& campaignArray() const { return campaignArray_; }
    const std::shared_ptr<Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<Button>& installButton() const { return installButton_; }

private:
    void setUpCloseButton();
    void setUpInstallButton();
    Value notificationInfo() const;

    std::shared_ptr<Campaign> campaign_;
    std::string location_;
    std::vector<std::shared_ptr<Campaign>> campaignArray_;
    std::shared_ptr<Button> closeButton_, installButton_;
    std::filesystem::path dataPath_, filePath_;
    double fileDate_ = URLCacheConnection::kReferenceDate;
    std::shared_ptr<URLCacheConnection> connection_;
    // Every download still running, so one for another image is not dropped.
    std::vector<std::shared_ptr<URLCacheConnection>> downloads_;
    std::shared_ptr<StoreProductViewController> storeSheet_;
};

}  // namespace qm
