// A screen's banner slot over scripted banners: which view shows in the
// provider order, the switches, the "admob" boost, the tablet placement, the
// listeners' clicks and callbacks that arrive after the slot is gone.
#include "libs/ads/BannerController.h"

#include <gtest/gtest.h>

#include "libs/ads/AdMobBannerView.h"
#include "libs/ads/AdsController.h"
#include "libs/ads/AdsControllerMPBannerDelegate.h"
#include "libs/ads/BannerContainerView.h"
#include "libs/ads/IAdBannerView.h"
#include "libs/ads/LarkPromoBannerView.h"
#include "libs/ads/MoPubBannerView.h"
#include "libs/ads/ViewControllerBanners.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/ScriptedAdNetwork.h"
#include "support/AdsTest.h"
#include "support/LogCapture.h"
#include "ui/ViewController.h"

namespace qm {
namespace {

// Drives a screen's banner slot with scripted ad networks and reads back which views end up
// visible. The fixture builds a 568 x 320 screen; place() puts a container on it, runs the queued
// work and returns the slot the screen keeps for "pause". A test then makes a scripted banner
// report a load or a failure, calls deliver(), and looks at the slot after that. The provider
// list, the boost and the switches live on the shared AdsController, so setting them before
// place() tests the set-up and setting them afterwards tests a change to a live slot.
class BannerControllerTest : public test::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        screen = std::make_shared<ViewController>();
        screen->setView(std::make_shared<View>(Rect{0, 0, 568, 320}));
    }
    void TearDown() override {
        // The screen, and the slots it holds, go while what the base class set up still stands.
        // The container is not reset here; it lives until the fixture object is destroyed.
        screen.reset();
        AdsTest::TearDown();
    }
    AdsController& controller() { return AdsController::instance(); }
    // The pause screen's banner place, set up, and its slot.
    std::shared_ptr<BannerController> place() {
        // The frame is centred on the bottom edge of the 568 x 320 screen: (568 - 320) / 2 = 124
        // and 320 - 50 = 270. Calling place() again replaces the fixture's container, so earlier
        // checks on it have to be finished.
        container = BannerContainerView::initWithFrameAndViewControllerOnLocation({{124, 270}, {320, 50}}, screen.get(),
                                                                                 "pause");
        screen->view()->addSubview(container);
        deliver();
        return ViewControllerBanners::bannerControllerForLocation(*screen, "pause");
    }
    // The index counts through the banners the script has made for this provider, earlier place()
    // calls included, so index 0 stays the first one. An index past the end gives null, which the
    // tests do not expect when they call straight through the result.
    std::shared_ptr<ScriptedBanners> banner(const std::string& provider, size_t index = 0) {
        const auto& made = ads->scriptedBanners(provider);
        return index < made.size() ? made[index] : nullptr;
    }
    // Every banner view of the slot that is not hidden.
    std::vector<View*> visible(const BannerController& slot) {
        // The order is AdMob views first, then the three others, whatever the provider order is.
        // Comparing the result with a one-element list therefore also proves that no second view
        // shows. The pointers do not own the views, so the slot has to outlive them.
        std::vector<View*> views;
        for (const auto& view : slot.adMobBanners())
            if (!view->isHidden()) views.push_back(view.get());
        // The casts give the list one element type, and the null check skips a kind the slot has
        // no view of.
        for (View* view : {static_cast<View*>(slot.iAdsBanner().get()), static_cast<View*>(slot.larkPromoBanner().get()),
                           static_cast<View*>(slot.moPubBanner().get())})
            if (view && !view->isHidden()) views.push_back(view);
        return views;
    }

    std::shared_ptr<ViewController> screen;
    // Held here as well as in the view tree, so the container and its views can still be read
    // after the screen is gone.
    std::shared_ptr<BannerContainerView> container;
};

TEST_F(BannerControllerTest, TheContainerHandsOneViewOfEachKindToItsSlotOnce) {
    auto slot = place();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->adMobBanners().size(), 1u);
    // These are pointer comparisons: the slot must hold the container's own views, not copies of
    // them.
    EXPECT_EQ(slot->adMobBanners()[0], container->banner());
    EXPECT_EQ(slot->iAdsBanner(), container->iAdBannerView());
    EXPECT_EQ(slot->moPubBanner(), container->mpBannerView());
    EXPECT_EQ(slot->larkPromoBanner(), container->larkPromoBanner());
    EXPECT_EQ(slot->larkPromoBanner()->location(), "pause");
    EXPECT_EQ(slot->provider(), "mopub");  // the kind added last
    EXPECT_EQ(container->banner()->adUnitID(), controller().adMobUnitID());
    EXPECT_EQ(container->banner()->loadedRequests().size(), 1u);
    EXPECT_EQ(container->banner()->rootViewController(), screen.get());
    EXPECT_EQ(slot->moPubBannerDelegate()->viewControllerForPresentingModalView(), screen.get());
    EXPECT_EQ(container->banner()->frame(), (Rect{{0, 0}, AdMobBannerView::kAdSizeBanner}));
    EXPECT_TRUE(visible(*slot).empty());  // nothing has loaded

    // A second set-up must add nothing. The slot's count shows that no view was added twice, the
    // script's count that no spare banner was made on the side.
    container->setupAllBanners();
    deliver();
    EXPECT_EQ(slot->adMobBanners().size(), 1u);
    EXPECT_EQ(ads->scriptedBanners("admob").size(), 1u);

    // Without a screen the views go to no slot.
    auto lone = std::make_shared<BannerContainerView>(Rect{{0, 0}, {320, 50}});
    // The location alone is not enough: with no view controller there is no screen to look a slot
    // up on, so the AdMob view is made but stays unattached.
    lone->setLocation("pause");
    lone->setupAllBanners();
    EXPECT_NE(lone->banner(), nullptr);
    EXPECT_EQ(lone->banner()->activeBannerController(), nullptr);
}

