/*
 * Keeps the list of cross-promotion campaigns, chooses which to show and opens the store for them.
 * The list is loaded from its file at construction, and a download replaces it while carrying over
 * the remaining counts and matching images. Full-screen campaigns are drawn by weight among those
 * with an image, banner campaigns by an even draw. The full-screen view exists only after start(),
 * and image requests go through it too, so both depend on that call. Changes are saved by one
 * queued write, and work that may run after the controller is gone checks the alive_ token first.
 */
#include "libs/ads/LarkPromoController.h"

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <cmath>

#include "core/FileUtil.h"
#include "core/KeyedArchive.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Paths.h"
#include "core/Random.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "core/SharedInstance.h"
#include "libs/ads/AdsControllerInterstitialAdapter.h"
#include "libs/ads/Campaign.h"
#include "libs/ads/LarkPromoBannerView.h"
#include "libs/ads/LarkPromoViewController.h"
#include "libs/ads/PromoRemoteConfig.h"
#include "libs/ads/StoreProductViewController.h"
#include "platform/Device.h"
#include "platform/LinkOpener.h"
#include "platform/Platform.h"
#include "ui/ImageAsset.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace qm {
namespace {

using SharedPromo = SharedInstance<LarkPromoController, true>;

bool inTheRightCountry(const Campaign& campaign) {
    return LarkPromoBannerView::isInTheRightCountry(campaign.countryCodeArray());
}

// A dotted version of numbers only ("2.10").
bool isVersionText(const std::string& text) {
    // "2.10" passes; ".5", "2.", "2..1" and "2.1b" do not. The flag below catches two dots in a
    // row.
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    bool lastDot = false;
    for (unsigned char c : text) {
        if (c == '.') {
            if (lastDot) return false;
            lastDot = true;
        } else if (!std::isdigit(c)) {
            return false;
        } else {
            lastDot = false;
        }
    }
    return true;
}

// The list may give the store id as text or as a number: 123456 becomes "123456", while 12.5 and
// -1 become empty. Text is passed on unchecked, since openAppStoreOnApp() tests the id before use.
std::string appIdText(const Value& value) {
    if (value.isString()) return value.asString();
    if (value.isNumber() && std::floor(value.asDouble()) == value.asDouble() && value.asDouble() >= 0)
        return std::to_string(value.asInt());
    return {};
}

}  // namespace

LarkPromoController& LarkPromoController::instance() {
    return SharedPromo::get([] { return std::unique_ptr<LarkPromoController>(new LarkPromoController()); });
}

void LarkPromoController::setInstance(std::nullptr_t) { SharedPromo::reset(); }

LarkPromoController::LarkPromoController() {
    // load() can end in reset(), which queues a save, so a write may already be pending when the
    // constructor returns.
    load();
    NotificationCenter::defaultCenter().addObserver(this, kAllImagesReceived, [this](const Notification&) { allImagesReceived(); });
}

LarkPromoController::~LarkPromoController() {
    // The observer captured a bare pointer to this object, so it has to go before the object does.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The queued task will find alive_ expired and do nothing, which leaves this as the last
    // chance to write.
    if (savePending_) writeNow();  // a queued save is not lost
}

void LarkPromoController::start() {
    // Further calls keep the existing view and whatever campaign it holds.
    if (!promoView_) promoView_ = std::make_shared<LarkPromoViewController>();
}

// ---- locations -----------------------------------------------------------------------

void LarkPromoController::setLarkPromoInterstitialPlacements(const std::vector<std::string>& locations) {
    allInterstitialLocations_ = std::set<std::string>(locations.begin(), locations.end());
}

void LarkPromoController::includeInterstitialLocations(const std::string& location) {
    // Without a list each location is admitted already; starting one here would shut out all the
    // others.
    if (allInterstitialLocations_) allInterstitialLocations_->insert(location);
}

// While the list is empty each banner location is admitted, so the first one added narrows that to
// itself alone.
void LarkPromoController::includeBannerLocation(const std::string& location) { allBannerLocations_.push_back(location); }

bool LarkPromoController::isMeetingLocation(const std::string& location) const {
    return !allInterstitialLocations_ || allInterstitialLocations_->empty() || allInterstitialLocations_->count(location);
}

bool LarkPromoController::isMeetingBannerLocation(const std::string& location) const {
    return allBannerLocations_.empty() ||
           std::find(allBannerLocations_.begin(), allBannerLocations_.end(), location) != allBannerLocations_.end();
}

