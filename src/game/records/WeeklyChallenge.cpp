/*
 * Runs the cycle of weekly challenges from the user defaults: the constructor loads the stored
 * cycle or makes a new one. Which week and day are current is not stored but worked out in
 * refresh() from the start date and now(). Game events go through passEvent(), which refreshes,
 * hands the event to the active challenge and saves. Collecting checks the week's state, marks it
 * collected, gives the rewards and saves. activeChallenge_ points into challenges_, so it must be
 * cleared whenever that list is rebuilt.
 */
#include "game/records/WeeklyChallenge.h"

#include <array>
#include <cmath>
#include <mutex>

#include "core/Calendar.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/SharedInstance.h"
#include "core/UserDefaults.h"
#include "game/config/UserRetentionManager.h"
#include "game/records/ChallengeKinds.h"
#include "game/records/ChallengeRewards.h"
#include "game/time/NetworkTime.h"
#include "platform/Notifications.h"
#include "platform/Platform.h"

namespace qm {
namespace {

// These keys name entries inside the stored dictionary; renaming one makes load() miss what an
// installed game has already saved.
constexpr const char* kCanShowBadgeKey = "WeeklyChallengeRecordsCanShowBadge";
constexpr const char* kStartDateKey = "WeeklyChallengeRecordsStartDate";
constexpr const char* kEndDateKey = "WeeklyChallengeRecordsEndDate";
constexpr const char* kWeekNumberKey = "WeeklyChallengeRecordsWeekNumber";
constexpr const char* kChallengesKey = "WeeklyChallengeRecordsChallenges";
constexpr int32_t kDaysPerWeek = 7;

constexpr double kLastHoursReminder = 129600;  // 36 h before the week ends
constexpr double kMidWeekReminder = 216000;    // 60 h before the week ends
constexpr double kHalfDay = 43200;


// The presenter is a function static, not a member, so it survives resetSharedInstance() and can
// be set before the shared instance exists.
WeeklyChallenge::AlertPresenter& alertPresenter() {
    static WeeklyChallenge::AlertPresenter presenter;
    return presenter;
}

void showAlert(const std::string& message) {
    if (alertPresenter())
        alertPresenter()("Collecting Rewards", message, "OK");
    else
        QM_LOG_INFO("WeeklyChallenge: %s", message.c_str());
}

// Accepts a date or a plain finite number of seconds since the reference date. Anything else gives
// no value, so that load() can pick its own fallback for each date.
std::optional<double> storedDate(const Value& v) {
    if (v.isDate()) return v.asDate().sinceReferenceDate;
    if (v.isNumber() && std::isfinite(v.asDouble())) return v.asDouble();
    return std::nullopt;
}

std::vector<int32_t> storedInts(const Value& v) {
    std::vector<int32_t> ints;
    // An entry that is no number becomes 0 instead of being skipped, because the position in the
    // list is the day index and a skipped entry would shift the later days.
    for (const auto& item : v.asArray()) ints.push_back(item.isNumber() ? int32_t(item.asInt()) : 0);
    return ints;
}

// A reward's three entries; an empty kind for a slot without a reward.
void putReward(Value::Dictionary& d, int slot, const std::shared_ptr<ChallengeReward>& reward) {
    // load() builds the same names, so both must change together: slot 2 gives reward2Type,
    // reward2Qty and reward2Available.
    const std::string n = "reward" + std::to_string(slot);
    d[n + "Type"] = reward ? Value(reward->className()) : Value("");
    d[n + "Qty"] = reward ? Value(reward->getQualifier()) : Value(0);
    d[n + "Available"] = Value(reward && reward->available());
}

// One local reminder with the "Play" button at that moment (seconds since 1970).
void scheduleReminder(const std::string& text, double fireDateSince1970) {
    auto notifications = Platform::shared().notifications;
    if (!notifications) {
        QM_LOG_WARN("WeeklyChallenge: no notifications service; reminder \"%s\" not scheduled", text.c_str());
        return;
    }
    NotificationRequest reminder;
    reminder.fireDate = fireDateSince1970;
    reminder.body = text;
    reminder.action = "Play";
    reminder.badge = 1;
    reminder.soundName = kDefaultNotificationSoundName;
    notifications->schedule(std::move(reminder));
}

}  // namespace

WeeklyChallenge& WeeklyChallenge::sharedInstace() {
    return SharedInstance<WeeklyChallenge>::get([] { return std::make_unique<WeeklyChallenge>(); });
}

void WeeklyChallenge::resetSharedInstance() { SharedInstance<WeeklyChallenge>::reset(); }

void WeeklyChallenge::setAlertPresenter(AlertPresenter presenter) { alertPresenter() = std::move(presenter); }

WeeklyChallenge::WeeklyChallenge() {
    const Value& stored = UserDefaults::standard().objectForKey(kRecordsKey);
    if (stored.isDictionary()) {
        records_ = stored;
        load();
    } else {
        // An absent record is the normal first run and stays silent; only a value of the wrong
        // kind is logged. Both lead to a new cycle.
        if (!stored.isNull()) QM_LOG_ERROR("WeeklyChallenge: the stored weekly records are no dictionary; starting a new cycle");
        makeCycle();
    }
}

double WeeklyChallenge::now() const { return networkNow(); }

void WeeklyChallenge::makeCycle() {
    records_ = Value::dictionary();
    challenges_.clear();
    activeChallenge_ = nullptr;
    // getWeekNumber() returns the number and then raises it, so the counter starts at 1 and must
    // be called exactly once per challenge. The four calls below yield weeks 1 to 4 and leave
    // nWeek_ at 5.
    nWeek_ = 1;
    challenges_.push_back(KillChallenge::initWithTotalKillsIsSequenceWeekNumberReward1Reward2Reward3(
        5, false, getWeekNumber(), StarReward::initWithQuantity(3), std::make_shared<FastReloadReward>(),
        WeaponReward::initWithWeapon(4)));
    challenges_.push_back(CompleteLevelsChallenge::initWithTotalLevelsIsSequenceWeekNumberReward1Reward2Reward3(
        5, false, getWeekNumber(), ContinueReward::initWithQuantity(2), std::make_shared<UnlockReward>(),
        WeaponReward::initWithWeapon(5)));
    challenges_.push_back(SurvivorChallenge::initWithTotalPointsWeekNumberReward1Reward2Reward3(
        20, getWeekNumber(), StarReward::initWithQuantity(3), std::make_shared<FastReloadReward>(),
        WeaponReward::initWithWeapon(7)));
    challenges_.push_back(KillChallenge::initWithTotalKillsIsSequenceWeekNumberReward1Reward2Reward3(
        10, true, getWeekNumber(), ContinueReward::initWithQuantity(2), std::make_shared<UnlockReward>(),
        WeaponReward::initWithWeapon(8)));
    // Weeks end at local midnight, whatever daylight saving does in between.
    startDate_ = Calendar::startOfDay(now());
    endDate_ = Calendar::addDays(startDate_, kWeeks * kDaysPerWeek);
    // Week numbers start at 1, so each one times seven is the day on which that week ends: week 1
    // expires 7 days after the start, and week 4 after 28 days, which equals endDate_.
    for (auto& challenge : challenges_)
        challenge->setExpirationDate(Calendar::addDays(startDate_, int(challenge->nWeek()) * kDaysPerWeek));
    records_.set(kCanShowBadgeKey, false);
    records_.set(kStartDateKey, Value::Date{startDate_});
    records_.set(kEndDateKey, Value::Date{endDate_});
    records_.set(kWeekNumberKey, nWeek_);
    save();
}

// Rebuilds the challenges from records_. Only the start date is indispensable, since each week is
// counted from it; without it a new cycle replaces the stored one. A missing end or expiration
// date is worked out again from the start.
void WeeklyChallenge::load() {
    const auto start = storedDate(records_[kStartDateKey]);
    if (!start) {
        QM_LOG_ERROR("WeeklyChallenge: the stored cycle has no start date; starting a new cycle");
        makeCycle();
        return;
    }
    startDate_ = *start;
    endDate_ = storedDate(records_[kEndDateKey]).value_or(Calendar::addDays(startDate_, kWeeks * kDaysPerWeek));
    nWeek_ = uint32_t(std::max<int64_t>(records_[kWeekNumberKey].asInt(), 0));
    challenges_.clear();
    activeChallenge_ = nullptr;
    for (const auto& entry : records_[kChallengesKey].asArray()) {
        const std::string type = entry["type"].asString();
        // Negative stored numbers are raised to 0 before the cast, because -1 as an unsigned value
        // would become 4294967295.
        const auto goal = uint32_t(std::max<int64_t>(entry["goal"].asInt(), 0));
        const bool inSequence = entry["inSequence"].asBool();
        const auto week = uint32_t(std::max<int64_t>(entry["WeekNumber"].asInt(), 0));
        std::array<std::shared_ptr<ChallengeReward>, 3> rewards;
        for (int i = 0; i < 3; ++i) {
            const std::string n = "reward" + std::to_string(i + 1);
            rewards[size_t(i)] = rewardFromTypeQualifier(entry[n + "Type"].asString(), entry[n + "Qty"]);
            if (!rewards[size_t(i)]) {
                QM_LOG_ERROR("WeeklyChallenge: week %u has a reward of unknown kind \"%s\"", unsigned(week),
                             entry[n + "Type"].asString().c_str());
            } else if (entry.contains(n + "Available") && !entry[n + "Available"].asBool()) {
                // A reward is marked used only when the flag is stored and false; an entry without
                // the flag leaves the reward as it was created.
                rewards[size_t(i)]->markAsUsed();
            }
        }
        std::shared_ptr<Challenge> challenge;
        if (type == "kill")
            challenge = KillChallenge::initWithTotalKillsIsSequenceWeekNumberReward1Reward2Reward3(
                goal, inSequence, week, rewards[0], rewards[1], rewards[2]);
        else if (type == "survivor")
            challenge = SurvivorChallenge::initWithTotalPointsWeekNumberReward1Reward2Reward3(goal, week, rewards[0],
                                                                                             rewards[1], rewards[2]);
        else if (type == "level")
            challenge = CompleteLevelsChallenge::initWithTotalLevelsIsSequenceWeekNumberReward1Reward2Reward3(
                goal, inSequence, week, rewards[0], rewards[1], rewards[2]);
        // An unknown type is logged and skipped, so one bad entry does not cost the player the
        // remaining weeks.
        if (!challenge) {
            QM_LOG_ERROR("WeeklyChallenge: dropped a stored challenge of unknown type \"%s\"", type.c_str());
            continue;
        }
        challenge->setExpirationDate(storedDate(entry["expirationDate"])
                                         .value_or(Calendar::addDays(startDate_, int(week) * kDaysPerWeek)));
        challenge->setDays(storedInts(entry["completedDaysArray"]));
        challenge->setDayScores(storedInts(entry["dayScores"]));
        challenge->setHasCollectedRewards(entry["hasCollectedRewards"].asBool());
        challenges_.push_back(std::move(challenge));
    }
}

// Rewrites only the challenge list. The dates, week number and badge flag stay in records_ as
// makeCycle(), load() or allowBadge() left them, so a change to one of those members must be put
// into records_ separately to be kept.
void WeeklyChallenge::save() {
    Value::Array entries;
    for (const auto& c : challenges_) {
        Value::Dictionary d{{"type", challengeType(*c)},
                            {"goal", c->goalNumber()},
                            {"completedDaysArray", Value::Array(c->days().begin(), c->days().end())},
                            {"expirationDate", Value::Date{c->expirationDate().value_or(endDate_)}},
                            {"inSequence", c->inSequence()},
                            {"WeekNumber", c->nWeek()},
                            {"dayScores", Value::Array(c->dayScores().begin(), c->dayScores().end())},
                            {"hasCollectedRewards", c->hasCollectedRewards()}};
        putReward(d, 1, c->reward1());
        putReward(d, 2, c->reward2());
        putReward(d, 3, c->reward3());
        entries.push_back(Value(std::move(d)));
    }
    records_.set(kChallengesKey, Value(std::move(entries)));
    auto& defaults = UserDefaults::standard();
    defaults.setObject(kRecordsKey, records_);
    if (!defaults.synchronize()) QM_LOG_ERROR("WeeklyChallenge: saving the weekly records failed");
}

std::shared_ptr<ChallengeReward> WeeklyChallenge::rewardFromTypeQualifier(const std::string& type,
                                                                          const Value& qualifier) {
    const int64_t q = qualifier.asInt();
    // The stored number is clamped to 0 to INT32_MAX before it is narrowed, so -5 gives a quantity
    // of 0. The first two kinds take no qualifier and ignore it.
    const auto quantity = uint32_t(std::clamp<int64_t>(q, 0, INT32_MAX));
    if (type == "UnlockReward") return std::make_shared<UnlockReward>();
    if (type == "FastReloadReward") return std::make_shared<FastReloadReward>();
    if (type == "StarReward") return StarReward::initWithQuantity(quantity);
    if (type == "ContinueReward") return ContinueReward::initWithQuantity(quantity);
    if (type == "WeaponReward") return WeaponReward::initWithWeapon(int32_t(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX)));
    // load() logs the null result and builds the challenge with that slot empty.
    return nullptr;
}

