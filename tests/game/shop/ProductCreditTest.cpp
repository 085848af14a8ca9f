// What each product gives and the events that report it, in both editions; the
// first-purchase window and the analytics cohort.
#include "game/shop/ProductCredit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "core/NotificationCenter.h"
#include "core/Settings.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/RecordsManager.h"
#include "game/shop/ShopEventListener.h"
#include "game/shop/ShopManager.h"
#include "support/StoreKitTest.h"

namespace qm {
namespace {

// The callbacks do nothing because the tests need only a live listener. Its type name matters: the
// shop puts it in its event as "na classe PauseScreen", so renaming the struct changes the strings
// expected below.
struct PauseScreen : ShopEventListener {
    void handleOnShopTransactionCompleted(const std::string&) override {}
    void handleOnShopTransactionFailed(const std::string&) override {}
};

class ProductCreditTest : public test::StoreKitTest {
protected:
    void SetUp() override {
        StoreKitTest::SetUp();
        // The shop and the record are shared objects that outlive a test, so both are dropped here
        // and again in TearDown. Without that, an unlocked weapon or a held listener would carry
        // over into the next test.
        ShopManager::reset();
        RecordsManager::resetSharedRecordsManager();
        record().load();
        // Both names feed one list in the order they are posted, which lets a case check that the
        // weapon notification comes before the worlds one.
        for (const char* name : {ShopManager::kBoughtWeaponNotification, ShopManager::kUpdateWorldsNotification})
            NotificationCenter::defaultCenter().addObserver(this, name,
                                                            [this](const Notification& n) { posted.push_back(n.name); });
    }
    void TearDown() override {
        // The observer's closure holds this fixture, so it has to go before the fixture does.
        NotificationCenter::defaultCenter().removeObserver(this);
        // Only the offer window test sets a retention manager. Clearing it here keeps that one
        // from acting on purchases in later tests.
        UserRetentionManager::setCurrent(nullptr);
        ShopManager::reset();
        RecordsManager::resetSharedRecordsManager();
        StoreKitTest::TearDown();
    }
    RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }
    ShopManager& shop() { return ShopManager::sharedShopManager(); }

    // The game's own events (the purchase module's are its own business).
    std::vector<std::string> shopEvents() const {
        std::vector<std::string> names;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. An event that merely mentions the tag further on is kept.
        for (const Event& e : events)
            if (e.name.rfind("[BRM_STORE_KIT]", 0) != 0) names.push_back(e.name);
        return names;
    }

