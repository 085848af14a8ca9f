#include "game/shell/AppDelegate.h"

#include "core/Log.h"
#include "core/UserDefaults.h"
#include "game/engine/GameLogic.h"
#include "game/records/RecordsManager.h"
#include "game/screens/MainMenuViewController.h"
#include "game/shell/ABTestManagerSniper.h"
#include "game/shell/ChapterUnlockRules.h"
#include "game/shell/ConfigController.h"
#include "game/shell/GameViewController.h"
#include "game/shell/LocalNotification.h"
#include "game/shell/OfferTimers.h"
#include "game/shell/ReturnReminders.h"
#include "game/shell/UserRetentionManager.h"
#include "libs/ads/AdsController.h"

namespace qm {

AppDelegate& AppDelegate::sharedAppDelegate() {
    static AppDelegate delegate;
    return delegate;
}

void AppDelegate::reset() {
    AppDelegate& delegate = sharedAppDelegate();
    delegate.userRetention_.reset();
    delegate.configController_.reset();
    delegate.controladorMainMenu_.reset();
    delegate.setControladorJogo(nullptr);
}

void AppDelegate::setControladorJogo(std::shared_ptr<GameViewController> controller) {
    if (controladorJogo_ && GameLogic::hasGameScreen() &&
        &GameLogic::gameScreen() == static_cast<GameScreen*>(controladorJogo_.get()))
        GameLogic::setGameScreen(nullptr);
    controladorJogo_ = std::move(controller);
    if (controladorJogo_) GameLogic::setGameScreen(controladorJogo_.get());
}

void AppDelegate::abTestUpdate() {
    const int group = ABTestManagerSniper::sharedABTestManager().getTestForTestKey(kABTEST_interstitials);
    if (group == 2 || group == 4) AdsController::instance().setMinInterstitialIntervalInSec(60.0);
}

void AppDelegate::updateLocalNotifications() { ReturnReminders().rebuild(); }

int AppDelegate::getChapterToBeUnlocked() const {
    const auto& chapters = RecordsManager::sharedRecordsManager().chapters();
    for (int c = 1; c <= 13; ++c)
        if (unlockPassForChapter(c) && !chapters[size_t(c - 1)]->isUnlocked()) return c;
    return -1;
}

void AppDelegate::scheduleUnlockChaptersNotifications() {
    if (getChapterToBeUnlocked() == -1) return;
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(kUnlockChapterDateKey, Value(Value::Date{networkNow() + 86400}));
    defaults.synchronize();
    LocalNotification::sendNotificationButtonAfterTime("A new chapter has been unlocked for you! Check it out now!!",
                                                       "Play", 86400);
    LocalNotification::sendNotificationButtonAfterTime("A new chapter has been unlocked for you! Come and check it out!!",
                                                       "Play", 345600);
}

bool AppDelegate::shouldUnlockChapters() const {
    const Value& date = UserDefaults::standard().objectForKey(kUnlockChapterDateKey);
    if (date.isNull()) return false;
    if (!date.isDate()) {
        QM_LOG_ERROR("AppDelegate: the stored chapter unlock date is no date; ignored");
        return false;
    }
    return date.asDate().sinceReferenceDate < networkNow();
}

void AppDelegate::doUnlockChapters() {
    const int chapter = getChapterToBeUnlocked();
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    if (chapter != -1) record.setUnlocked_chapter_forced(chapter);
    record.save();
}

void AppDelegate::clearUnlockChapter() {
    UserDefaults& defaults = UserDefaults::standard();
    defaults.removeObjectForKey(kUnlockChapterDateKey);
    defaults.synchronize();
}

}  // namespace qm
