/*
 * Shows one promoted campaign in full screen, with an install button carrying its image and a
 * close button, and keeps campaign images cached on disk. For display, setupCampaign comes before
 * setupButtonsAndLocation; the buttons then post a notice and lead to the store or to closing. For
 * images, requestImageForCampaign either loads a recent file at once or starts a download whose
 * answer returns through connectionDidFinishWithURL, and both ways end in setImageForCampaignId.
 * The two paths share campaignArray_, the campaigns waiting for an image, and filePath_ with
 * fileDate_, which describe the file handled last.
 */
#include "libs/ads/LarkPromoViewController.h"

#include <sys/stat.h>
#include <fcntl.h>

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Paths.h"
#include "libs/ads/Campaign.h"
#include "libs/ads/LarkPromoBannerView.h"
#include "libs/ads/LarkPromoController.h"
#include "libs/ads/StoreProductViewController.h"
#include "platform/Device.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/ImageAsset.h"
#include "ui/Window.h"

namespace qm {
namespace {

// With no device object the answer is false, so the phone sizes apply.
bool onTablet() {
    const auto& device = Platform::shared().device;
    return device && device->idiom() == Idiom::Tablet;
}

// Sets a file's modification date (seconds since 1970); false when it cannot.
bool setModificationDate(const std::filesystem::path& path, double when) {
    // The first entry is the access time and the second the modification time; both get the same
    // value. The fraction goes into nanoseconds: 12.25 becomes 12 s and 250000000 ns.
    timespec times[2];
    times[0].tv_sec = time_t(when);
    times[0].tv_nsec = long((when - std::floor(when)) * 1e9);
    times[1] = times[0];
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

}  // namespace

LarkPromoViewController::LarkPromoViewController() { prepareCache(); }

LarkPromoViewController::~LarkPromoViewController() {
    // Transfers still listed are cancelled, since the screen they would report to is going away.
    for (const auto& download : downloads_) download->cancel();
}

void LarkPromoViewController::prepareCache() {
    // Our URL loading keeps no process-wide response cache, so there is none to switch off.
    campaignArray_.clear();
    initCache();
}

void LarkPromoViewController::initCache() {
    dataPath_ = Paths::shared().documents() / "URLCache";
    std::string error;
    if (!makePrivateDirectory(dataPath_, &error))
        QM_LOG_ERROR("cross-promotion: the image folder %s cannot be made (%s)", dataPath_.string().c_str(), error.c_str());
}

void LarkPromoViewController::clearCache() {
    std::error_code ec;
    // The error_code form reports instead of throwing, and a folder that is already absent is no
    // error. The folder is made again at once because later downloads are written straight into
    // it.
    std::filesystem::remove_all(dataPath_, ec);
    std::string error;
    if (ec || !makePrivateDirectory(dataPath_, &error))
        QM_LOG_ERROR("erro ao limpar cache %s", (ec ? ec.message() : error).c_str());
}

// ---- the screen ------------------------------------------------------------------------

void LarkPromoViewController::loadView() {
    Window* window = Window::keyWindow();
    // Without a key window the view falls back to 480 x 320, so the button layout still has a size
    // to work from.
    const Size size = window ? window->bounds().size : Size{480, 320};
    auto root = std::make_shared<View>(Rect{{0, 0}, size});
    root->setBackgroundColor(Color{0, 0, 0, 0.95f});
    root->setUserInteractionEnabled(true);
    setView(root);
}

void LarkPromoViewController::viewDidLoad() {
    setUpInstallButton();
    setUpCloseButton();
}

void LarkPromoViewController::setUpCloseButton() {
    const Rect b = view()->bounds();
    const float side = onTablet() ? 60 : 30;
    closeButton_ = std::make_shared<Button>(Rect{0, 0, side, side});
    closeButton_->setBackgroundImageForState(ImageAsset::named("Button_x.png"), ControlStateNormal);
    // The centre is a fraction of the view: at 480 x 320 it is (456, 16), so the 30-point button
    // spans x 441 to 471 and y 1 to 31. The flexible left and bottom margins keep it in the top
    // right corner when the view is resized.
    closeButton_->setCenter({b.size.width * 0.95f, b.size.height * 0.05f});
    closeButton_->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleBottomMargin);
    closeButton_->addTarget(this, [this](View*) { closeButtonAction(); }, ControlEventTouchUpInside);
    view()->addSubview(closeButton_);
}

void LarkPromoViewController::setUpInstallButton() {
    const Rect b = view()->bounds();
    installButton_ = std::make_shared<Button>(Rect{0, 0, b.size.width * 0.8f, b.size.height * 0.8f});
    installButton_->setCenter({b.size.width / 2, b.size.height / 2});
    installButton_->addTarget(this, [this](View*) { openAppStore(); }, ControlEventTouchUpInside);
    view()->addSubview(installButton_);
}

// The campaign becomes the one on display and also joins the waiting list. The same campaign may
// be queued twice; setImageForCampaignId removes every match.
void LarkPromoViewController::setupCampaign(const std::shared_ptr<Campaign>& campaign) {
    if (!campaign) return;
    campaign_ = campaign;
    campaignArray_.push_back(campaign);
}

void LarkPromoViewController::setupButtonsAndLocation(const std::string& location) {
    location_ = location;
    view();  // the buttons come with the view
    // The button takes the image the campaign holds at this moment, so the campaign must be set
    // first.
    if (campaign_) installButton_->setBackgroundImageForState(campaign_->campImage(), ControlStateNormal);
}

Value LarkPromoViewController::notificationInfo() const {
    Value info = Value::dictionary();
    info.set("location", location_);
    if (campaign_) info.set("campaign", LarkPromoBannerView::campaignInfo(*campaign_));
    return info;
}

void LarkPromoViewController::closeButtonAction() {
    NotificationCenter::defaultCenter().post(kClosed, this, notificationInfo());
    closePopUp();
}

// Takes the oldest entry off the waiting list, if there is one, since erasing from an empty vector
// is undefined. The isViewLoaded test keeps view() from building the screen merely to remove it.
void LarkPromoViewController::closePopUp() {
    if (!campaignArray_.empty()) campaignArray_.erase(campaignArray_.begin());
    if (isViewLoaded()) view()->removeFromSuperview();
}

void LarkPromoViewController::openAppStore() {
    NotificationCenter::defaultCenter().post(kInstallClicked, this, notificationInfo());
    if (campaign_) openAppStoreOnApp(campaign_->appId());
    // Without the store sheet the store opens outside the game: the promotion has done its work.
    if (!storeSheet_) closePopUp();
}

void LarkPromoViewController::openAppStoreOnApp(const std::string& appId) {
    storeSheet_ = LarkPromoController::openAppStoreOnApp(appId, this);
}

std::string LarkPromoViewController::rateItLink() const {
    return LarkPromoController::rateItLink(campaign_ ? campaign_->appId() : std::string());
}

void LarkPromoViewController::productViewControllerDidFinish(StoreProductViewController& sheet) {
    LarkPromoController::dismissStoreSheet(sheet);
    // The comparison leaves a different, later sheet alone. The reset comes after the last use of
    // the reference, because it may release the sheet's last owner.
    if (storeSheet_.get() == &sheet) storeSheet_.reset();
    closePopUp();
}

// ---- the image cache -----------------------------------------------------------------------

double LarkPromoViewController::getFileModificationDate() {
    // A missing file keeps this date and is not logged, as that is the normal state before the
    // first download. The date read is that of filePath_, so callers set the path first.
    fileDate_ = URLCacheConnection::kReferenceDate;
    struct stat info{};
    if (::stat(filePath_.c_str(), &info) == 0) {
        fileDate_ = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
    } else if (errno != ENOENT) {
        QM_LOG_ERROR("erro ao pegar a data de modificação da imagem");
    }
    return fileDate_;
}

void LarkPromoViewController::requestImageForCampaign(const std::shared_ptr<Campaign>& campaign) {
    if (!campaign) return;
    // The file is named from the checked image name, never from URL text.
    const std::string name = campaign->imageFileName();
    if (name.empty() || !Campaign::isSafeName(campaign->campaignId())) {
        Log::summarised("cross-promotion: campaigns without a safe image name", LogLevel::Error,
                        "cross-promotion: campaign \"%s\" has no safe image name; no image",
                        excerpt(campaign->campaignId(), 40).c_str());
        return;
    }
    filePath_ = dataPath_ / name;
    getFileModificationDate();
    const double now = Clock::shared().now();
    // The absolute value also catches a file dated far in the future, as after the clock was set
    // back; a plain difference would be negative and the file would pass as fresh.
    if (std::fabs(now - fileDate_) > kMaxImageAge) {
        std::shared_ptr<URLCacheConnectionDelegate> self =
            std::dynamic_pointer_cast<LarkPromoViewController>(ViewController::shared_from_this());
        // The file name and campaign id travel with the connection, because filePath_ may belong
        // to another request by the time the answer comes.
        connection_ = URLCacheConnection::initWithURLDelegate(campaign->imageName(), self, campaign->campaignId(), name);
        if (connection_->isRunning()) downloads_.push_back(connection_);
        return;
    }
    std::string error;
    if (auto image = ImageAsset::fromFile(filePath_, &error)) setImageForCampaignId(image, campaign->campaignId());
    else QM_LOG_ERROR("cross-promotion: the cached image %s is unusable (%s)", filePath_.string().c_str(), error.c_str());
}

// The cached file and its date are untouched, so a stale image is asked for again at the next
// request.
void LarkPromoViewController::connectionDidFail(URLCacheConnection& connection) {
    // The campaign stays pending.
    std::erase_if(downloads_, [&](const auto& d) { return d.get() == &connection; });
}

void LarkPromoViewController::connectionDidFinishWithURL(URLCacheConnection& connection, const std::string&) {
    // Holds the connection through this method, as the erase below may drop an owner while its
    // body and names are still needed.
    auto keep = connection.shared_from_this();
    std::erase_if(downloads_, [&](const auto& d) { return d.get() == &connection; });
    filePath_ = dataPath_ / connection.fileName();
    const bool success = connection.status() >= 200 && connection.status() < 300;
    const auto& body = connection.receivedData();
    std::error_code ec;
    bool exists = std::filesystem::exists(filePath_, ec);
    if (exists) getFileModificationDate();
    // The file's date is the time of its last successful check, not of its making. If that was
    // 1000, a server date of 900 keeps the file and 1100 replaces it.
    const bool newer = !exists || connection.lastModified() > fileDate_;
    if (!success) {
        Log::summarised("cross-promotion: image server errors", LogLevel::Warning,
                        "cross-promotion: the image server answered %d; the cached image stays", connection.status());
        return;
    }
    if (newer) {
        // Only a body that is an image replaces the file, and atomically.
        if (!ImageCodec::decodeMemory(std::span<const uint8_t>(body.data(), body.size())).image.has_value()) {
            Log::summarised("cross-promotion: downloads that are no image", LogLevel::Warning,
                            "cross-promotion: the downloaded %s is no image; the cached image stays",
                            connection.fileName().c_str());
            return;
        }
        std::string error;
        if (!atomicWriteFile(filePath_, std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), &error)) {
            QM_LOG_ERROR("erro ao procurar imagem %s", error.c_str());
            return;
        }
        ::chmod(filePath_.c_str(), 0600);
        QM_LOG_INFO("Nova imagem no cache");
    } else {
        QM_LOG_INFO("Cache está atualizado");
    }
    // Stamped in both cases, so an unchanged image also starts a new period of kMaxImageAge. The
    // early returns above skip this, which leaves the file stale and due for another try.
    if (!setModificationDate(filePath_, Clock::shared().now())) QM_LOG_ERROR("erro ao procurar imagem %s", filePath_.c_str());
    std::string error;
    // Read from the file rather than from the body, so that a kept image and a replaced one are
    // handled alike.
    auto image = ImageAsset::fromFile(filePath_, &error);
    if (!image) {
        QM_LOG_ERROR("cross-promotion: the cached image %s is unusable (%s)", filePath_.string().c_str(), error.c_str());
        return;
    }
    setImageForCampaignId(image, connection.campaignId());
}

void LarkPromoViewController::setImageForCampaignId(const std::shared_ptr<ImageAsset>& image, const std::string& campaignId) {
    getFileModificationDate();
    // Runs backwards so that an erase does not shift entries still to be visited. With A, B, A and
    // the id of A, index 2 goes, 1 is passed over, 0 goes, and B remains.
    for (size_t i = campaignArray_.size(); i-- > 0;) {
        if (campaignArray_[i]->campaignId() != campaignId) continue;
        campaignArray_[i]->setImage(image);
        campaignArray_.erase(campaignArray_.begin() + long(i));
    }
    // A campaign whose download failed is still listed and holds this notice back. A call that
    // finds the list already empty posts it again, so observers may hear it more than once.
    if (campaignArray_.empty()) NotificationCenter::defaultCenter().post(LarkPromoController::kAllImagesReceived, this);
}

}  // namespace qm