    // The fields a product may change, as "name+delta" (numbers) or "name" (a flag raised).
    std::map<std::string, int> snapshot() {
        RecordsManager& r = record();
        // Flags become 0 or 1 so that they can share one map with the counters. A product that
        // changes a field not listed here would go unnoticed, so a new credited field needs an
        // entry, and one in the flags list of difference() too if it is a flag.
        return {{"money", r.money()},
                {"buck", r.buck()},
                {"diamante", r.diamante()},
                {"spins", r.spins()},
                {"unlocked_gauss", r.unlocked_gauss()},
                {"unlocked_magic", r.unlocked_magic()},
                {"unlocked_psycho", r.unlocked_psycho()},
                {"unlocked_rocket", r.unlocked_rocket()},
                {"jaUsouStartersPack", r.jaUsouStartersPack()},
                {"jaUsouAnniversaryPack", r.jaUsouAnniversaryPack()},
                {"jaUsouSpecialPack", r.jaUsouSpecialPack()},
                {"jaUsouOfferAfterIAP", r.jaUsouOfferAfterIAP()},
                {"giftCard5_status", r.giftCard5_status()},
                {"giftCard10_status", r.giftCard10_status()},
                {"shouldUnlockAllChapters", r.shouldUnlockAllChapters()},
                {"comprouSurvival", r.comprouSurvival()},
                {"survivalOpen", r.chapters()[13]->isUnlocked()},
                {"livesRemaining", r.livesRemaining()},
                {"livesBoughtRemaining", r.livesBoughtRemaining()},
                {"weekly_chances", r.weekly_chances()},
                {"weekly_boughtBullets", r.weekly_boughtBullets()},
                {"weeklyBullets", r.chapters()[17]->bulletsRemaining()},
                {"fastTrackStatus", r.fastTrackStatus()},
                {"paidReplayPaid", r.paidReplayPaid()},
                {"playOnUsed", r.playOnUsed()}};
    }
    // Walks the later snapshot in map order, so the parts come out sorted by field name whatever
    // order the product changed them in. Both maps must hold the same names, since at() throws on
    // a missing one.
    static std::string difference(const std::map<std::string, int>& before, const std::map<std::string, int>& after) {
        // Names listed here print bare. One left out prints as a number, for example
        // "unlocked_gauss+1". The gift card statuses stay out because they move by more than one
        // step.
        static const std::vector<std::string> flags = {
            "unlocked_gauss", "unlocked_magic", "unlocked_psycho", "unlocked_rocket", "jaUsouStartersPack",
            "jaUsouAnniversaryPack", "jaUsouSpecialPack", "jaUsouOfferAfterIAP", "shouldUnlockAllChapters",
            "comprouSurvival", "survivalOpen", "paidReplayPaid"};
        std::string out;
        for (const auto& [name, value] : after) {
            const int delta = value - before.at(name);
            // Unchanged fields are skipped, so a product without content gives an empty string,
            // while a side effect on some other field shows up in the text and fails the
            // comparison.
            if (!delta) continue;
            if (!out.empty()) out += " ";
            const bool flag = std::find(flags.begin(), flags.end(), name) != flags.end();
            // A negative number brings its own minus sign, so only a rise needs the plus: 200 to
            // 920 gives "money+720", 2 to 0 gives "fastTrackStatus-2".
            out += flag ? name : name + (delta > 0 ? "+" : "") + std::to_string(delta);
        }
        return out;
    }