// ---- choosing ------------------------------------------------------------------------

std::vector<std::shared_ptr<Campaign>> LarkPromoController::validCampaignsToShow() const {
    // A valid campaign may still lack its image. This answers whether there is something worth
    // fetching; cachedCampaignsToShow() narrows it to what can go on screen now.
    std::vector<std::shared_ptr<Campaign>> valid;
    for (const auto& campaign : allCampaigns_)
        if (campaign->isActive() && !campaign->isBanner() && campaign->campaignCount() > 0 && inTheRightCountry(*campaign))
            valid.push_back(campaign);
    return valid;
}

std::vector<std::shared_ptr<Campaign>> LarkPromoController::cachedCampaignsToShow() const {
    std::vector<std::shared_ptr<Campaign>> cached;
    for (const auto& campaign : validCampaignsToShow())
        if (campaign->campImage()) cached.push_back(campaign);
    return cached;
}

bool LarkPromoController::hasValidCampaignToShowAtLocation(const std::string& location) const {
    return isMeetingLocation(location) && !validCampaignsToShow().empty();
}

bool LarkPromoController::hasCachedCampaignToShowAtLocation(const std::string& location) const {
    return isMeetingLocation(location) && !cachedCampaignsToShow().empty();
}

// Adds the weights as they are and drops the fraction only at the end: 2.5 and 1.2 give 3.
// Negative weights add nothing, in step with weightedChoice().
int64_t LarkPromoController::totalRelevance(const std::vector<std::shared_ptr<Campaign>>& candidates) {
    double total = 0;
    for (const auto& campaign : candidates) total += std::max(0.0f, campaign->relevance());
    return int64_t(total);
}

// Walks down from the total, giving each candidate the numbers between the old and the new
// remainder. With weights 3, 1 and 2 the total is 6: r from 3 to 5 takes the first, 2 the second,
// 0 and 1 the third. The remainder ends at 0 or lower, so an r of 0 or more finds a candidate in a
// non-empty list; an empty list gives null.
std::shared_ptr<Campaign> LarkPromoController::weightedChoice(const std::vector<std::shared_ptr<Campaign>>& candidates,
                                                              int64_t r) {
    double remaining = double(totalRelevance(candidates));
    for (const auto& campaign : candidates) {
        // A negative weight would widen the range below the others: it counts as 0.
        remaining = double(int64_t(remaining - std::max(0.0f, campaign->relevance())));
        if (double(r) >= remaining) return campaign;
    }
    return nullptr;
}

std::shared_ptr<Campaign> LarkPromoController::campaignToShow() const {
    const auto candidates = cachedCampaignsToShow();
    if (candidates.empty()) return nullptr;
    const int64_t total = totalRelevance(candidates);
    // With a total of 0 there is no range to draw from, so r is 0 and the first candidate wins.
    // The cap keeps a huge total from wrapping when it is narrowed to 32 bits.
    const int64_t r = total > 0 ? int64_t(Random::ads().uniform(uint32_t(std::min<int64_t>(total, UINT32_MAX)))) : 0;
    return weightedChoice(candidates, r);
}

// Draws without regard to relevance, remaining count, country or image, so callers check what they
// need. Each call draws afresh, and two calls in a row may return different campaigns.
std::shared_ptr<Campaign> LarkPromoController::bannerCampaign() const {
    std::vector<std::shared_ptr<Campaign>> banners;
    for (const auto& campaign : allCampaigns_)
        if (campaign->isActive() && campaign->isBanner()) banners.push_back(campaign);
    if (banners.empty()) return nullptr;
    return banners[Random::ads().next() % banners.size()];
}

// insertCampaigns() relies on this searching the stored list while the new one is still being
// built.
std::shared_ptr<Campaign> LarkPromoController::hasCampaignWithId(const std::string& campaignId) const {
    for (const auto& campaign : allCampaigns_)
        if (campaign->campaignId() == campaignId) return campaign;
    return nullptr;
}

// ---- full screen -----------------------------------------------------------------------

