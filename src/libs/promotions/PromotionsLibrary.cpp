/*
 * Keeps the configured promotions and decides, as the game is opened and left, which of them
 * schedule, count as seen, or act. Becoming active starts a short timer, and either that timer or
 * a finished configuration download leads to handleAppOpening, which acts on a clicked local
 * notification or else looks for a promotion to act on. Leaving the game lets the promotions
 * schedule; coming back cancels what is still waiting. The seen, promoted and reported names and
 * the last dates are held in memory and written to the store on change. The lock covers just the
 * promotion map and the configuration pointer.
 */
#include "libs/promotions/PromotionsLibrary.h"

#include <algorithm>
#include <cctype>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/SharedInstance.h"
#include "libs/filesaver/LarkFileSaver.h"
#include "libs/promotions/Promotion.h"
#include "libs/remoteconfig/PVBaseRemoteConfig.h"
#include "platform/App.h"
#include "platform/Platform.h"

namespace qm {
namespace {

// Kept at exit: its destructor leaves the notification centre, which may be gone by then.
using SharedLibrary = SharedInstance<PromotionsLibrary, true>;

// A key that was never stored gives an empty list without a log line; entries that are no strings
// are dropped.
std::vector<std::string> listOf(const std::optional<Value>& stored, const char* key) {
    std::vector<std::string> list;
    if (!stored || stored->isNull()) return list;
    if (!stored->isArray()) {
        QM_LOG_ERROR("PromotionsLib: the stored \"%s\" is no list; read as empty", key);
        return list;
    }
    for (const Value& entry : stored->asArray())
        if (entry.isString()) list.push_back(entry.asString());
    return list;
}

// The lambda takes unsigned char because std::tolower is undefined for negative char values, which
// bytes outside ASCII can be.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

constexpr double kReferenceDate = 978307200;  // dates in the store are since 2001

}  // namespace

std::shared_ptr<PromotionsLibrary> PromotionsLibrary::sharedInstance() {
    // The constructor is private, so std::make_unique could not call it; the lambda can, being
    // inside a member function.
    return SharedLibrary::pointer([] { return std::unique_ptr<PromotionsLibrary>(new PromotionsLibrary()); });
}

void PromotionsLibrary::resetSharedInstance() { SharedLibrary::reset(); }

namespace {
class RemoteConfigReceiver : public PVBaseRemoteConfigProtocol {
public:
    void setValuesFromKey(const Value& value, const std::string& keyPath) override {
        // Looks the instance up on each call, so a receiver handed out before resetSharedInstance
        // holds no pointer to the old library.
        PromotionsLibrary::sharedInstance()->setValuesFromKey(value, keyPath);
    }
};
}  // namespace

std::shared_ptr<PVBaseRemoteConfigProtocol> PromotionsLibrary::remoteConfigReceiver() {
    return std::make_shared<RemoteConfigReceiver>();
}

PromotionsLibrary::PromotionsLibrary() {
    saver_ = LarkFileSaver::initWithFileTypeToSaveUseCryptography(LarkFileSaver::kFileTypeUserDefaults, false);
    alreadyPromoted_ = listOf(saver_->recoverObjectWithKey(kAlreadyPromotedKey), kAlreadyPromotedKey);
    alreadyReported_ = listOf(saver_->recoverObjectWithKey(kAlreadyReportedKey), kAlreadyReportedKey);
    alreadySeen_ = listOf(saver_->recoverObjectWithKey(kAlreadySeenKey), kAlreadySeenKey);
    const auto dates = saver_->recoverObjectWithKey(kLastScheduledDateKey);
    if (dates && dates->isDictionary()) {
        // Stored dates count from 2001 and those in memory from 1970: a stored 0 becomes
        // 978307200. promotionScheduledToDate subtracts the same amount when it writes.
        for (const auto& [name, date] : dates->asDictionary())
            if (date.isDate()) lastScheduledDate_[name] = date.asDate().sinceReferenceDate + kReferenceDate;
    } else if (dates && !dates->isNull()) {
        QM_LOG_ERROR("PromotionsLib: the stored \"%s\" is no dictionary; read as empty", kLastScheduledDateKey);
    }
    if (auto app = Platform::shared().app) {
        app_ = app;
        // This listener and the observer below capture a bare this, so the destructor has to
        // remove both before the members go.
        appListener_ = app->addListener([this](AppEvent event, const std::string&) {
            if (event == AppEvent::WillEnterForeground) applicationWillEnterForegroundNotification();
            if (event == AppEvent::BecameActive) applicationDidBecomeActiveNotification();
        });
    }
    NotificationCenter::defaultCenter().addObserver(this, kPVRemoteConfigStatusChangedNotification,
                                                    [this](const Notification& n) {
                                                        auto config = remoteConfig();
                                                        // Once a configuration is set, status changes of
                                                        // other objects are ignored. With none set they
                                                        // pass, and remoteConfigStatusChanged deals with the
                                                        // missing configuration.
                                                        if (config && n.object != config.get()) return;
                                                        remoteConfigStatusChanged();
                                                    });
}

PromotionsLibrary::~PromotionsLibrary() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // app_ is weak, so the library does not keep the application alive; if that is already gone,
    // there is no listener left to remove.
    if (auto app = app_.lock()) app->removeListener(appListener_);
    if (appOpenTimer_) RunLoop::main().cancel(appOpenTimer_);
}

