/*
 * Manages the banners of one screen location and shows at most one at a time. Banners enter
 * through addBanner, which wires each by its type and requests a choice; load results and setting
 * changes request one too. The choice runs later on the main run loop, walks the provider order
 * from AdsController and shows the first loaded view. The "admob" kind may have several views,
 * whose number is adjusted to the configured boost. Callbacks and posted tasks hold the slot
 * weakly, so it must be owned by a shared_ptr.
 */
#include "libs/ads/BannerController.h"

#include <algorithm>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "libs/ads/AdMobBannerView.h"
#include "libs/ads/AdsController.h"
#include "libs/ads/AdsControllerGADBannerDelegate.h"
#include "libs/ads/AdsControllerIAdsBannerDelegate.h"
#include "libs/ads/AdsControllerMPBannerDelegate.h"
#include "libs/ads/BannerContainerView.h"
#include "libs/ads/Campaign.h"
#include "libs/ads/IAdBannerView.h"
#include "libs/ads/LarkPromoBannerView.h"
#include "libs/ads/LarkPromoController.h"
#include "libs/ads/MoPubBannerView.h"

namespace qm {

std::shared_ptr<BannerController> BannerController::initWithLocationAndViewController(const std::string& location,
                                                                                     ViewController* viewController) {
    auto slot = std::make_shared<BannerController>(location, viewController);
    // Observing has to wait until the shared_ptr exists: inside the constructor weak_from_this
    // would be empty and no notification would ever reach the slot.
    slot->observe();
    return slot;
}

BannerController::BannerController(std::string location, ViewController* viewController)
    : moPubBannerDelegate_(std::make_shared<AdsControllerMPBannerDelegate>()),
      viewController_(viewController),
      name_(std::move(location)) {
    moPubBannerDelegate_->setRootViewController(viewController_);
}

BannerController::~BannerController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // The views outlive the slot in their container: their link to it is gone.
    for (const auto& view : adMobBanners_) view->setActiveBannerController(nullptr);
}

void BannerController::observe() {
    // addBanner calls this as well, which covers a slot made without
    // initWithLocationAndViewController; the flag prevents a second registration.
    if (observing_) return;
    observing_ = true;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const void* ads = &AdsController::instance();
    std::weak_ptr<BannerController> weak = weak_from_this();
    auto forward = [weak](void (BannerController::*call)()) {
        return [weak, call](const Notification&) {
            if (auto self = weak.lock()) ((*self).*call)();
        };
    };
    center.addObserver(this, kAdMobUnitIdChanged, forward(&BannerController::adMobUnitIdChanged), ads);
    center.addObserver(this, kAdMobBannerCountChanged, forward(&BannerController::adMobBannerCountChanged), ads);
    center.addObserver(this, AdsController::kBannerEnabledChanged, forward(&BannerController::bannerEnabledChanged), ads);
    center.addObserver(this, LarkPromoController::kAllCampaignsLoaded, [weak](const Notification& n) {
        if (auto self = weak.lock()) self->campaignsLoaded(n.userInfo);
    });
}

// ---- adding banners ------------------------------------------------------------------

void BannerController::addContainer(const std::shared_ptr<BannerContainerView>& container) {
    if (container) bannerContainers_.push_back(container);
}

void BannerController::addBanner(const std::shared_ptr<View>& bannerView) {
    observe();
    // The concrete type decides the wiring. A view of none of the four types, or a null one, is
    // not stored, though a new choice is still requested.
    if (auto iAd = std::dynamic_pointer_cast<IAdBannerView>(bannerView)) {
        setupIAdsBanner(iAd);
    } else if (auto adMob = std::dynamic_pointer_cast<AdMobBannerView>(bannerView)) {
        provider_ = "admob";
        setupAdMobBanner(adMob);
    } else if (auto promo = std::dynamic_pointer_cast<LarkPromoBannerView>(bannerView)) {
        provider_ = "larkpromo";
        setupLarkPromoBanner(promo);
    } else if (auto moPub = std::dynamic_pointer_cast<MoPubBannerView>(bannerView)) {
        provider_ = "mopub";
        setupMoPubBanner(moPub);
    }
    sortBanners();
}

void BannerController::setupIAdsBanner(const std::shared_ptr<IAdBannerView>& view) {
    iAdsBanner_ = view;
    view->setActiveBannerController(shared_from_this());
    view->setDelegate(AdsController::instance().iAdsBannerDelegate());
}