std::string WeeklyChallenge::challengeType(const Challenge& challenge) {
    if (dynamic_cast<const KillChallenge*>(&challenge)) return "kill";
    if (dynamic_cast<const SurvivorChallenge*>(&challenge)) return "survivor";
    // Every other kind is stored as "level", so a new challenge class needs its own branch here
    // and a matching one in load(), or it would come back as a level challenge.
    return "level";
}

int32_t WeeklyChallenge::dayCount() const { return Calendar::daysBetween(startDate_, now()); }

int32_t WeeklyChallenge::getActiveWeek() const {
    const int32_t d = dayCount();
    // The sign is tested first because integer division rounds toward zero: day -1 would give week
    // 0 and look like the first week. The result is not capped, so day 30 gives 4, past the last
    // week.
    return d < 0 ? -1 : d / kDaysPerWeek;
}

int32_t WeeklyChallenge::getCurrentDay() const {
    const int32_t d = dayCount();
    return d < 0 ? -1 : d % kDaysPerWeek;
}

// Brings the challenges in line with today's date. On day 9, week is 1 and currentDay is 2: the
// first challenge is switched off with its open days turned to missed, and the second becomes
// active with days 0 and 1 closed. From day 28 no challenge is active. Later weeks are left
// untouched.
void WeeklyChallenge::refresh() {
    const int32_t d = dayCount();
    if (d < 0) {
        // A clock set before the cycle's start: nothing is active and no slot changes.
        for (auto& c : challenges_) c->setIsActive(false);
        activeChallenge_ = nullptr;
        return;
    }
    const size_t week = size_t(d / kDaysPerWeek);
    const auto currentDay = uint32_t(d % kDaysPerWeek);
    // Works on a copy of the day list and writes it back. Only open slots change, so completed
    // days survive and a repeated refresh gives the same result.
    auto closeOpenSlots = [](Challenge& c, size_t upTo) {
        auto days = c.days();
        for (size_t i = 0; i < upTo && i < days.size(); ++i)
            if (days[i] == Challenge::kOpen) days[i] = Challenge::kMissed;
        c.setDays(std::move(days));
    };
    for (size_t i = 0; i < week && i < challenges_.size(); ++i) {
        challenges_[i]->setIsActive(false);
        closeOpenSlots(*challenges_[i], Challenge::kDays);
    }
    if (week < size_t(kWeeks) && week < challenges_.size()) {
        Challenge& active = *challenges_[week];
        activeChallenge_ = &active;
        active.setCurrentDay(currentDay);
        active.setIsActive(true);
        // The bound excludes today's slot, which stays open until the date changes.
        closeOpenSlots(active, currentDay);
    } else {
        activeChallenge_ = nullptr;
    }
}