bool LarkPromoController::showPromoViewAtLocationSuccessFailure(const std::string& location, SuccessHandler success,
                                                                FailureHandler failure) {
    if (isMeetingLocation(location)) {
        auto campaign = campaignToShow();
        if (!campaign) {
            // Nothing can be shown now, so a newer list is asked for. This showing still counts as
            // failed and runs the failure callback below.
            checkForNewCampaigns();
        } else if (campaign->campImage() && campaign->isActive() && campaign->campaignCount() > 0 && promoView_) {
            Window* window = Window::keyWindow();
            if (window) {
                promoView_->setupCampaign(campaign);
                const auto& subviews = window->subviews();
                // The promotion goes into the window's first subview, or into the window itself
                // when it has none.
                View* host = subviews.empty() ? static_cast<View*>(window) : subviews.front().get();
                promoView_->view()->setFrame(window->bounds());
                host->addSubview(promoView_->view());
                promoView_->setupButtonsAndLocation(location);
                // Counted only once the view is up, so a showing that fails for want of a window
                // costs nothing: a count of 3 goes to 2 only here. Unlimited campaigns count down
                // from 1000000000 in the same way.
                campaign->decrementCount();
                save();
                if (success) success(campaign);
                return true;
            }
            QM_LOG_ERROR("cross-promotion: no window to show the promotion in");
        } else {
            requestCampaignImage(campaign);
        }
    }
    if (failure) failure();
    return false;
}

// ---- the downloaded list -------------------------------------------------------------------

void LarkPromoController::checkForNewCampaigns() {
    std::lock_guard lock(lock_);
    auto config = PromoRemoteConfig::sharedInstance();
    if (config->remoteFileLocation().empty()) {
        Log::once("crosspromo.nourl", LogLevel::Info, "cross-promotion: no campaign list URL; the stored campaigns stay");
        return;
    }
    // The callbacks capture this object bare, and the download may finish after it is gone; the
    // token tells them so.
    std::weak_ptr<bool> alive = alive_;
    config->executeBlockWhenDownloadedOnFailure(
        [this, alive] {
            if (alive.expired()) return;
            // The order matters: images are requested for the list that this call has just put in
            // place.
            insertCampaignsFromRemoteConfig();
            requestAllCampaignsImages();
        },
        [](const HTTPError&) { QM_LOG_WARN("erro ao fazer download"); });
    // Comes after the callbacks are set, so that a quick result finds them.
    config->downloadIfNeeded();
}

void LarkPromoController::insertCampaignsFromRemoteConfig() {
    insertCampaigns(PromoRemoteConfig::sharedInstance()->campaignArray());
}