void BannerController::setupAdMobBanner(const std::shared_ptr<AdMobBannerView>& view) {
    adMobBanners_.push_back(view);
    view->setRootViewController(viewController_);
    view->setActiveBannerController(shared_from_this());
    // A delegate the view already has is kept; the shared one only fills a gap. Both links are in
    // place before updateAdMobUnitId starts the request, so its result can be reported.
    if (!view->delegate()) view->setDelegate(AdsController::instance().adMobBannerDelegate());
    updateAdMobUnitId(*view);
    boostAdMobBanners();
}

void BannerController::setupLarkPromoBanner(const std::shared_ptr<LarkPromoBannerView>& view) { larkPromoBanner_ = view; }

void BannerController::setupMoPubBanner(const std::shared_ptr<MoPubBannerView>& view) {
    moPubBanner_ = view;
    view->setAdUnitId(AdsController::instance().mpAdUnitId());
    view->setDelegate(moPubBannerDelegate_);
    view->setActiveBannerController(shared_from_this());
    // Loading comes last, once the unit id, the delegate and the slot link are set, because the
    // result may arrive through them.
    view->loadAd();
}

void BannerController::updateAdMobUnitId(AdMobBannerView& view) {
    view.setAdUnitID(AdsController::instance().adMobUnitID());
    view.loadRequest({});
}

// ---- choosing --------------------------------------------------------------------------

bool BannerController::shouldShowBanners() {
    // A purchase always rules banners out. The first session also needs its own permission: with
    // banners enabled but isBannerEnabledOnFirstSession false, the result is false until a later
    // session.
    const AdsController& ads = AdsController::instance();
    return ads.isBannerEnabled() && !(ads.isFirstSession() && !ads.isBannerEnabledOnFirstSession()) &&
           !ads.userDidPurchase();
}

void BannerController::sortBanners() {
    // Deferring the choice lets the current caller finish first, and the choice then uses the
    // state found when it runs. A slot destroyed in the meantime is skipped.
    std::weak_ptr<BannerController> weak = weak_from_this();
    RunLoop::main().post([weak] {
        if (auto self = weak.lock()) self->chooseBanner();
    });
}

void BannerController::chooseBanner() {
    boostAdMobBanners();
    if (!shouldShowBanners()) {
        hideAllBut(nullptr);
        return;
    }
    boostAdMobBanners();
    // List order decides, not load order. With "iads", "admob", "mopub" and only the last two
    // loaded, "admob" wins. Names without a view are passed over, and if nothing is loaded every
    // banner is hidden.
    for (const std::string& name : AdsController::instance().bannerProviders()) {
        std::shared_ptr<View> banner;
        if (name == "admob") {
            // This kind has a list rather than a single view, so it is searched here and
            // bannerForProvider has no case for it. The earliest loaded view in the list wins.
            for (const auto& view : adMobBanners_)
                if (view->isBannerLoaded()) {
                    banner = view;
                    break;
                }
        } else if (auto found = bannerForProvider(name)) {
            const bool loaded = name == "larkpromo" ? larkPromoBanner_->isBannerLoaded()
                                                    : dynamic_cast<AdsControllerExtensions&>(*found).isBannerLoaded();
            if (loaded) banner = found;
        }
        if (banner) {
            provider_ = name;
            hideAllBut(banner.get());
            return;
        }
    }
    hideAllBut(nullptr);
}

std::shared_ptr<View> BannerController::bannerForProvider(const std::string& name) const {
    if (name == "iads") return iAdsBanner_;
    if (name == "larkpromo") return larkPromoBanner_;
    if (name == "mopub") return moPubBanner_;
    return nullptr;
}

void BannerController::hideAllBut(const View* view) {
    // Everything is hidden before the chosen view is revealed, which keeps two banners from being
    // visible together. Null passed as the view leaves all of them hidden.
    for (const auto& adMob : adMobBanners_) adMob->setHidden(true);
    for (View* other : {static_cast<View*>(iAdsBanner_.get()), static_cast<View*>(larkPromoBanner_.get()),
                        static_cast<View*>(moPubBanner_.get())})
        if (other) other->setHidden(true);
    // shown_ does not own the view, so code that drops a view from the slot must clear it, as the
    // shrinking task does.
    shown_ = const_cast<View*>(view);
    if (shown_) shown_->setHidden(false);
}

// ---- callbacks -------------------------------------------------------------------------

void BannerController::bannerDidLoad(View&) { sortBanners(); }

void BannerController::bannerLoadFail(View& view) {
    // Hidden at once, because the replacement is chosen only when the main loop runs the posted
    // task.
    view.setHidden(true);
    if (shown_ == &view) shown_ = nullptr;
    sortBanners();
}