double PromotionsLibrary::now() const { return Clock::shared().now(); }

// Hands out a copy of the map, so a caller can walk it without the lock while a reconfiguration
// replaces promotions_. The shared pointers keep the old promotions alive until that walk ends.
PromotionsLibrary::Promotions PromotionsLibrary::promotions() const {
    std::lock_guard lock(lock_);
    return promotions_;
}

std::shared_ptr<PVBaseRemoteConfig> PromotionsLibrary::remoteConfig() const {
    std::lock_guard lock(lock_);
    return remoteConfig_;
}

void PromotionsLibrary::setRemoteConfig(std::shared_ptr<PVBaseRemoteConfig> config) {
    std::lock_guard lock(lock_);
    remoteConfig_ = std::move(config);
}

// ---- configuration -------------------------------------------------------------------

void PromotionsLibrary::setValuesFromKey(const Value& value, const std::string&) {
    // A value of the wrong type leaves the present promotions in place, whereas
    // reconfigurePromotionsWithData would replace them with an empty map.
    if (!value.isDictionary()) {
        QM_LOG_WARN("Warning: Received invalid type from RemoteConfig: %s", typeName(value.type()));
        return;
    }
    reconfigurePromotionsWithData(value);
}

// Replaces the whole map: a name missing from the new data is gone afterwards. The promotions are
// made before the lock is taken and reported after it is released; the mutex is not recursive, so
// a call back into promotions() under the lock would hang.
void PromotionsLibrary::reconfigurePromotionsWithData(const Value& data) {
    Promotions fresh;
    if (data.isDictionary())
        for (const auto& [name, entry] : data.asDictionary()) fresh[name] = Promotion::initWithNameAndData(name, entry);
    {
        std::lock_guard lock(lock_);
        promotions_ = fresh;
    }
    for (const auto& [name, promotion] : fresh) addPromotionAsReported(*promotion);
}

// Adds or replaces one promotion and keeps the others. Unlike a full reconfiguration, this does
// not report it to analytics.
void PromotionsLibrary::reconfigurePromotionNamedWithData(const std::string& name, const Value& data) {
    auto promotion = Promotion::initWithNameAndData(name, data);
    std::lock_guard lock(lock_);
    Promotions copy = promotions_;
    copy[name] = promotion;
    promotions_ = std::move(copy);
}

// Needs both the name and the data that PromotionScheduler::basicUserInfoForPromotion put in; if
// either is missing or of the wrong type, it returns false and changes nothing.
bool PromotionsLibrary::recoverPromotionBackup(const Value& userInfo) {
    const Value& inner = userInfo[kUserInfoKey];
    if (!inner["promotionName"].isString() || !inner["promotionData"].isDictionary()) return false;
    reconfigurePromotionNamedWithData(inner["promotionName"].asString(), inner["promotionData"]);
    return true;
}

// ---- the delegate's callbacks -----------------------------------------------------------

void PromotionsLibrary::applicationDidFinishLaunchingWithOptions(const std::optional<NotificationRequest>& launchNotification) {
    // What was scheduled in an earlier run is cancelled first. The clicked notifications are
    // cleared before the launch one is stored, as the reverse order would lose it.
    removeScheduledLocalNotifications();
    clickedLocalNotification_.reset();
    clickedRemoteNotification_.reset();
    // Only one of the library's own notifications is taken as the one that opened the game.
    if (launchNotification && wasLocalNotificationCreatedByLib(*launchNotification)) clickedLocalNotification_ = launchNotification;
}

void PromotionsLibrary::applicationDidReceiveLocalNotification(const NotificationRequest& notification) {
    // Just remembered here; handleAppOpening acts on it later, when the configuration has had time
    // to arrive.
    if (wasLocalNotificationCreatedByLib(notification)) clickedLocalNotification_ = notification;
}