// Writes the store on every call, even when nothing changed; the getters that call it therefore
// save as well.
void WeeklyChallenge::update() {
    refresh();
    save();
}

// The returned reference is the live list, so later events and refreshes show through it.
const WeeklyChallenge::Challenges& WeeklyChallenge::getChallenges() {
    update();
    return challenges_;
}

template <class Event>
void WeeklyChallenge::passEvent(Event event) {
    // Refreshing first makes an event just after midnight count for the new day, or the new week,
    // rather than the one before. With no active challenge the event is dropped.
    refresh();
    if (activeChallenge_) event(*activeChallenge_);
    save();
}

void WeeklyChallenge::killedPeople(uint32_t count) {
    passEvent([&](Challenge& c) { c.killedPeople(count); });
}

void WeeklyChallenge::missedShot() {
    passEvent([](Challenge& c) { c.missedShot(); });
}

void WeeklyChallenge::wonLevels(uint32_t count) {
    passEvent([&](Challenge& c) { c.wonLevels(count); });
}

void WeeklyChallenge::lostLevel() {
    passEvent([](Challenge& c) { c.lostLevel(); });
}

void WeeklyChallenge::gotPointsInSurvivor(int32_t points) {
    passEvent([&](Challenge& c) { c.gotPointsInSurvivor(points); });
}