// Builds a fresh list from the download and swaps it in at the end. Campaigns that the download no
// longer names are dropped, and an empty list clears them all, while something that is no list
// changes nothing. A bad entry costs only itself: it is either skipped or kept as inactive.
void LarkPromoController::insertCampaigns(const Value& entries) {
    if (!entries.isArray()) {
        QM_LOG_ERROR("cross-promotion: the list's \"campaigns\" is no list; the stored campaigns stay");
        return;
    }
    const auto& device = Platform::shared().device;
    // Becomes the folder between the campaign id and the image name, so tablets and phones fetch
    // different pictures.
    const std::string deviceWord = device && device->idiom() == Idiom::Tablet ? "ipad" : "iphone";
    const std::string version = device ? device->appVersion() : std::string();
    const std::string base = Settings::shared().getString("ads.crossPromo.imageBaseUrl");
    std::vector<std::shared_ptr<Campaign>> merged;
    size_t index = 0;
    for (const Value& entry : entries.asArray()) {
        ++index;
        if (!entry.isDictionary()) {
            Log::summarised("cross-promotion: campaigns that are no object", LogLevel::Error,
                            "cross-promotion: campaign %zu is no object; skipped", index);
            continue;
        }
        const Value& id = entry["id"];
        const Value& image = entry["image"];
        // Both become folder and file names of the image cache.
        if (!id.isString() || !Campaign::isSafeName(id.asString()) || !image.isString() ||
            !Campaign::isSafeName(image.asString())) {
            Log::summarised("cross-promotion: campaigns without a safe id and image", LogLevel::Error,
                            "cross-promotion: campaign %zu has no safe \"id\" and \"image\" (\"%s\", \"%s\"); skipped",
                            index, excerpt(id.isString() ? id.asString() : "", 40).c_str(),
                            excerpt(image.isString() ? image.asString() : "", 40).c_str());
            continue;
        }
        const Value& relevance = entry["relevance"];
        const Value& count = entry["count"];
        float weight = relevance.isNumber() ? float(relevance.asDouble()) : 0.0f;
        // NaN is not below 0, so the finite test is needed to catch it. Either NaN or infinity
        // would spoil the sum in totalRelevance().
        if (weight < 0 || !std::isfinite(weight)) {
            Log::summarised("cross-promotion: campaigns with a relevance below 0", LogLevel::Warning,
                            "cross-promotion: campaign \"%s\" has a relevance below 0; it counts as 0",
                            id.asString().c_str());
            weight = 0;
        }
        // A count that is missing, negative or 2000000000 and above stays 0, which the constructor
        // takes as no limit. The upper bound keeps the value within 32 bits.
        int32_t times = 0;
        if (count.isNumber() && count.asDouble() >= 0 && count.asDouble() < 2e9) times = int32_t(count.asInt());
        // Base "b/", id "c1" and image "a.png" give "b/c1/iphone/a.png" on a phone. The base is
        // joined to the id as it stands, so it has to bring its own closing slash.
        auto campaign = std::make_shared<Campaign>(id.asString(), appIdText(entry["app_id"]),
                                                   base + id.asString() + "/" + deviceWord + "/" + image.asString(),
                                                   weight, times);
        campaign->setBanner(false);
        // An "active" that is missing or of another type means inactive. The checks after this one
        // can only switch the campaign off, never back on.
        campaign->setIsActive(entry["active"].isBool() || entry["active"].isNumber() ? entry["active"].asBool() : false);
        const Value& type = entry["type"];
        if (type.isString() && type.asString() == "banner") campaign->setBanner(true);
        else if (type.isString() && type.asString() == "interstitial") campaign->setBanner(false);
        else campaign->setIsActive(false);
        // Without the key there is no version limit. With the key, a value that is no readable
        // version switches the campaign off instead of being ignored.
        if (entry.asDictionary().count("min_version")) {
            const Value& minimum = entry["min_version"];
            if (!minimum.isString() || !isVersionText(minimum.asString())) {
                Log::summarised("cross-promotion: campaigns with an unreadable min_version", LogLevel::Warning,
                                "cross-promotion: campaign \"%s\" has an unreadable \"min_version\"; inactive",
                                id.asString().c_str());
                campaign->setIsActive(false);
            } else if (AdsControllerInterstitialAdapter::compareVersions(minimum.asString(), version) > 0) {
                // A minimum equal to the app's version does not get here, so the campaign may run
                // from that version on.
                campaign->setIsActive(false);
            }
        }
        const Value& country = entry["country"];
        std::vector<std::string> countries;
        // No "country" means each country, as an empty list does. One entry that is no text spoils
        // the whole list: ["BR", 5] leaves the campaign inactive with no countries.
        if (!country.isNull()) {
            bool texts = country.isArray();
            if (texts)
                for (const Value& code : country.asArray()) {
                    if (!code.isString()) texts = false;
                    else countries.push_back(code.asString());
                }
            if (!texts) {
                Log::summarised("cross-promotion: campaigns with an unreadable country", LogLevel::Warning,
                                "cross-promotion: campaign \"%s\" has a \"country\" that is no list of texts; inactive",
                                id.asString().c_str());
                campaign->setIsActive(false);
                countries.clear();
            }
        }
        campaign->setCountry(std::move(countries));
        // The downloaded count applies only to an id not seen before. A campaign listed with 5 and
        // shown twice keeps its 3 through the next download, so downloading again does not refill
        // it. The picture is taken over only while its URL is the same; otherwise it has to be
        // fetched anew.
        if (auto old = hasCampaignWithId(campaign->campaignId())) {
            campaign->setCount(old->campaignCount());
            if (old->imageName() == campaign->imageName()) campaign->setImage(old->campImage());
        }
        merged.push_back(campaign);
    }
    // Replaced only now because the lookups above read the old list. The entries are new objects,
    // so a view set up earlier goes on holding the old one.
    allCampaigns_ = std::move(merged);
    save();
}

void LarkPromoController::requestAllCampaignsImages() {
    // Looping over a copy keeps the loop valid should the list be replaced while requests go out.
    const auto campaigns = allCampaigns_;
    for (const auto& campaign : campaigns)
        if (campaign->isActive()) requestCampaignImage(campaign);
}

// Does nothing before start(). The shared full-screen view is left set to this campaign, which is
// why showing a promotion sets its own campaign again just beforehand.
void LarkPromoController::requestCampaignImage(const std::shared_ptr<Campaign>& campaign) {
    if (!promoView_ || !campaign) return;
    promoView_->setupCampaign(campaign);
    promoView_->requestImageForCampaign(campaign);
}