void PromotionsLibrary::applicationDidReceiveRemoteNotification(const Value& payload) {
    // Remembering the payload keeps handleAppOpening from starting a second promotion for the same
    // opening.
    if (wasRemoteNotificationCreatedByLib(payload)) clickedRemoteNotification_ = payload;
    actForRemoteNotificationAppJustStarted(payload, true);
}

void PromotionsLibrary::applicationWillEnterForegroundNotification() {
    removeScheduledLocalNotifications();
    // Forgets the clicks of the previous visit. A click has to be delivered after this call to
    // count for the new one.
    clickedLocalNotification_.reset();
    clickedRemoteNotification_.reset();
}

void PromotionsLibrary::applicationDidBecomeActiveNotification() {
    // applicationDidEnterBackground compares past dates with this moment to tell which fell within
    // the visit.
    appOpenDate_ = now();
    removeScheduledLocalNotifications();
    // Becoming active again restarts the wait, so at most one opening check is pending.
    if (appOpenTimer_) RunLoop::main().cancel(appOpenTimer_);
    appOpenTimer_ = 0;
    // Looks at a local click alone, which shortens the wait from 3 seconds to 0.5. After a remote
    // click the longer wait applies, but the promotion has already had its turn.
    const bool dueNotification = appOpenedDueNotification();
    updateSeen();
    // The timer holds a weak pointer, so it neither keeps the library alive nor calls into one
    // that has been destroyed.
    std::weak_ptr<PromotionsLibrary> weak = std::static_pointer_cast<PromotionsLibrary>(SharedLibrary::existingShared());
    appOpenTimer_ = RunLoop::main().after(dueNotification ? kNotificationOpeningDelay : kOrdinaryOpeningDelay, [weak] {
        if (auto self = weak.lock()) self->handleAppOpening();
    });
}

void PromotionsLibrary::remoteConfigStatusChanged() {
    // A timer id of 0 means that no opening check is pending: the game has not become active yet,
    // or the check has already run. Later downloads then start no promotion in the middle of play.
    if (!appOpenTimer_) return;
    auto config = remoteConfig();
    if (!config) {
        QM_LOG_WARN("remoteConfig property of PromotionsLibrary not set yet");
        return;
    }
    const int32_t status = config->PVRemoteConfigStatus();
    // Other states leave the timer running, which limits how long an opening waits for the
    // download.
    if (status != PVBaseRemoteConfig::kStatusFailed && status != PVBaseRemoteConfig::kStatusDownloaded) return;
    if (status == PVBaseRemoteConfig::kStatusFailed) QM_LOG_WARN("RemoteConfig download failed, acting on possibly old config");
    handleAppOpening();
}

void PromotionsLibrary::handleAppOpening() {
    // Reached from the timer or from a status change, whichever is first; cancelling the timer and
    // zeroing its id keeps the other from running the check again.
    if (appOpenTimer_) RunLoop::main().cancel(appOpenTimer_);
    appOpenTimer_ = 0;
    // Repeated although becoming active did it too, because a configuration applied in between may
    // have brought new promotions.
    updateSeen();
    if (clickedLocalNotification_) {
        // Acts on a copy, which stays valid if clickedLocalNotification_ is reset meanwhile. The
        // member itself is not cleared here but at the next launch or foreground entry.
        const NotificationRequest notification = *clickedLocalNotification_;
        actForLocalNotificationAppJustStarted(notification, true);
        return;
    }
    // A remote notification acted when it arrived.
    if (!clickedRemoteNotification_) handleAppUserOpenActing();
}

void PromotionsLibrary::applicationDidEnterBackground() {
    const Promotions current = promotions();
    for (const auto& [name, promotion] : current) promotion->scheduleNowAfterEnterBackgroundIfAllowed();
    if (!appOpenDate_) {
        QM_LOG_WARN("PromotionsLibrary: _appOpenDate is nil");
        return;
    }
    for (const auto& [name, promotion] : current) {
        // Picks dates that passed while the game was open. If it was opened at 1000 and left at
        // 2000, a date of 1500 sends the event and one of 900 does not.
        const auto past = promotion->shouldHaveBeenSeenInPastDate();
        if (past && *past > *appOpenDate_) promotion->sendAnalyticsEvent("NotifRcvd.AppIsOpen");
    }
}

// ---- what each promotion did -----------------------------------------------------------