bool WeeklyChallenge::hasCompletedTodaysChallenge() {
    update();
    return activeChallenge_ && activeChallenge_->hasCompletedToday();
}

bool WeeklyChallenge::isChallengeActive(const Challenge& challenge) const {
    // Goes by the expiration date alone, not by the flag refresh() sets: a future week counts as
    // active here too. A challenge without a date, or at the exact moment of expiry, counts as
    // expired.
    return challenge.expirationDate() && now() < *challenge.expirationDate();
}

bool WeeklyChallenge::isOfferValid() const {
    const double t = now();
    // Both ends are exclusive, so the exact start and end moments are outside the offer.
    return t > startDate_ && t < endDate_;
}

// Returns the first week in list order that has a completed day and is not yet collected. Later
// weeks show up only after that one has been collected. The list keeps ownership of the result.
Challenge* WeeklyChallenge::getRewardChallenge() const {
    for (const auto& c : challenges_)
        if (c->numberOfDaysCompleted() >= 1 && !c->hasCollectedRewards()) return c.get();
    return nullptr;
}

bool WeeklyChallenge::hasRewardsToCollect() {
    update();
    const Challenge* c = getRewardChallenge();
    // Only that first candidate is tested: a past week can be collected at once, while the current
    // one has to reach its collect day.
    return c && (hasChallengeExpired(*c) || c->currentDay() == Challenge::kCollectDay);
}