TEST_F(BannerControllerTest, TheFirstLoadedBannerInProviderOrderShows) {
    struct Case {
        const char* name;
        std::vector<std::string> providers;
        int boost;
        // Pairs of provider and view index, the index counted within this case. It matters for
        // admob alone, the one kind that can have several views here.
        std::vector<std::pair<const char*, size_t>> loaded;
        const char* shown;  // "admob0", "admob1", "iads", "mopub" or ""
    } cases[] = {
        {"iads alone, only admob loaded", {"iads"}, 1, {{"admob", 0}}, ""},
        {"the second admob view", {"admob", "iads"}, 2, {{"admob", 1}}, "admob1"},
        {"iads before admob", {"iads", "admob"}, 1, {{"admob", 0}, {"iads", 0}}, "iads"},
        {"mopub first", {"mopub", "admob"}, 1, {{"admob", 0}, {"mopub", 0}}, "mopub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new screen and so a new slot. The controller is shared between the
        // cases, which is why the providers and the boost are set again every time, before
        // place().
        screen = std::make_shared<ViewController>();
        screen->setView(std::make_shared<View>(Rect{0, 0, 568, 320}));
        controller().setBannerProviders(c.providers);
        controller().setAdMobBannerBoost(c.boost);
        // The script's list still holds the AdMob banners of earlier cases. With one already
        // there, this case's index 1 is element 1 + 1 = 2.
        const size_t before = ads->scriptedBanners("admob").size();
        auto slot = place();
        // The other kinds have one view per slot, so the newest entry in the script's list is the
        // one place() has just made.
        for (auto [provider, index] : c.loaded)
            banner(provider, std::string(provider) == "admob" ? before + index : ads->scriptedBanners(provider).size() - 1)
                ->deliverLoaded();
        deliver();
        View* expected = nullptr;
        // Copied into a string so that the comparisons below compare text and not the addresses of
        // two literals.
        const std::string shown = c.shown;
        if (shown == "admob0") expected = slot->adMobBanners()[0].get();
        if (shown == "admob1") expected = slot->adMobBanners()[1].get();
        if (shown == "iads") expected = slot->iAdsBanner().get();
        if (shown == "mopub") expected = slot->moPubBanner().get();
        EXPECT_EQ(slot->shownBanner(), expected);
        EXPECT_EQ(visible(*slot), expected ? std::vector<View*>{expected} : std::vector<View*>{});
        // The first five characters drop the view's index: "admob1" becomes "admob", while "iads"
        // and "mopub" come through whole. With nothing shown, the provider is left unchecked.
        if (expected) { EXPECT_EQ(slot->provider(), shown.substr(0, 5) == "admob" ? "admob" : shown); }
    }
}

TEST_F(BannerControllerTest, ABannerLoadedWhileBannersAreOffShowsWhenTheyAreSwitchedOn) {
    controller().setIsBannerEnabled(false);
    auto slot = place();
    banner("admob")->deliverLoaded();
    deliver();
    EXPECT_TRUE(visible(*slot).empty());
    // No second load is reported after this, so the slot has to have remembered the one that came
    // while banners were off.
    controller().setIsBannerEnabled(true);
    deliver();
    EXPECT_EQ(visible(*slot), std::vector<View*>{slot->adMobBanners()[0].get()});

    // A purchase, or the first session without its switch, hides it again.
    controller().setUserDidPurchase();
    controller().didBecomeActive();
    deliver();
    EXPECT_TRUE(visible(*slot).empty());
}

TEST_F(BannerControllerTest, AFailureFallsToTheNextLoadedBanner) {
    controller().setBannerProviders({"mopub", "iads"});
    auto slot = place();
    // iAds loads first but stands second in the list. MoPub must still win, since the list decides
    // and not the order of arrival.
    banner("iads")->deliverLoaded();
    banner("mopub")->deliverLoaded();
    deliver();
    EXPECT_EQ(visible(*slot), std::vector<View*>{slot->moPubBanner().get()});
    // The failure takes back MoPub's earlier load. iAds needs no new callback to take its place,
    // because its own load still counts.
    banner("mopub")->deliverFailed();
    deliver();
    EXPECT_EQ(visible(*slot), std::vector<View*>{slot->iAdsBanner().get()});
    // Two loads in a row and a failure after a success: never two shown.
    banner("mopub")->deliverLoaded();
    // The three callbacks arrive before the next deliver(), so one pass has to settle them
    // together: MoPub loaded, iAds failed, one view visible.
    banner("mopub")->deliverLoaded();
    banner("iads")->deliverFailed();
    deliver();
    EXPECT_EQ(visible(*slot), std::vector<View*>{slot->moPubBanner().get()});
}

TEST_F(BannerControllerTest, TheBoostAddsClonesBesideTheFirstViewAndRemovesTheOldest) {
    auto slot = place();
    // The slot lets go of this view before the last two checks, which read it through this
    // pointer, so another owner such as the container has to keep it alive until then.
    AdMobBannerView* first = slot->adMobBanners()[0].get();
    controller().setAdMobBannerBoost(2);
    deliver();
    ASSERT_EQ(slot->adMobBanners().size(), 2u);
    // Refers to the view itself and not to its place in the list: removing the oldest view moves
    // the clone from index 1 to index 0, and the reference still holds.
    AdMobBannerView& clone = *slot->adMobBanners()[1];
    EXPECT_EQ(clone.frame(), first->frame());
    EXPECT_EQ(clone.superview(), first->superview());
    EXPECT_EQ(clone.rootViewController(), screen.get());
    EXPECT_EQ(clone.activeBannerController(), slot);
    // A clone asks for its own ad, exactly once; it does not share the first view's load.
    EXPECT_EQ(banner("admob", 1)->loads().size(), 1u);
    banner("admob", 1)->deliverLoaded();
    deliver();
    EXPECT_EQ(visible(*slot), std::vector<View*>{&clone});

    controller().setAdMobBannerBoost(1);
    deliver();
    ASSERT_EQ(slot->adMobBanners().size(), 1u);
    // The view that goes is the oldest, not the last one added, so the clone that has loaded stays
    // with the slot.
    EXPECT_EQ(slot->adMobBanners()[0].get(), &clone);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(first->activeBannerController(), nullptr);
}

TEST_F(BannerControllerTest, ABoostBelowOneCountsAsOne) {
    for (int boost : {0, -1}) {
        SCOPED_TRACE(boost);
        screen = std::make_shared<ViewController>();
        screen->setView(std::make_shared<View>(Rect{0, 0, 568, 320}));
        // Opened before the boost is set and closed at the end of each pass, so 0 and -1 are
        // counted separately.
        test::LogCapture log(LogLevel::Warning);
        controller().setAdMobBannerBoost(boost);
        auto slot = place();
        // One more sort on top of the set-up. The single log line expected below means the warning
        // is not repeated each time the boost is read.
        slot->sortBanners();
        deliver();
        EXPECT_EQ(slot->adMobBanners().size(), 1u);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(BannerControllerTest, OnATabletTheLeaderboardSitsRightOfAndAboveTheOrigin) {
    // Set before place(), because the frames are checked straight after the set-up. They are
    // relative to the container, so a y of -24 reaches above its top edge. The iAd view keeps its
    // phone frame.
    device->setIdiom(Idiom::Tablet);
    place();
    EXPECT_EQ(container->banner()->frame(), (Rect{{20, -24}, AdMobBannerView::kAdSizeLeaderboard}));
    EXPECT_EQ(container->iAdBannerView()->frame(), (Rect{{0, 0}, {320, 50}}));
}

TEST_F(BannerControllerTest, ClicksBecomeBannerEvents) {
    auto slot = place();
    for (const char* provider : {"admob", "iads", "mopub"}) banner(provider)->deliverLoaded();
    deliver();
    // Drops what the set-up and the loads recorded, leaving the three clicks as the whole list.
    clearEvents();
    // The views are touched directly, so a click is reported for its own provider even if the slot
    // is showing another one.
    container->banner()->touched();
    container->iAdBannerView()->touched();
    container->mpBannerView()->touched();
    EXPECT_EQ(taggedNames(), (std::vector<std::string>{"ad:b:am:c", "ad:b:ia:c", "ad:b:mp:c"}));
    EXPECT_EQ(banner("admob")->touches(), 1);
}

TEST_F(BannerControllerTest, CallbacksForASlotThatIsGoneChangeNothing) {
    auto slot = place();
    std::weak_ptr<BannerController> weak = slot;
    slot->sortBanners();  // queued while the slot lives
    // The test's own reference has to go first, or the slot would outlive the screen. That the
    // weak pointer expires before deliver() also shows that the queued sort does not keep the slot
    // alive.
    slot.reset();
    screen.reset();  // the screen takes its slots with it
    EXPECT_TRUE(weak.expired());
    banner("admob")->deliverLoaded();
    banner("mopub")->deliverFailed();
    deliver();
    EXPECT_EQ(container->banner()->activeBannerController(), nullptr);
    // The view still records its own load; what is gone is the link to a slot that would act on
    // it.
    EXPECT_TRUE(container->banner()->isBannerLoaded());
}

}  // namespace
}  // namespace qm