// ---- banners -------------------------------------------------------------------------------

std::shared_ptr<LarkPromoBannerView> LarkPromoController::bannerViewWithSizeAndOriginLocation(Size size, Point origin,
                                                                                             const std::string& location) {
    auto banner = std::make_shared<LarkPromoBannerView>(Rect{origin, size});
    banner->setLocation(location);
    // Without a banner campaign the view is still returned, but it counts as not loaded until one
    // is set up. With one, the showing is counted when the view is made, before it is known to be
    // displayed.
    if (auto campaign = bannerCampaign()) {
        campaign->decrementCount();
        banner->setupCampaign(campaign);
        banner->setupButtons();
    }
    return banner;
}

void LarkPromoController::addBannerViewWithSizeAndOrigin(Size, Point) {
    auto campaign = bannerCampaign();
    Window* window = Window::keyWindow();
    // The remaining count is tested here because bannerCampaign() does not look at it.
    if (!campaign || !campaign->isActive() || campaign->campaignCount() <= 0 || !window) return;
    auto banner = std::make_shared<LarkPromoBannerView>(Rect{0, 0, 200, 50});
    banner->setupCampaign(campaign);
    banner->setupButtons();
    const auto& subviews = window->subviews();
    (subviews.empty() ? static_cast<View*>(window) : subviews.front().get())->addSubview(banner);
    campaign->decrementCount();
    save();
}

// Tells listeners which banner campaign was drawn, by its id and store id only. With no active
// banner campaign nothing is posted.
void LarkPromoController::allImagesReceived() {
    auto campaign = bannerCampaign();
    if (!campaign) return;
    Value info = Value::dictionary();
    info.set("campaign", LarkPromoBannerView::campaignInfo(*campaign));
    NotificationCenter::defaultCenter().post(kAllCampaignsLoaded, this, info);
}

// ---- the store ------------------------------------------------------------------------------

std::filesystem::path LarkPromoController::filePath() { return Paths::shared().documents() / kStoreFile; }

// A missing file starts an empty list, an unreadable one is moved aside first, and a good one is
// read entry by entry. The error-code form of exists() does not throw; a failed lookup counts as a
// missing file.
void LarkPromoController::load() {
    const auto path = filePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        reset();
        return;
    }
    std::string error;
    std::optional<Value> root;
    if (auto bytes = readFile(path, &error)) root = KeyedArchive::unarchive(*bytes, &error);
    if (!root || !root->isDictionary() || !(*root)["allCampaingns"].isArray()) {
        QM_LOG_ERROR("cross-promotion: %s holds no campaign list (%s); it starts empty", path.string().c_str(),
                     error.empty() ? "no \"allCampaingns\"" : error.c_str());
        // reset() queues a write to this same path, so the old file is moved out of the way before
        // the empty list takes its place.
        if (root || !error.empty()) moveAside(path);
        reset();
        return;
    }
    allCampaigns_.clear();
    // Entries that fromArchive() refuses are left out and the rest stay.
    for (const Value& object : (*root)["allCampaingns"].asArray())
        if (auto campaign = Campaign::fromArchive(object)) allCampaigns_.push_back(campaign);
}

void LarkPromoController::reset() {
    allCampaigns_.clear();
    save();
}

// Several changes before the main loop gets to the task share one write, which stores the list as
// it is at that moment and not as it was when save() was called.
void LarkPromoController::save() {
    if (savePending_) return;
    savePending_ = true;
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([this, alive] {
        // The token is tested first, because reading savePending_ of a destroyed object would
        // already be an error.
        if (!alive.expired() && savePending_) writeNow();
    });
}

void LarkPromoController::writeNow() {
    // Cleared before the attempt, so a change made later can queue a new write. A failed write is
    // logged and not repeated until the next save(); the list in memory stays as it is.
    savePending_ = false;
    Value::Array list;
    for (const auto& campaign : allCampaigns_) list.push_back(campaign->archived());
    Value root = Value::dictionary();
    root.set(kStoreKey, Value(std::move(list)));
    const auto path = filePath();
    std::string error;
    if (!prepareWritableFolder(path.parent_path(), &error) || !atomicWriteFile(path, KeyedArchive::archive(root), &error))
        QM_LOG_ERROR("cross-promotion: the campaigns could not be saved to %s (%s)", path.string().c_str(), error.c_str());
}

std::string LarkPromoController::storePageForApp(const std::string& appId) {
    return Settings::shared().getString("store.webHost") + "/app/id" + appId;
}