bool WeeklyChallenge::collectRewardsForChallenge(Challenge* challenge) {
    if (!challenge) return false;
    // The checks below read isActive() and currentDay(), which are only as fresh as the last
    // refresh.
    update();
    // An expired week skips these checks, so its rewards can still be collected later. A week that
    // has not expired and is not active is yet to come, and is refused without an alert.
    if (!hasChallengeExpired(*challenge)) {
        if (!challenge->isActive()) return false;
        if (challenge->currentDay() != Challenge::kCollectDay) {
            // The unsigned subtraction cannot wrap: the day is a remainder of seven, and day 6 was
            // ruled out above. On day 4 the player reads "2 days", on day 5 "1 day".
            const uint32_t left = Challenge::kCollectDay - challenge->currentDay();
            showAlert("Collect your rewards in " + std::to_string(left) + " " + (left == 1 ? "day" : "days") + "!!");
            return false;
        }
    }
    if (challenge->hasCollectedRewards()) {
        showAlert("Your rewards for this week have already been collected!");
        return false;
    }
    const int32_t completed = challenge->numberOfDaysCompleted();
    if (completed < 1) return false;  // nothing earned: keep the week uncollected
    // Each reward earned must exist before any is given: two completed days need rewards 1 and 2,
    // three or more need all. Otherwise the week stays uncollected.
    const bool rewardsPresent = challenge->reward1() && (completed < 2 || challenge->reward2()) &&
                                (completed < 3 || challenge->reward3());
    if (!rewardsPresent) {
        QM_LOG_ERROR("WeeklyChallenge: week %u lacks a reward it earned; not collected", unsigned(challenge->nWeek()));
        return false;
    }
    // Marked before giving, so a call back into this method from a reward or the delegate finds
    // the week already collected. The save comes last, to store the flag together with whatever
    // giving changed in the rewards.
    challenge->setHasCollectedRewards(true);
    awardChallenge(*challenge);
    save();
    return true;
}