bool PromotionsLibrary::contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A failed write is logged and not passed on. Callers change memory first and hand over the
// complete list or map, so the next successful write under that key also carries what failed
// before.
void PromotionsLibrary::store(const char* key, const Value& value) {
    std::string error;
    if (!saver_->saveObjectWithKey(value, key, &error))
        QM_LOG_ERROR("PromotionsLib: \"%s\" could not be stored (%s); it holds for this run", key, error.c_str());
}

void PromotionsLibrary::storeList(const char* key, const std::vector<std::string>& list) {
    Value value = Value::array();
    for (const std::string& name : list) value.push(name);
    store(key, value);
}

void PromotionsLibrary::addPromotionAsSeen(const Promotion& promotion) {
    // Returning early keeps names unique in the list and avoids a write when nothing changed.
    if (contains(alreadySeen_, promotion.name())) return;
    alreadySeen_.push_back(promotion.name());
    storeList(kAlreadySeenKey, alreadySeen_);
}

void PromotionsLibrary::addPromotionAsPromoted(const Promotion& promotion) {
    // Promoted implies seen, so the two lists stay consistent whichever path led here.
    addPromotionAsSeen(promotion);
    if (contains(alreadyPromoted_, promotion.name())) return;
    alreadyPromoted_.push_back(promotion.name());
    storeList(kAlreadyPromotedKey, alreadyPromoted_);
}

// Goes by name and is remembered across runs: a promotion whose data changes under the same name
// is not reported again.
void PromotionsLibrary::addPromotionAsReported(const Promotion& promotion) {
    if (contains(alreadyReported_, promotion.name())) return;
    promotion.reportToAnalytics();
    alreadyReported_.push_back(promotion.name());
    storeList(kAlreadyReportedKey, alreadyReported_);
}

bool PromotionsLibrary::wasPromotionSeen(const Promotion& promotion) const { return contains(alreadySeen_, promotion.name()); }
bool PromotionsLibrary::wasPromotionPromoted(const Promotion& promotion) const {
    return contains(alreadyPromoted_, promotion.name());
}
bool PromotionsLibrary::wasPromotionReported(const Promotion& promotion) const {
    return contains(alreadyReported_, promotion.name());
}

// Takes seconds since 1970 and keeps one date per name, the newest replacing the one before.
void PromotionsLibrary::promotionScheduledToDate(const Promotion& promotion, double date) {
    lastScheduledDate_[promotion.name()] = date;
    Value map = Value::dictionary();
    for (const auto& [name, when] : lastScheduledDate_) map.set(name, Value(Value::Date{when - kReferenceDate}));
    store(kLastScheduledDateKey, map);
}

std::optional<double> PromotionsLibrary::lastScheduledDate(const std::string& name) const {
    auto it = lastScheduledDate_.find(name);
    return it == lastScheduledDate_.end() ? std::nullopt : std::optional<double>(it->second);
}

// ---- notifications --------------------------------------------------------------------

bool PromotionsLibrary::wasLocalNotificationCreatedByLib(const NotificationRequest& notification) {
    // rfind with position 0 can match at the very start only, which makes it a prefix test. Both
    // marks are required.
    return notification.identifier.rfind(kIdentifierPrefix, 0) == 0 && notification.userInfo[kUserInfoKey].isDictionary();
}

bool PromotionsLibrary::wasRemoteNotificationCreatedByLib(const Value& payload) {
    // A payload has no identifier to check, so the user-info key alone decides.
    return payload.isDictionary() && payload[kUserInfoKey].isDictionary();
}

// Gives null when the user info carries no name or when the current map lacks that name; the
// caller may then try the backup.
std::shared_ptr<Promotion> PromotionsLibrary::promotionFromNotification(const Value& userInfo) const {
    const Value& name = userInfo[kUserInfoKey]["promotionName"];
    if (!name.isString()) return nullptr;
    const Promotions current = promotions();
    auto it = current.find(name.asString());
    return it == current.end() ? nullptr : it->second;
}

void PromotionsLibrary::removeScheduledLocalNotifications() {
    const auto& service = Platform::shared().notifications;
    if (!service) return;
    for (const NotificationRequest& notification : service->scheduled()) {
        if (!wasLocalNotificationCreatedByLib(notification)) continue;  // the game's own stay
        service->cancel(notification.identifier);
        // A notification whose promotion has left the configuration is still cancelled, but
        // without an event.
        if (auto promotion = promotionFromNotification(notification.userInfo)) promotion->sendAnalyticsEvent("UndoSchdld");
    }
}

