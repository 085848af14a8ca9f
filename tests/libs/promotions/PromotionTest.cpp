// One promotion from its configuration: the filters, the schedulers' dates and
// notifications, the actors and their links, and the names it does not know.
#include "libs/promotions/Promotion.h"

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/Json.h"
#include "libs/promotions/OpenStoreUtils.h"
#include "libs/promotions/PromotionActor.h"
#include "libs/promotions/PromotionFilter.h"
#include "libs/promotions/PromotionScheduler.h"
#include "libs/promotions/PromotionsLibrary.h"
#include "platform/headless/FixedDevice.h"
#include "platform/headless/RecordedLinks.h"
#include "platform/headless/ScheduledNotifications.h"
#include "support/LogCapture.h"
#include "support/PromotionsTest.h"
#include "ui/AlertView.h"

namespace qm {
namespace {

// The JSON must parse, since the result is dereferenced without a test; the cases below vary the
// meaning of the configuration, not its syntax.
std::shared_ptr<Promotion> promotion(const std::string& json, const std::string& name = "promo") {
    return Promotion::initWithNameAndData(name, *parseJson(json));
}

class PromotionTest : public test::PromotionsTest {};

TEST_F(PromotionTest, FiltersDecideTheScheduling) {
    // Country compares the region of the locale, BR in pt_BR, and needs an array: the bare string
    // "BR" blocks even in Brazil. An empty Or refuses because no member allows, an empty And
    // allows because no member refuses. So a known filter with an unusable value can block, while
    // an unknown name has no effect.
    struct Case {
        const char* name;
        const char* locale;
        const char* filters;
        bool allowed;
    } cases[] = {
        {"Country on its country", "pt_BR", R"({"Country": ["BR", "PT"]})", true},
        {"Country elsewhere", "en_US", R"({"Country": ["BR", "PT"]})", false},
        {"Country without a list", "pt_BR", R"({"Country": "BR"})", false},
        {"PushEnabled false, pushes off", "pt_BR", R"({"PushEnabled": false})", true},
        {"PushEnabled true, pushes off", "pt_BR", R"({"PushEnabled": true})", false},
        {"an empty Or", "pt_BR", R"({"Or": {}})", false},
        {"an empty And", "pt_BR", R"({"And": {}})", true},
        {"Or with one that allows", "en_US", R"({"Or": {"Country": ["BR"], "PushEnabled": false}})", true},
        {"CheckEnabled given false is replaced", "pt_BR", R"({"CheckEnabled": false})", true},
        {"an unknown filter is left out", "pt_BR", R"({"Moon": 1})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->setLocaleIdentifier(c.locale);
        auto p = promotion(std::string(R"({"filters": )") + c.filters + "}");
        EXPECT_EQ(p->areFiltersSatisfied(), c.allowed);
    }
    // The promotion's own enabled flag counts here too, with no filters configured at all.
    EXPECT_FALSE(promotion(R"({"enabled": false})")->areFiltersSatisfied());
    // The repeat filter: a promotion seen once is not scheduled again.
    auto seen = promotion("{}", "seen");
    PromotionsLibrary::sharedInstance()->addPromotionAsSeen(*seen);
    EXPECT_FALSE(seen->areFiltersSatisfied());
}

TEST_F(PromotionTest, ActingRightAfterTheStartBypassesAllButTheEnabledFlags) {
    // With this locale and pushes off, both filters of the first row would refuse, so acting there
    // shows that they are bypassed.
    device->setLocaleIdentifier("en_US");
    struct Case {
        const char* json;
        bool acts;
    } cases[] = {
        {R"({"filters": {"Country": ["BR"], "PushEnabled": true}, "actors": {"OpenStoreDirectly": {"url": "https://store.quietmeridian.invalid/app/id1"}}})", true},
        {R"({"enabled": false, "actors": {"OpenStoreDirectly": {"url": "https://store.quietmeridian.invalid/app/id1"}}})", false},
        {R"({"actors": {"OpenStoreDirectly": {"enabled": false, "url": "https://store.quietmeridian.invalid/app/id1"}}})", false},
        {R"({"actors": {"Telepathy": {}}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(promotion(c.json)->actNowIfAllowedDueNotificationLocalAppJustStarted(Value(), true, true), c.acts);
    }
    // The recorder is shared by all rows, so one link in total means that the first row alone
    // opened something. The "Telepathy" row has no actor the library knows, and so nothing to act
    // with.
    EXPECT_EQ(links->opened().size(), 1u);
}

TEST_F(PromotionTest, SchedulersMakeTheirNotifications) {
    const double now = Clock::shared().now();
    // Builds a FixedDate configuration for a moment relative to the virtual clock. The fields are
    // GMT, matching useLocalTimeZone false. Casting to time_t drops fractions of a second, which
    // is why the dates below are compared with a tolerance of one second.
    auto fixedIn = [](double seconds, const char* more = "") {
        const time_t t = time_t(Clock::shared().now() + seconds);
        std::tm gmt{};
        gmtime_r(&t, &gmt);
        char json[400];
        // The last %s stands between the brace closing fireDate and the one closing the scheduler,
        // so extra text must begin with a comma and adds keys to the scheduler.
        std::snprintf(json, sizeof json,
                      R"({"schedulers": {"s": {"type": "FixedDate", "useLocalTimeZone": false, "alertBody": "Hi <promotionname>", )"
                      R"("fireDate": {"year": %d, "month": %d, "day": %d, "hour": %d, "minute": %d, "second": %d}%s}}})",
                      gmt.tm_year + 1900, gmt.tm_mon + 1, gmt.tm_mday, gmt.tm_hour, gmt.tm_min, gmt.tm_sec, more);
        return std::string(json);
    };
    // A fixed date 2 s ahead is too close to schedule, and a 60 min lead rules out one 30 min
    // ahead. UnusedTime defaults to 604800 s, seven days. For two schedulers, the row cuts the
    // last two braces off the 900 s configuration and adds a second entry of 5 min; the earlier,
    // 300 s, wins. An invalid date part discards the date rather than being adjusted.
    struct Case {
        const char* name;
        std::string json;
        std::optional<double> inSeconds;  // when the notification falls due; none: no notification
    } cases[] = {
        {"fixed, 2 s ahead", fixedIn(2), std::nullopt},
        {"fixed, 30 min ahead with a 60 min lead", fixedIn(1800, R"(, "minUnusedTimeInMinutes": 60)"), std::nullopt},
        {"fixed, 10 min ahead", fixedIn(600), 600},
        {"unused time, default", R"({"schedulers": {"u": {"type": "UnusedTime", "alertBody": "Hi <promotionname>"}}})", 604800},
        {"unused time, 5 min", R"({"schedulers": {"u": {"type": "UnusedTime", "timeInMinutes": 5}}})", 300},
        {"the earlier of two", fixedIn(900) .substr(0, fixedIn(900).size() - 2) + R"(, "u": {"type": "UnusedTime", "timeInMinutes": 5}}})", 300},
        {"a disabled scheduler", R"({"schedulers": {"u": {"type": "UnusedTime", "enabled": false}}})", std::nullopt},
        {"a month out of range", R"({"schedulers": {"s": {"type": "FixedDate", "fireDate": {"month": 13, "year": 2099}}}})", std::nullopt},
        {"a part that is no integer", R"({"schedulers": {"s": {"type": "FixedDate", "fireDate": {"day": 1.5, "year": 2099}}}})", std::nullopt},
        {"no type", R"({"schedulers": {"s": {"timeInMinutes": 5}}})", std::nullopt},
        {"an unknown type", R"({"schedulers": {"s": {"type": "Lunar"}}})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh library and an empty notification list, or the count below would
        // include the row before.
        PromotionsLibrary::resetSharedInstance();
        notifications->cancelAll();
        auto p = promotion(c.json);
        p->scheduleNowAfterEnterBackgroundIfAllowed();
        const auto scheduled = notifications->scheduled();
        ASSERT_EQ(scheduled.size(), c.inSeconds ? 1u : 0u);
        if (!c.inSeconds) continue;
        EXPECT_NEAR(scheduled[0].fireDate, now + *c.inSeconds, 1.0);
        EXPECT_EQ(scheduled[0].userInfo[PromotionsLibrary::kUserInfoKey]["promotionName"].asString(), "promo");
        // The configuration travels inside the notification, so a tap can still be served once the
        // promotion has left the configuration.
        EXPECT_TRUE(scheduled[0].userInfo[PromotionsLibrary::kUserInfoKey]["promotionData"].isDictionary());
        EXPECT_EQ(scheduled[0].identifier.rfind(PromotionsLibrary::kIdentifierPrefix, 0), 0u);
        // The library keeps the due date as well, which later tells it that a promotion fell due
        // while the game was away.
        EXPECT_NEAR(*PromotionsLibrary::sharedInstance()->lastScheduledDate("promo"), now + *c.inSeconds, 1.0);
    }
    // A fixed date already past is the date the promotion should have been seen.
    EXPECT_TRUE(promotion(fixedIn(-60))->shouldHaveBeenSeenInPastDate());
    EXPECT_FALSE(promotion(fixedIn(600))->shouldHaveBeenSeenInPastDate());
}

TEST_F(PromotionTest, ThePromptAndTheStoreLinks) {
    auto p = promotion(R"({"actors": {"PopupOpenStore": {"title": "New!", "message": "<promotionname> is out",
        "cancelMessage": "Later", "acceptMessage": "Get <promotionname>", "yesBeforeNo": true,
        "url": "https://store.quietmeridian.invalid/app/id5?a=<adid>"}}})", "Tidewalker");
    // Showing the prompt already counts as acting; the link opens only after the player accepts.
    ASSERT_TRUE(p->actNowIfAllowedDueNotificationLocalAppJustStarted(Value(), true, true));
    AlertView* alert = AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "New!");
    EXPECT_EQ(alert->message(), "Tidewalker is out");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "Get Tidewalker");  // yes before no
    // The actor has to outlive this call, because the alert reports its button to it later. It is
    // held in a static list and let go a short while after the click.
    EXPECT_EQ(PromotionActorPopupOpenStore::keptAlive(), 1u);
    alert->clickButtonAtIndex(0);
    // The fixture offers no advertising identifier, so <adid> is replaced by nothing.
    EXPECT_EQ(links->opened(), std::vector<std::string>{"https://store.quietmeridian.invalid/app/id5?a="});
    advance(1.1);
    EXPECT_EQ(PromotionActorPopupOpenStore::keptAlive(), 0u);
    EXPECT_EQ(promoEvents(), (std::vector<std::string>{"AppOpen.PUp.Show:Tidewalker", "AppOpen.PUp.YES:Tidewalker"}));

    // Without an identifier the fallback serves; a host outside the allowlist is refused.
    EXPECT_EQ(OpenStoreUtils::resolvedURL("https://a.invalid/<adid>", "https://b.invalid/x"), "https://b.invalid/x");
    test::LogCapture log(LogLevel::Warning);
    auto elsewhere = promotion(R"({"actors": {"OpenStoreDirectly": {"url": "https://elsewhere.invalid/app"}}})");
    EXPECT_FALSE(elsewhere->actNowIfAllowedDueNotificationLocalAppJustStarted(Value(), true, true));
    EXPECT_TRUE(log.contains("not allowed"));
    // Still the one link from the prompt above: the refused address was not opened.
    EXPECT_EQ(links->opened().size(), 1u);
}

TEST_F(PromotionTest, DefaultsAndWrongTypes) {
    auto plain = promotion("{}");
    // The age is held in seconds although the key is in minutes: 43200 s are 720 min, or 12 hours.
    EXPECT_DOUBLE_EQ(plain->maxAge(), 43200);
    EXPECT_FALSE(plain->appUserOpenOnlyNetwork());
    EXPECT_TRUE(plain->actors().empty());
    // Values of the wrong type are treated as if absent. The text "yes" is not taken for true, and
    // a list or number in place of an object yields no actors or schedulers.
    auto odd = promotion(R"({"maxAgeInMinutes": "long", "appuseropen_only_network": "yes", "actors": [1], "schedulers": 3})");
    EXPECT_DOUBLE_EQ(odd->maxAge(), 43200);
    EXPECT_FALSE(odd->appUserOpenOnlyNetwork());
    EXPECT_TRUE(odd->actors().empty());
    EXPECT_TRUE(odd->schedulers().empty());
    EXPECT_FALSE(odd->actNowIfAllowedDueAppUserOpen());
}

}  // namespace
}  // namespace qm