// Gives the earned rewards from the highest slot down to the first, then tells the delegate, if
// there is one. It neither checks nor sets the collected flag and does not save;
// collectRewardsForChallenge() does that around it.
void WeeklyChallenge::awardChallenge(Challenge& challenge) {
    const int32_t completed = challenge.numberOfDaysCompleted();
    auto give = [](const std::shared_ptr<ChallengeReward>& reward) {
        if (reward) reward->giveReward();
    };
    if (completed >= 3) {
        give(challenge.reward3());
        give(challenge.reward2());
    } else if (completed == 2) {
        give(challenge.reward2());
    }
    if (completed >= 1) give(challenge.reward1());
    if (viewController_) viewController_->showRewardsForChallenge(challenge);
}

void WeeklyChallenge::allowBadge() {
    records_.set(kCanShowBadgeKey, true);
    save();
}

bool WeeklyChallenge::canShowBadge() const { return records_[kCanShowBadgeKey].asBool(); }

std::string WeeklyChallenge::getDayName(uint32_t n) const {
    static const std::array<const char*, 7> names = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Day n counts from the cycle's first day, whatever weekday that was: for a cycle begun on a
    // Wednesday, 0 gives "Wed" and 4 gives "Sun". The table relies on Sunday being weekday 0.
    return names[size_t(Calendar::weekday(Calendar::addDays(startDate_, int(n))))];
}

// Schedules reminders for the active week as the last refresh left it, without refreshing itself,
// so update() should have run before. With no active challenge nothing is scheduled.
void WeeklyChallenge::scheduleNotifications() {
    Challenge* c = activeChallenge_;
    if (!c || !c->expirationDate()) return;
    const double expiration = *c->expirationDate();
    const double deviceNow = Clock::shared().sinceReferenceDate();
    const int32_t completed = c->numberOfDaysCompleted();
    // The time left is measured with the corrected time and then added to the device clock, so a
    // device clock that runs wrong does not shift the wait.
    const double left = expiration - now();
    std::optional<std::string> name = c->reward3() ? c->reward3()->rewardName() : std::nullopt;
    const std::string rewardText = name.value_or("weekly rewards");
    // At most one of these two is scheduled, and neither once three days are completed. With 100 h
    // left, two completed days give a reminder in 64 h, one or none a reminder in 40 h. A moment
    // already past is skipped.
    if (completed == 2 && left - kLastHoursReminder > 0)
        scheduleReminder("You have only a few hours left to get the " + rewardText + "!",
                         Clock::shared().now() + left - kLastHoursReminder);
    if (completed <= 1 && left - kMidWeekReminder > 0)
        scheduleReminder("Complete this weeks challenges to get the " + rewardText + "!",
                         Clock::shared().now() + left - kMidWeekReminder);
    // The collect day: a reminder in its morning and one in its evening.
    const auto collectDay = Calendar::dayMonthYear(expiration - kHalfDay);
    const double morning = Calendar::dateFrom(collectDay, 9);
    const double evening = Calendar::dateFrom(collectDay, 20);
    // These moments are calendar times counted from the reference date, so they are compared with
    // the device clock on that same scale; the offset then converts them to the seconds since 1970
    // that a reminder takes. They do not depend on how many days were completed.
    if (morning > deviceNow) scheduleReminder("Collect your weekly REWARDS today!", morning + kReferenceDateOffset);
    if (evening > deviceNow)
        scheduleReminder("Only a couple hours left to collect your REWARDS!!", evening + kReferenceDateOffset);
}

}  // namespace qm