// ---- the "admob" boost -----------------------------------------------------------------

int32_t BannerController::effectiveBoost() {
    // The result is at least 1: 3 stays 3, while 0 and -2 become 1. The callers rely on this,
    // since a negative number converted to size_t would be a huge target, and a target of 0 would
    // remove every view.
    const int32_t boost = AdsController::instance().adMobBannerBoost();
    if (boost >= 1) return boost;
    Log::once("ads.boost." + std::to_string(boost), LogLevel::Warning,
              "ads: an AdMob banner boost of %d keeps no banner; it counts as 1", boost);
    return 1;
}

void BannerController::boostAdMobBanners() {
    const int32_t boost = effectiveBoost();
    const size_t target = size_t(boost);
    // An empty list has no view to copy, so growth waits until a first "admob" banner is added.
    if (adMobBanners_.empty() || adMobBanners_.size() == target) return;
    std::weak_ptr<BannerController> weak = weak_from_this();
    if (adMobBanners_.size() < target) {
        std::weak_ptr<AdMobBannerView> source = adMobBanners_.front();
        // The list size is tested again when the task runs, so two queued tasks with the same
        // target do not overshoot. With one view and a boost of 3, the first adds two clones and
        // the second adds none. If the source view is gone, nothing is cloned.
        RunLoop::main().post([weak, source, target] {
            auto self = weak.lock();
            auto first = source.lock();
            if (!self || !first) return;
            while (self->adMobBanners_.size() < target) self->adMobBanners_.push_back(self->cloneAdMobBanner(*first));
        });
    } else {
        RunLoop::main().post([weak, target] {
            auto self = weak.lock();
            if (!self) return;
            // The oldest views go first: four views with a target of 3 lose the one at the front.
            while (self->adMobBanners_.size() > target) {
                // This local reference keeps the view alive while its links are cut, it leaves its
                // parent and the list drops its entry.
                std::shared_ptr<AdMobBannerView> first = self->adMobBanners_.front();
                first->setDelegate(nullptr);
                first->setActiveBannerController(nullptr);
                if (self->shown_ == first.get()) self->shown_ = nullptr;
                first->removeFromSuperview();
                self->adMobBanners_.erase(self->adMobBanners_.begin());
            }
        });
    }
}

std::shared_ptr<AdMobBannerView> BannerController::cloneAdMobBanner(const AdMobBannerView& source) {
    auto view = std::make_shared<AdMobBannerView>(source.frame());
    view->setAutoresizingMask(source.autoresizingMask());
    view->setHidden(true);  // until a choice shows it
    // The clone joins the same parent as its source; a source without a parent gives a clone
    // without one.
    if (View* parent = source.superview()) parent->addSubview(view);
    view->setAdUnitID(AdsController::instance().adMobUnitID());
    view->setRootViewController(viewController_);
    view->setActiveBannerController(shared_from_this());
    view->setDelegate(AdsController::instance().adMobBannerDelegate());
    // Requested after the unit id, the delegate and the slot link are set, as for a banner added
    // from outside. The clone becomes eligible once it is loaded.
    view->loadRequest({});
    return view;
}

// ---- notifications ---------------------------------------------------------------------

void BannerController::adMobUnitIdChanged() {
    std::weak_ptr<BannerController> weak = weak_from_this();
    RunLoop::main().post([weak] {
        auto self = weak.lock();
        if (!self) return;
        // Looping over a copy keeps the iteration valid, and the views alive, even if a reload
        // changes the slot's own list.
        const auto views = self->adMobBanners_;
        for (const auto& view : views) self->updateAdMobUnitId(*view);
    });
}

void BannerController::adMobBannerCountChanged() { boostAdMobBanners(); }

void BannerController::bannerEnabledChanged() { sortBanners(); }

void BannerController::campaignsLoaded(const Value& userInfo) {
    const Value& info = userInfo["campaign"];
    // Stays null unless the notification carries a "campaign" dictionary with a text "id". The
    // null is still passed on, so the promo banner is set up again either way.
    std::shared_ptr<Campaign> campaign;
    if (info.isDictionary() && info["id"].isString())
        campaign = LarkPromoController::instance().hasCampaignWithId(info["id"].asString());
    if (larkPromoBanner_) {
        larkPromoBanner_->setupCampaign(campaign);
        larkPromoBanner_->setupButtons();
    }
    // Requested even without a promo banner, and after the campaign is set, so the choice sees the
    // updated view.
    sortBanners();
    QM_LOG_INFO("campanha atualizada");
}

}  // namespace qm