    std::vector<std::string> posted;
};

TEST_F(ProductCreditTest, EveryWordCreditsItsContentAndReportsThePurchaseInBothEditions) {
    // This is the literal text and not the shop's constant, so a change to the constant's value
    // fails the cases that expect it.
    const char* gun = "BoughtWeapon";
    struct Case {
        const char* word;
        // Written as difference() prints it, with the field names in alphabetical order:
        // "giftCard5_status+4 unlocked_gauss", not the other way round.
        std::string credit;
        std::vector<std::string> events;  // before the two purchase events
        std::vector<std::string> posted;
    } cases[] = {
        {"stuffedwallet", "money+720", {}, {}},
        {"pileofmoney", "money+3780", {}, {}},
        {"moneypack", "money+7920", {}, {}},
        {"moneyfilledsuitcase", "money+17280", {}, {}},
        {"walletofbucks", "buck+600", {}, {}},  // gear all at level 0: factor 25
        {"pileofbucks", "buck+3000", {}, {}},
        {"bagofbucks", "buck+12000", {}, {}},
        {"suitcaseofbucks", "buck+37800", {}, {}},
        {"handfulofdiamonds", "diamante+500", {}, {}},
        {"pileofdiamonds", "diamante+1200", {}, {}},
        {"bagofdiamonds", "diamante+2500", {}, {}},
        {"suitcaseofdiamonds", "diamante+6500", {}, {}},
        {"chestofdiamonds", "diamante+14000", {}, {}},
        {"gausssniper", "unlocked_gauss", {}, {gun}},
        {"gausssniper40", "unlocked_gauss", {"BONUS_ROUND: Comprou uma arma no Bonus Round"}, {gun}},
        {"gausssniper50", "unlocked_gauss", {"BONUS_ROUND: Comprou uma arma no Bonus Round"}, {gun}},
        {"gausssnipergc5", "giftCard5_status+4 unlocked_gauss", {"GIFT_CARD: Usou Gift Card 5"}, {gun}},
        {"gausssnipergc10", "giftCard10_status+4 unlocked_gauss", {"GIFT_CARD: Usou Gift Card 10"}, {gun}},
        {"gausssniperft", "shouldUnlockAllChapters unlocked_gauss", {"FAST_TRACK: Comprou arma"}, {gun, "UpdateWorlds"}},
        {"magicsniper", "unlocked_magic", {}, {gun}},
        {"magicsniper40", "unlocked_magic", {"BONUS_ROUND: Comprou uma arma no Bonus Round"}, {gun}},
        {"magicsniper50", "unlocked_magic", {"BONUS_ROUND: Comprou uma arma no Bonus Round"}, {gun}},
        {"magicsnipergc5", "giftCard5_status+4 unlocked_magic", {"GIFT_CARD: Usou Gift Card 5"}, {gun}},
        {"magicsnipergc10", "giftCard10_status+4 unlocked_magic", {"GIFT_CARD: Usou Gift Card 10"}, {gun}},
        {"offermagic", "jaUsouOfferAfterIAP unlocked_magic", {}, {gun}},
        {"magicsniperft", "shouldUnlockAllChapters unlocked_magic", {"FAST_TRACK: Comprou arma"}, {gun, "UpdateWorlds"}},
        {"psychosniper", "unlocked_psycho", {}, {gun}},
        {"psychosniper40", "unlocked_psycho", {"BONUS_ROUND: Comprou uma arma no Bonus Round"}, {gun}},
        {"psychosniper50", "unlocked_psycho", {"BONUS_ROUND: Comprou uma arma no Bonus Round"}, {gun}},
        {"psychosnipergc5", "giftCard5_status+4 unlocked_psycho", {"GIFT_CARD: Usou Gift Card 5"}, {gun}},
        {"psychosnipergc10", "giftCard10_status+4 unlocked_psycho", {"GIFT_CARD: Usou Gift Card 10"}, {gun}},
        {"offerpsycho", "jaUsouOfferAfterIAP unlocked_psycho", {}, {gun}},
        {"psychosniperft", "shouldUnlockAllChapters unlocked_psycho", {"FAST_TRACK: Comprou arma"},
         {gun, "UpdateWorlds"}},
        {"rocketsniper", "unlocked_rocket", {}, {gun}},
        {"rocketsniper50", "unlocked_rocket", {}, {gun}},
        {"dailybonus", "spins+15", {"DAILY_BONUS: Comprou pack"}, {}},
        {"startersdiscount", "jaUsouStartersPack unlocked_gauss unlocked_magic unlocked_psycho",
         {"STARTERS_PACK: Comprou pacote de armas com desconto"}, {gun}},
        {"anniversarypack", "jaUsouAnniversaryPack unlocked_gauss unlocked_magic unlocked_psycho",
         {"ANNIVERSARY_PACK"}, {gun}},
        {"specialpack", "jaUsouSpecialPack unlocked_gauss unlocked_magic unlocked_psycho", {"SPECIAL_PACK"}, {gun}},
        // The content the buying screens used to keep.
        {"survival", "comprouSurvival survivalOpen", {}, {"UpdateWorlds"}},
        {"extralifesmall", "livesBoughtRemaining+3 livesRemaining+3", {}, {}},
        {"extralifebig", "livesBoughtRemaining+10 livesRemaining+10", {}, {}},
        {"extrachances", "weekly_chances+4", {}, {}},
        {"extrabullets", "weeklyBullets+5 weekly_boughtBullets+5", {}, {}},
        {"saveft", "fastTrackStatus-2", {}, {}},
        {"retry", "paidReplayPaid", {}, {}},
        // Nothing of their own: the events and the save only.
        {"playon", "", {}, {}},
        // Paid for with no mission waiting for it: kept as a free continue.
        {"continue", "playOnUsed-1", {}, {}},
        {"noAds", "", {}, {}},
        {"nosuchword", "", {}, {}},
    };
    // The free edition must come first. Its pass writes the setting back unchanged, while the paid
    // pass overwrites it, and the check after the loop relies on the paid identifier still being
    // set.
    for (bool paid : {false, true}) {
        Settings::shared().set("app.bundleIdentifier",
                               Settings::shared().getString(paid ? "app.paidBundleIdentifier" : "app.bundleIdentifier"));
        for (const Case& c : cases) {
            const std::string id = ShopManager::productIdForWord(c.word);
            SCOPED_TRACE(id);
            // Every case starts from a fresh record. Otherwise the weapon unlocked by
            // "gausssniper" would already be there for "gausssniper40", and the difference would
            // show no change.
            record().reset();
            // With the first purchase already made, the shop does not add "Primeira Compra
            // Confirmada" to the events, and the expected list can end with the two purchase
            // events.
            record().setPrimeiraCompra(true);
            record().setWeekly_chances(1);
            // Gives "saveft" something to use up: it takes this 2 to 0. The words ending in "ft"
            // that sell a weapon leave it alone, as their credits show.
            record().setFastTrackStatus(2);
            record().setPaidReplayChapter(3);
            record().setPaidReplayMission(2);
            events.clear();
            posted.clear();
            // Taken after the setters above, so their changes do not count as part of the credit.
            const auto before = snapshot();
            // Success does not mean that something was credited: "nosuchword" returns true as
            // well. A failure here ends the whole test, not just this case.
            ASSERT_TRUE(shop().provideContent(id));
            EXPECT_EQ(difference(before, snapshot()), c.credit);
            std::vector<std::string> expected = c.events;
            // The class reads "(null)" because provideContent is called directly, with no listener
            // waiting.
            expected.push_back("ShopManager: comprou " + id + " na classe (null)");
            expected.push_back("Compra Confirmada");
            EXPECT_EQ(shopEvents(), expected);
            EXPECT_EQ(lastEvent("Compra Confirmada")->parameters["id_iap"].asString(), id);
            EXPECT_EQ(posted, c.posted);
        }
    }
    // The other edition's identifiers are no product here: events and save only.
    record().reset();
    const auto before = snapshot();
    // The setting still names the paid edition here, so this free identifier matches no product,
    // yet the call succeeds.
    ASSERT_TRUE(shop().provideContent("quietmeridian.kelptide.stuffedwallet"));
    EXPECT_EQ(difference(before, snapshot()), "");
}

TEST_F(ProductCreditTest, BucksFollowTheGearAndAWaitingGiftCardComesNextInOrder) {
    record().setPrimeiraCompra(true);
    // Eight gear levels go from 0 to 1 through pointers to their setters. There is no item5 in the
    // list.
    for (auto set : {&RecordsManager::setLevel_item1, &RecordsManager::setLevel_item2, &RecordsManager::setLevel_item3,
                     &RecordsManager::setLevel_item4, &RecordsManager::setLevel_item6, &RecordsManager::setLevel_item7,
                     &RecordsManager::setLevel_item8, &RecordsManager::setLevel_item9})
        (record().*set)(1);
    const int bucks = record().buck();
    shop().provideContent(ShopManager::productIdForWord("walletofbucks"));
    // At factor 25 this product gives 600, which is 24 for each point. The factor loses its
    // fraction before the multiplication: 37 × 24 = 888, where 37.5 × 24 would give 900.
    EXPECT_EQ(record().buck(), bucks + 888);  // factor 37.5, truncated

    // Bought from the pause screen, with the 10-dollar card earned and waiting.
    record().setGiftCard10_status(2);
    // Drops the events of the bucks purchase above, which would otherwise lead the list.
    events.clear();
    auto screen = std::make_shared<PauseScreen>();
    // The store must be in place before load(), which asks it for product data. No outcome is
    // queued, and the scripted store then approves the payment.
    installStore(std::make_shared<ScriptedStore>(std::vector<StoreProduct>{
        {ShopManager::productIdForWord("psychosnipergc5"), "Psycho", "", 1.99, PriceLocale("en_US"), false}}));
    // Product data arrives only while the queue drains. A purchase started before that would be
    // reported to the screen as failed.
    shop().load();
    drain();
    shop().buyProductFromExternalSourceWithListener(ShopManager::productIdForWord("psychosnipergc5"), screen);
    drain();
    const std::string id = ShopManager::productIdForWord("psychosnipergc5");
    // The order is part of the check: the bought card's own event, then the waiting card's, then
    // the two purchase events, this time with the listener's class name.
    EXPECT_EQ(shopEvents(), (std::vector<std::string>{"GIFT_CARD: Usou Gift Card 5",
                                                      "GIFT_CARD: Gift Card 10 estava pendente",
                                                      "ShopManager: comprou " + id + " na classe PauseScreen",
                                                      "Compra Confirmada"}));
    EXPECT_TRUE(record().unlocked_psycho());
    EXPECT_EQ(record().giftCard5_status(), 4);
    // Buying with the 5 card moves the waiting 10 card from 2 to 1, though it was not the one
    // used.
    EXPECT_EQ(record().giftCard10_status(), 1);
}

TEST_F(ProductCreditTest, AFirstPurchaseMoreThanThreeDaysAfterTheInstallOpensTheOfferWindow) {
    struct Case {
        // Seconds since the install, with both limits outside the window. 3 × 86400 = 259200 is
        // still too early and one second more opens it; 9 × 86400 = 777600 is too late and one
        // second less still opens it.
        double afterInstall;
        bool window;
    } cases[] = {{259200, false}, {259201, true}, {777599, true}, {777600, false}};
    UserRetentionManager::setCurrent(UserRetentionManager::init());
    auto retention = UserRetentionManager::current();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterInstall);
        // The clock keeps moving forward from case to case, so the install time has to be set anew
        // before each advance.
        retention->reset();  // installed now
        const double installed = retention->timeInstalledApp().sinceReferenceDate;
        const double windowBefore = retention->timeToFinishOfferAfterIAP().sinceReferenceDate;
        clock->advance(c.afterInstall);
        // The purchase sets this flag, so it is lowered again for each case; otherwise only the
        // first would count as a first purchase.
        record().setPrimeiraCompra(false);
        events.clear();
        shop().provideContent(ShopManager::productIdForWord("stuffedwallet"));
        EXPECT_TRUE(record().primeiraCompra());
        EXPECT_EQ(shopEvents()[2], "Primeira Compra Confirmada");
        const double window = retention->timeToFinishOfferAfterIAP().sinceReferenceDate;
        // The window lasts 1800 seconds from the purchase, not from the install. A purchase 259201
        // seconds after the install ends it 261001 seconds after the install. Outside the limits
        // the old end time must stay untouched.
        if (c.window)
            EXPECT_DOUBLE_EQ(window, installed + c.afterInstall + 1800);
        else
            EXPECT_DOUBLE_EQ(window, windowBefore);
    }
}

