/*
 * Turns a bought product id into changes of the player's record, then reports the purchase to
 * analytics. The id is first cut down to its product word, and that word runs through several
 * independent groups of tests, so one product can open a gun in one group and settle a gift card
 * in a later one. The name of the waiting screen's class travels along: it is text for the events,
 * but its "(null)" form also decides who counts a bought continue. The events step writes to the
 * record too, so the record has to be saved after both steps, not between them.
 */
#include "game/shop/ProductCredit.h"

#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <tuple>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/RecordsManager.h"
#include "game/records/WeeklyBullets.h"
#include "game/shop/ShopManager.h"
#include "game/shop/WeaponUpgradeParameters.h"
#include "game/time/NetworkTime.h"
#include "libs/analytics/GameAnalytics.h"

namespace qm {
namespace {

// Seconds from 1970 to 2001, the record's reference date.
constexpr double kReferenceDateOffset = 978307200.0;
// A first purchase this long after the install opens the offer window after a purchase...
constexpr double kOfferWindowFrom = 259200.0;  // 3 days
// Both ends are tested strictly, so a first purchase at exactly 259200 s or 777600 s after the
// install opens no window.
constexpr double kOfferWindowTo = 777600.0;    // 9 days
// ...which stays open this long.
constexpr double kOfferWindowLength = 1800.0;

RecordsManager& theRecord() { return RecordsManager::sharedRecordsManager(); }

// Exact, case-sensitive comparison; a word that merely begins like a listed one does not match.
bool isOneOf(const std::string& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == w) return true;
    return false;
}

// The first %@ becomes a and each later one b, so a pattern with a single %@ needs no second
// argument. "comprou %@ na classe %@" with "x" and "Y" gives "comprou x na classe Y".
std::string format(const char* pattern, const std::string& a, const std::string& b = {}) {
    std::string out;
    bool first = true;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == '@') {
            out += first ? a : b;
            first = false;
            // Steps over the '@'; the loop's own step then passes the '%' place.
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The install day in the device's calendar, as (year, month, day).
std::tuple<int, int, int> installDay() {
    // installTime() counts from 2001 while localtime_r wants seconds from 1970. An install time of
    // 0 becomes 978307200, midnight UTC on 1 January 2001.
    const auto seconds = std::time_t(installTime() + kReferenceDateOffset);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0; both are shifted so that the day compares
    // directly with the calendar numbers kept in the record.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// These three change the record's flags and tell nobody. The caller posts the reload notice
// afterwards, so a pack that opens three guns sends one notice instead of three.
void ownGauss() { theRecord().setUnlocked_gauss(true); }
void ownMagic() { theRecord().setUnlocked_magic(true); }
void ownPsycho() { theRecord().setUnlocked_psycho(true); }

}  // namespace

// An id that yields no word credits nothing, yet its purchase events are still sent. The text
// "(null)" must stay the same as the one classNameOf in ShopManager.cpp returns for no listener,
// because it is what tells creditContent that no screen waits.
void ProductCredit::credit(ShopManager& shop, const std::string& productId, const std::string& listenerClass) {
    const std::optional<std::string> word = ShopManager::wordOfProductId(productId);
    if (!word) QM_LOG_WARN("shop: %s is no product of this edition; nothing to credit", productId.c_str());
    const bool starterPack = word && creditContent(shop, *word, listenerClass != "(null)");
    sendPurchaseEvents(productId, listenerClass, starterPack);
}

// The groups below are separate if-chains on purpose: "gausssnipergc5" opens the gun in the first
// and marks the gift card in the last. Joining them with else would lose the second effect.
// Everything changes the record in memory and relies on the caller to save it.
bool ProductCredit::creditContent(ShopManager& shop, const std::string& word, bool screenWaits) {
    RecordsManager& record = theRecord();
    bool starterPack = false;

    // What the product holds.
    struct Pack {
        const char* word;
        int amount;
    };
    static constexpr Pack kCoins[] = {
        {"stuffedwallet", 720}, {"pileofmoney", 3780}, {"moneypack", 7920}, {"moneyfilledsuitcase", 17280}};
    static constexpr Pack kBucks[] = {{"walletofbucks", 24}, {"pileofbucks", 120}, {"bagofbucks", 480},
                                      {"suitcaseofbucks", 1512}};
    static constexpr Pack kDiamonds[] = {{"handfulofdiamonds", 500}, {"pileofdiamonds", 1200},
                                         {"bagofdiamonds", 2500},    {"suitcaseofdiamonds", 6500},
                                         {"chestofdiamonds", 14000}};
    // A word stands at most once in these tables, so running on after a match adds nothing twice.
    // With 100 coins, "stuffedwallet" leaves 820.
    for (const Pack& pack : kCoins)
        if (word == pack.word) record.setMoney(record.money() + pack.amount);
    // Bucks, unlike coins and diamonds, are scaled by the gear price factor: at a factor of 2,
    // "walletofbucks" would add 48 instead of 24.
    for (const Pack& pack : kBucks)
        if (word == pack.word) record.setBuck(record.buck() + pack.amount * WeaponUpgradeParameters::gearPriceFactor());
    for (const Pack& pack : kDiamonds)
        if (word == pack.word) record.setDiamante(record.diamante() + pack.amount);

    // The suffixed words open the same gun as the plain one; what sets them apart is handled in
    // the later groups. A new variant of a gun has to be listed here as well as there.
    if (isOneOf(word, {"gausssniper", "gausssniper40", "gausssniper50", "gausssnipergc5", "gausssnipergc10",
                       "gausssniperft"})) {
        ownGauss();
        // Posted after the flag is set, so that an observer reading the record finds the gun
        // owned.
        shop.notifyToReload();
    } else if (isOneOf(word, {"psychosniper", "offerpsycho", "psychosniper40", "psychosniper50", "psychosnipergc5",
                              "psychosnipergc10", "psychosniperft"})) {
        ownPsycho();
        shop.notifyToReload();
        if (word == "offerpsycho") record.setJaUsouOfferAfterIAP(true);
    } else if (isOneOf(word, {"magicsniper", "offermagic", "magicsniper40", "magicsniper50", "magicsnipergc5",
                              "magicsnipergc10", "magicsniperft"})) {
        ownMagic();
        shop.notifyToReload();
        if (word == "offermagic") record.setJaUsouOfferAfterIAP(true);
    } else if (isOneOf(word, {"rocketsniper", "rocketsniper50"})) {
        record.setUnlocked_rocket(true);
        shop.notifyToReload();
    } else if (isOneOf(word, {"startersdiscount", "anniversarypack", "specialpack"})) {
        ownGauss();
        ownMagic();
        ownPsycho();
        shop.notifyToReload();
        // The one case that makes the result true; sendPurchaseEvents passes it on as a parameter
        // of the cohort event.
        if (word == "startersdiscount") {
            record.setJaUsouStartersPack(true);
            GameAnalytics::sendEvent("STARTERS_PACK: Comprou pacote de armas com desconto");
            starterPack = true;
        } else if (word == "anniversarypack") {
            record.setJaUsouAnniversaryPack(true);
            GameAnalytics::sendEvent("ANNIVERSARY_PACK");
        } else {
            record.setJaUsouSpecialPack(true);
            GameAnalytics::sendEvent("SPECIAL_PACK");
        }
    }

    // The content the buying screens used to keep themselves.
    if (word == "survival") {
        // Chapters are numbered from 1 and stored from 0, so chapter 14 is element 13 and the list
        // needs at least 14 entries. The purchase flag and the notice below follow in either case.
        if (record.chapters().size() >= size_t(kSurvivalChapter))
            record.chapters()[kSurvivalChapter - 1]->setIsUnlocked(true);
        else
            QM_LOG_ERROR("shop: the record has no survival chapter to open");
        record.setComprouSurvival(true);
        NotificationCenter::defaultCenter().post(ShopManager::kUpdateWorldsNotification, &shop);
    } else if (word == "extralifesmall" || word == "extralifebig") {
        const int lives = word == "extralifesmall" ? kSmallLivesPack : kBigLivesPack;
        record.setLivesRemaining(record.livesRemaining() + lives);
        // The bought lives are counted a second time on their own, so both counters rise by the
        // same amount: 2 lives left and 0 bought become 12 and 10 after "extralifebig".
        record.setLivesBoughtRemaining(record.livesBoughtRemaining() + lives);
    } else if (word == "extrachances") {
        // Set, not added: with 2 chances left the count becomes 5, not 7.
        record.setWeekly_chances(kWeeklyChances);
    } else if (word == "extrabullets") {
        // Kept in the record until spent; the weekly mission under way has them at once.
        WeeklyBullets::addBought(kBoughtBullets);
    } else if (word == "saveft") {
        record.setFastTrackStatus(0);
    } else if (word == "continue" && !screenWaits) {
        // The Army mission that bought it counts its continue itself. One paid for when that
        // mission is gone (the game closed before the store's answer) is kept as a free
        // continue for the next loss, so that the player does not pay for nothing.
        record.setPlayOnUsed(record.playOnUsed() - 1);
    } else if (word == "retry") {
        // The product id does not say which mission was ordered.
        // ShopManager::buyReplayWithListener saved the chapter and mission before the purchase
        // began, and here that order is only marked as paid.
        if (record.paidReplayChapter() > 0 && record.paidReplayMission() >= 1 && record.paidReplayMission() <= 5)
            record.setPaidReplayPaid(true);
        else
            QM_LOG_ERROR("shop: a replay was bought with no mission ordered; it pays for nothing");
    }

    // Bonus round.
    if (isOneOf(word, {"gausssniper40", "gausssniper50", "psychosniper40", "psychosniper50", "magicsniper40",
                       "magicsniper50"}))
        GameAnalytics::sendEvent("BONUS_ROUND: Comprou uma arma no Bonus Round");

    // Gift cards, spins and the fast track.
    if (isOneOf(word, {"gausssnipergc5", "psychosnipergc5", "magicsnipergc5"})) {
        record.setGiftCard5_status(4);
        GameAnalytics::sendEvent("GIFT_CARD: Usou Gift Card 5");
        // Using one card touches the other only when its status is exactly 2, which becomes 1; any
        // other status is left alone. The branch for the other card mirrors this.
        if (record.giftCard10_status() == 2) {
            record.setGiftCard10_status(1);
            GameAnalytics::sendEvent("GIFT_CARD: Gift Card 10 estava pendente");
        }
    } else if (isOneOf(word, {"gausssnipergc10", "psychosnipergc10", "magicsnipergc10"})) {
        record.setGiftCard10_status(4);
        GameAnalytics::sendEvent("GIFT_CARD: Usou Gift Card 10");
        if (record.giftCard5_status() == 2) {
            record.setGiftCard5_status(1);
            GameAnalytics::sendEvent("GIFT_CARD: Gift Card 5 estava pendente");
        }
    } else if (word == "dailybonus") {
        record.setSpins(record.spins() + 15);
        GameAnalytics::sendEvent("DAILY_BONUS: Comprou pack");
    } else if (isOneOf(word, {"psychosniperft", "magicsniperft", "gausssniperft"})) {
        GameAnalytics::sendEvent("FAST_TRACK: Comprou arma");
        // The gun itself was opened by the first group; this adds the flag for the chapters, set
        // before the notice so that its observers can read it.
        record.setShouldUnlockAllChapters(true);
        NotificationCenter::defaultCenter().post(ShopManager::kUpdateWorldsNotification, &shop);
    }
    return starterPack;
}

// Not purely reporting: the first purchase also sets a flag in the record and may open the offer
// window.
void ProductCredit::sendPurchaseEvents(const std::string& productId, const std::string& listenerClass,
                                       bool starterPack) {
    RecordsManager& record = theRecord();
    GameAnalytics::sendEvent(format("ShopManager: comprou %@ na classe %@", productId, listenerClass));
    GameAnalytics::sendEventWithParameters("Compra Confirmada", Value(Value::Dictionary{{"id_iap", Value(productId)}}));

    if (!record.primeiraCompra()) {
        GameAnalytics::sendEventWithParameters("Primeira Compra Confirmada",
                                               Value(Value::Dictionary{{"id_iap", Value(productId)}}));
        // Set whether or not the window opens, so a first purchase outside the range uses up the
        // chance. One made 4 days (345600 s) after the install falls inside, and the window ends
        // 1800 s after that purchase.
        record.setPrimeiraCompra(true);
        const double now = networkNow();
        const double sinceInstall = now - installTime();
        const auto& retention = UserRetentionManager::current();
        if (sinceInstall > kOfferWindowFrom && sinceInstall < kOfferWindowTo && retention) {
            retention->setTimeToFinishOfferAfterIAP(Value::Date{now + kOfferWindowLength});
            // Saved on the spot, since the save that follows a credit in ShopManager is the
            // record's.
            retention->save();
        }
    }

    // The analytics cohort: installs between the two configured days, both included.
    const auto day = installDay();
    const auto first = std::make_tuple(record.analyticsYear0(), record.analyticsMonth0(), record.analyticsDay0());
    const auto last = std::make_tuple(record.analyticsYear1(), record.analyticsMonth1(), record.analyticsDay1());
    // Tuples compare year first, then month, then day. With bounds (2013, 12, 20) and (2014, 1,
    // 10), an install on (2014, 1, 5) is inside although 5 is less than 20.
    if (day < first || last < day) return;
    static constexpr const char* kCohortEvents[] = {
        "comprou %@ na loja sem estar travado _cliente",
        "comprou %@ no popup sem estar travado _cliente",
        "comprou %@ na loja apos nao passar de fase maxima _cliente",
        "comprou %@ no popup apos nao passar de fase maxima _cliente",
        "comprou %@ na loja para entrar no capitulo _cliente",
    };
    const int mode = record.IAPmode();
    // The mode is the index into the five texts above, so this test also keeps the access in
    // bounds. Adding a text means raising the limit.
    if (mode < 0 || mode > 4) return;
    char where[64];
    Value parameters = Value::dictionary();
    // The last text is about entering a chapter, so it reports the chapter without a mission and
    // leaves out the starter pack parameter.
    if (mode == 4) {
        std::snprintf(where, sizeof where, "Capitulo %d", record.lastChapterStarted());
        parameters.set("v4.7", where);
    } else {
        std::snprintf(where, sizeof where, "Capitulo %d Missao %d", record.lastChapterStarted(),
                      record.lastMissionStarted());
        parameters.set("v4.7", where);
        parameters.set("acabouDeUsarStartersPack", starterPack);
    }
    GameAnalytics::sendEventWithParameters(format(kCohortEvents[mode], productId), parameters);
}

}  // namespace qm