void PromotionsLibrary::scheduleNotification(const Promotion& promotion, NotificationRequest notification) {
    const auto& service = Platform::shared().notifications;
    if (!service) return;
    // The first one for a promotion named "spring" becomes "promotionslib.spring.1". The running
    // number keeps several notifications of one promotion apart.
    notification.identifier = std::string(kIdentifierPrefix) + promotion.name() + "." + std::to_string(nextIdentifier_++);
    service->schedule(std::move(notification));
}

void PromotionsLibrary::actForLocalNotificationAppJustStarted(const NotificationRequest& notification, bool appJustStarted) {
    if (wasLocalNotificationCreatedByLib(notification))
        actForNotificationLocalAppJustStarted(notification.userInfo, true, appJustStarted);
}

void PromotionsLibrary::actForRemoteNotificationAppJustStarted(const Value& payload, bool appJustStarted) {
    if (wasRemoteNotificationCreatedByLib(payload)) actForNotificationLocalAppJustStarted(payload, false, appJustStarted);
}

void PromotionsLibrary::actForNotificationLocalAppJustStarted(const Value& userInfo, bool local, bool appJustStarted) {
    // The current configuration wins over the copy inside the notification, which is used when the
    // name is not found. Recovery puts the promotion into the map, hence the second lookup.
    auto promotion = promotionFromNotification(userInfo);
    if (!promotion) {
        QM_LOG_INFO("PromotionsLib: Notification from a promotion not in current config, (Maybe app just launched and "
                    "RemoteConfig wasn't loaded). Using backup...");
        recoverPromotionBackup(userInfo);
        promotion = promotionFromNotification(userInfo);
        if (!promotion) {
            QM_LOG_WARN("Recovering from backup failed, ignoring notification...");
            return;
        }
    }
    promotion->sendAnalyticsEvent("NotifRcvd");
    // Seen is recorded even if acting is refused below. Such a promotion is not yet promoted, so
    // handleAppUserOpenActing can still pick it at a later opening.
    addPromotionAsSeen(*promotion);
    if (promotion->actNowIfAllowedDueNotificationLocalAppJustStarted(userInfo, local, appJustStarted))
        addPromotionAsPromoted(*promotion);
}

// Marks promotions whose moment has gone by, so that handleAppUserOpenActing may consider them.
// Those already seen or promoted are skipped and keep their recorded date.
void PromotionsLibrary::updateSeen() {
    const double t = now();
    for (const auto& [name, promotion] : promotions()) {
        if (wasPromotionPromoted(*promotion) || wasPromotionSeen(*promotion)) continue;
        // With a recorded date of 1000 and a present time of 1001 the promotion counts as seen; at
        // exactly 1000 it does not yet by this test.
        if (auto last = lastScheduledDate(name); last && t > *last) {
            addPromotionAsSeen(*promotion);
        } else if (auto past = promotion->shouldHaveBeenSeenInPastDate()) {
            // The date is recorded as well as the seen mark, because handleAppUserOpenActing
            // passes over a promotion without one.
            promotionScheduledToDate(*promotion, *past);
            addPromotionAsSeen(*promotion);
        }
    }
}

// Lets at most one promotion act per call: the first in name order that meets the conditions and
// is allowed. One that is refused gives way to the next.
void PromotionsLibrary::handleAppUserOpenActing() {
    const Promotions current = promotions();
    std::vector<std::string> names;
    for (const auto& [name, promotion] : current) names.push_back(name);
    // The map orders by byte value, which puts "Zoo" before "apple"; ignoring case reverses that.
    // Names that differ in case alone keep the map's order because the sort is stable.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return lowered(a) < lowered(b); });
    auto config = remoteConfig();
    const bool downloaded = config && config->PVRemoteConfigStatus() == PVBaseRemoteConfig::kStatusDownloaded;
    const double t = now();
    for (const std::string& name : names) {
        const auto& promotion = current.at(name);
        if (promotion->appUserOpenOnlyNetwork() && !downloaded) continue;
        if (!wasPromotionSeen(*promotion) || wasPromotionPromoted(*promotion)) continue;
        const auto last = lastScheduledDate(name);
        // maxAge is in minutes. At time 10000 with a maxAge of 60, the last date must be later
        // than 10000 - 3600 = 6400; a promotion that has no date is skipped.
        if (!last || !(*last > t - promotion->maxAge() * 60)) continue;
        if (!promotion->actNowIfAllowedDueAppUserOpen()) continue;
        // Marked only after it has acted, which excludes it from later openings, including those
        // in later runs once the list is stored.
        addPromotionAsPromoted(*promotion);
        return;
    }
}

}  // namespace qm