TEST_F(ProductCreditTest, TheCohortEventGoesToInstallsInsideTheWindowByWhereThePurchaseStarted) {
    // The install day is today: move the window around it by whole days.
    auto dayAt = [](int shift) {
        std::time_t now = std::time_t(Clock::shared().now());
        std::tm day{};
        localtime_r(&now, &day);
        // The day may leave the month here, such as January 32, and mktime below turns it into
        // February 1. It is called for that correction, so its result is not used.
        day.tm_mday += shift;
        // Noon leaves room for a daylight saving change: an hour either way still falls on the
        // same day.
        day.tm_hour = 12;
        std::mktime(&day);
        return day;
    };
    auto setWindow = [&](int from, int to) {
        const std::tm first = dayAt(from), last = dayAt(to);
        // The tm fields count years from 1900 and months from 0, while the record takes the full
        // year and months from 1.
        record().setAnalyticsYear0(first.tm_year + 1900);
        record().setAnalyticsMonth0(first.tm_mon + 1);
        record().setAnalyticsDay0(first.tm_mday);
        record().setAnalyticsYear1(last.tm_year + 1900);
        record().setAnalyticsMonth1(last.tm_mon + 1);
        record().setAnalyticsDay1(last.tm_mday);
    };
    const std::string id = ShopManager::productIdForWord("stuffedwallet");
    struct Case {
        // Days relative to today, both ends included. A window of 0 to 0 is today alone, so those
        // cases differ only by mode. Modes 6 and 9 report nothing even inside it.
        int from, to, mode;
        std::string event;  // "" for none
    } cases[] = {
        {0, 6, 0, "comprou " + id + " na loja sem estar travado _cliente"},  // first day
        {-6, 0, 0, "comprou " + id + " na loja sem estar travado _cliente"},  // last day
        {1, 7, 0, ""},                                                         // the day before
        {-7, -1, 0, ""},                                                       // the day after
        {0, 0, 1, "comprou " + id + " no popup sem estar travado _cliente"},
        {0, 0, 2, "comprou " + id + " na loja apos nao passar de fase maxima _cliente"},
        {0, 0, 3, "comprou " + id + " no popup apos nao passar de fase maxima _cliente"},
        {0, 0, 4, "comprou " + id + " na loja para entrar no capitulo _cliente"},
        {0, 0, 6, ""},
        {0, 0, 9, ""},
    };
    // Keeps the first purchase event out, so that the counts of two and three below hold.
    record().setPrimeiraCompra(true);
    record().setLastChapterStarted(3);
    record().setLastMissionStarted(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event + " mode " + std::to_string(c.mode));
        setWindow(c.from, c.to);
        record().setIAPmode(c.mode);
        events.clear();
        shop().provideContent(id);
        const auto names = shopEvents();
        // Two events report the purchase itself and the cohort event is the third. The count is
        // asserted so that a missing one stops the test before its parameters are read.
        ASSERT_EQ(names.size(), c.event.empty() ? 2u : 3u);
        if (c.event.empty()) continue;
        EXPECT_EQ(names.back(), c.event);
        // This reads the unfiltered list, so it depends on the cohort event being the last one
        // sent.
        const Value& parameters = events.back().parameters;
        // Mode 4 is a purchase made to enter a chapter, so its text names no mission, and the
        // starters pack parameter is absent as well.
        EXPECT_EQ(parameters["v4.7"].asString(), c.mode == 4 ? "Capitulo 3" : "Capitulo 3 Missao 2");
        EXPECT_EQ(parameters.contains("acabouDeUsarStartersPack"), c.mode != 4);
    }
}

TEST_F(ProductCreditTest, AContinueBoughtByTheMissionCreditsNothingOfItsOwn) {
    record().setPrimeiraCompra(true);
    // Starts at 1 so that the free continue, which takes one off, would show as 0. In the table
    // above the same product has no listener and does take one off.
    record().setPlayOnUsed(1);
    const std::string id = ShopManager::productIdForWord("continue");
    installStore(std::make_shared<ScriptedStore>(
        std::vector<StoreProduct>{{id, "Continue", "", 0.99, PriceLocale("en_US"), false}}));
    shop().load();
    drain();
    // The caller keeps no reference to this listener. The shop has to hold it until the purchase
    // ends, or its class name could not appear in the event.
    shop().buyProductFromExternalSourceWithListener(id, std::make_shared<PauseScreen>());
    drain();
    EXPECT_EQ(shopEvents(), (std::vector<std::string>{"ShopManager: comprou " + id + " na classe PauseScreen",
                                                      "Compra Confirmada"}));
    EXPECT_EQ(record().playOnUsed(), 1);  // the mission counts its continue when it plays on
}

}  // namespace
}  // namespace qm