bool LarkPromoController::openStorePageForApp(const std::string& appId) {
    // Digits alone cannot add a path or query to the link. False also comes back when the platform
    // has no link opener or the opener returns false.
    if (appId.empty() || appId.size() > 20 ||
        !std::all_of(appId.begin(), appId.end(), [](unsigned char c) { return std::isdigit(c); })) {
        QM_LOG_WARN("cross-promotion: the campaign's store id \"%s\" is no number; no link is opened",
                    excerpt(appId, 40).c_str());
        return false;
    }
    auto links = Platform::shared().links;
    return links && links->openAllowedURL(storePageForApp(appId));
}

namespace {

// The system version read as a number ("6.1" → 6.1); 0 without a device.
double systemVersion() {
    // atof() stops at the first character that does not fit, so "6.1.3" reads as 6.1. That is
    // enough for the comparisons with whole main versions below.
    const auto& device = Platform::shared().device;
    return device ? std::atof(device->systemVersion().c_str()) : 0;
}

bool isStoreItemId(const std::string& appId) {
    // The test for empty is needed because all_of() is true for an empty range.
    return !appId.empty() && appId.size() <= 20 &&
           std::all_of(appId.begin(), appId.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

// Without a device the version is 0, which chooses the link instead of the sheet.
bool LarkPromoController::usesStoreSheet() { return systemVersion() >= 6; }

std::string LarkPromoController::rateItLink(const std::string& appId) {
    const std::string web = Settings::shared().getString("store.webHost");
    // The app scheme replaces the web one, so only the host of the setting is used. The id goes in
    // unchecked in both forms; openAppStoreOnApp() tests it before asking for the link.
    if (systemVersion() >= 7) return "itms-apps://" + LinkOpener::hostOf(web) + "/app/id" + appId + "?mt=8";
    return web + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + appId + "&mt=8";
}

// Follows presented screens to the last one, stepping from a presented navigation stack to its top
// screen. If the root presents a stack whose top screen presents a sheet, the sheet is the answer.
// A root that is itself a stack is not stepped into. Null without a window or a root screen.
ViewController* LarkPromoController::frontMostScreen() {
    Window* window = Window::keyWindow();
    ViewController* screen = window ? window->rootViewController().get() : nullptr;
    while (screen && screen->presentedViewController()) {
        screen = screen->presentedViewController();
        if (auto* stack = dynamic_cast<NavigationController*>(screen); stack && stack->topViewController())
            screen = stack->topViewController();
    }
    return screen;
}

// Returns the sheet it presented, or null. Null is not always a failure: on systems before 6 the
// store opens through a link and there is no sheet to return.
std::shared_ptr<StoreProductViewController> LarkPromoController::openAppStoreOnApp(
    const std::string& appId, StoreProductViewControllerDelegate* listener) {
    if (!isStoreItemId(appId)) {
        QM_LOG_WARN("cross-promotion: the campaign's store id \"%s\" is no number; no store is opened",
                    excerpt(appId, 40).c_str());
        return nullptr;
    }
    if (!usesStoreSheet()) {
        const auto& links = Platform::shared().links;
        if (links) links->openAllowedURL(rateItLink(appId));
        return nullptr;
    }
    ViewController* front = frontMostScreen();
    if (!front) {
        QM_LOG_WARN("cross-promotion: no screen to show the store over");
        return nullptr;
    }
    auto sheet = std::make_shared<StoreProductViewController>();
    // Set before presenting, so the listener is in place by the time the player can close the
    // sheet.
    sheet->setDelegate(listener);
    front->presentViewController(sheet, true);
    // The callback captures nothing, so it may run after the caller is gone. A failed load is only
    // logged and does not take the sheet down here.
    sheet->loadProductWithItemIdentifier(appId, [](bool, const std::optional<StoreError>& error) {
        if (error)
            QM_LOG_WARN("Error %s with User Info %s.", error->domain.c_str(),
                        ("{code = " + std::to_string(error->code) + "}").c_str());
    });
    return sheet;
}

void LarkPromoController::dismissStoreSheet(StoreProductViewController& sheet) {
    QM_LOG_INFO("hora de fechar");
    // Only the presenting screen can take the sheet down; a sheet that nobody presents is left
    // alone.
    if (ViewController* presenter = sheet.presentingViewController()) presenter->dismissViewController(false);
}

}  // namespace qm
