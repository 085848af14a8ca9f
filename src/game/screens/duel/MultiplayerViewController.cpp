/*
 * Runs the screen that takes the player from signing in to the start of a duel. Each visit signs
 * in, shows the player's card, looks up the trophy score to choose a tier and asks the match layer
 * for an opponent; players still in their tutorial duels get an invented one after random delays.
 * Answers come back through the listener methods and through callbacks that hold weak references.
 * The flag active_, the timer ids and the status generation decide whether a late answer still
 * counts. Login progress and the run of failed look-ups live outside the object and outlast it.
 */
#include "game/screens/duel/MultiplayerViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Random.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/GameViewController.h"
#include "game/engine/GameLogic.h"
#include "game/multiplayer/MatchSearchAnalytics.h"
#include "game/multiplayer/MultiplayerRatingManager.h"
#include "game/multiplayer/NameGenerator.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/shop/ShopManager.h"
#include "game/support/SoundManager.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "platform/GameCenter.h"
#include "platform/Platform.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBindings.h"
#include "ui/ViewAnimation.h"

namespace qm {
namespace {

// Process-wide: the login rendezvous and the run of failed trophy look-ups.
int gLoginState = 0;
float gFailedLookups = 0;

// Monotonic time, fit only for differences: a change of the device's clock during a search does
// not distort the elapsed time.
double now() { return Clock::shared().monotonic(); }

// A number, or a string holding one; nothing otherwise.
std::optional<double> numberOf(const Value& v) {
    // Integers and reals pass straight through; the score and the tiers may also arrive as text,
    // handled below.
    if (v.isInteger() || v.isReal()) return v.asDouble();
    if (v.isString()) {
        const std::string s = v.asString();
        if (s.empty()) return std::nullopt;
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        // The whole string has to be used up, so "120" gives 120 while "120 pts" gives nothing.
        // Text such as "inf" or "nan", and values too large for a double, are turned down by
        // isfinite.
        if (end && *end == '\0' && std::isfinite(d)) return d;
    }
    return std::nullopt;
}

// Finished duels of any outcome. This one count decides whether the tutorial applies, how strong
// an invented opponent is and which analytics band is reported.
int duelsPlayed() {
    const RecordsManager& r = RecordsManager::sharedRecordsManager();
    return r.multiplayer_wins() + r.multiplayer_draws() + r.multiplayer_defeats();
}

// The format must hold exactly one int conversion, as the value is passed on unchecked. Results
// longer than 63 characters are cut by snprintf.
std::string format(const char* f, int v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

}  // namespace

MultiplayerViewController::MultiplayerViewController() : ViewController("MultiplayerViewController") {}

// Pending timers are cancelled with the object. Their blocks hold only weak references, so this
// spares the run loop useless wake-ups rather than protecting the object's memory.
MultiplayerViewController::~MultiplayerViewController() {
    RunLoop& loop = RunLoop::main();
    for (TimerId id : {findMatchTimer_, findMatchWithBotTimer_, handleBotFoundTimer_, startGameTimer_, timer_})
        loop.cancel(id);
}

const LayoutBindings& MultiplayerViewController::layoutBindings() const {
    using M = MultiplayerViewController;
    // Built once and shared by all instances, which works because the entries are member pointers
    // and not addresses inside one object. The strings are the keys for the outlets, so renaming a
    // member does not require renaming its key.
    static const LayoutBindings bindings = LayoutBindings()
        .outlet("activityIndicatorView", &M::activityIndicatorView)
        .outlet("buttonBack", &M::buttonBack)
        .outlet("labelOperationInfo", &M::labelOperationInfo)
        .outlet("imageViewPlayerPhoto", &M::imageViewPlayerPhoto)
        .outlet("imageViewPlayerTrophy", &M::imageViewPlayerTrophy)
        .outlet("labelPlayerAlias", &M::labelPlayerAlias)
        .outlet("labelPlayerTrophies", &M::labelPlayerTrophies)
        .outlet("imageViewFriendPhoto", &M::imageViewFriendPhoto)
        .outlet("imageViewFriendTrophy", &M::imageViewFriendTrophy)
        .outlet("labelFriendAlias", &M::labelFriendAlias)
        .outlet("labelFriendTrophies", &M::labelFriendTrophies)
        .outlet("labelPlayerFirepower", &M::labelPlayerFirepower)
        .outlet("labelPlayerPrecision", &M::labelPlayerPrecision)
        .outlet("labelPlayerAgility", &M::labelPlayerAgility)
        .outlet("labelPlayerResistance", &M::labelPlayerResistance)
        .outlet("labelPlayerArmor", &M::labelPlayerArmor)
        .outlet("labelPlayerZoom", &M::labelPlayerZoom)
        .outlet("opponentStats", &M::opponentStats)
        .outlet("labelOpponentFirepower", &M::labelOpponentFirepower)
        .outlet("labelOpponentPrecision", &M::labelOpponentPrecision)
        .outlet("labelOpponentAgility", &M::labelOpponentAgility)
        .outlet("labelOpponentResistance", &M::labelOpponentResistance)
        .outlet("labelOpponentArmor", &M::labelOpponentArmor)
        .outlet("labelOpponentZoom", &M::labelOpponentZoom)
        .outlet("viewDucks", &M::viewDucks)
        .outlet("imageViewAim", &M::imageViewAim)
        .outlet("imageViewWater1", &M::imageViewWater1)
        .outlet("imageViewWater2", &M::imageViewWater2)
        .outlet("imageViewWater3", &M::imageViewWater3)
        .outlet("imageViewWater4", &M::imageViewWater4)
        .outlet("labelScoreDucks", &M::labelScoreDucks)
        .action("goBack", &M::goBack);
    return bindings;
}

// Needs the controller to be owned by a shared_ptr already, so it cannot be used in the
// constructor. Timers and callbacks capture the result and lock it when they run, which keeps them
// from prolonging the controller's life.
std::weak_ptr<MultiplayerViewController> MultiplayerViewController::weakSelf() {
    return std::static_pointer_cast<MultiplayerViewController>(shared_from_this());
}

// Follows the on-screen button: once an opponent's card is being shown the button is disabled, and
// this then returns false without leaving.
bool MultiplayerViewController::pressBack() {
    if (!buttonBack || !buttonBack->isEnabled()) return false;
    goBack();
    return true;
}

int MultiplayerViewController::loginState() { return gLoginState; }
float MultiplayerViewController::failedLookups() { return gFailedLookups; }
// A new controller does not start these two over by itself, since they are not members; this puts
// both back to their starting values.
void MultiplayerViewController::resetProcessState() {
    gLoginState = 0;
    gFailedLookups = 0;
}

// ---- lifecycle ---------------------------------------------------------------

void MultiplayerViewController::viewDidLoad() {
    imageDuckDown_ = ImageAsset::named("Multiplayer_minigame_duck_down.png");
    const float phone = Utils::getScaleFactor();
    if (labelFriendAlias) labelFriendAlias->setFont(Font::named("Arvo", 24 * phone));
    if (labelPlayerAlias) labelPlayerAlias->setFont(Font::named("Arvo", 24 * phone));
    if (labelFriendTrophies) labelFriendTrophies->setFont(Font::named("Arvo-Bold", 24 * phone));
    if (labelPlayerTrophies) labelPlayerTrophies->setFont(Font::named("Arvo-Bold", 24 * phone));
    // The status line sits between the two columns of statistics, in two lines where it needs them.
    if (labelOperationInfo) labelOperationInfo->setFont(Font::named("Arvo", 26 * phone));
}

void MultiplayerViewController::viewWillAppear(bool) {
    // A leftover alias from the previous visit would make playerConnected compare a new opponent's
    // name with it, and would be handed to the game by startGame.
    botAlias_.reset();
    if (activityIndicatorView) activityIndicatorView->setHidden(true);
    canShoot_ = true;
    if (imageViewAim && imageViewWater1) imageViewAim->setCenter(imageViewWater1->center());
    if (buttonBack) buttonBack->setEnabled(true);
    // The cards start hidden and are revealed by their own animations. The hidden state is also
    // read later: doAnimationGameCenterPlayerDataLoaded takes a visible trophy and count to mean
    // that the trophies have already arrived.
    for (View* v : std::initializer_list<View*>{imageViewPlayerPhoto.get(), imageViewFriendPhoto.get(),
                                               imageViewPlayerTrophy.get(), imageViewFriendTrophy.get(),
                                               labelPlayerAlias.get(), labelPlayerTrophies.get(), labelFriendAlias.get(),
                                               labelFriendTrophies.get(), labelOperationInfo.get()})
        if (v) v->setHidden(true);
    setupMinigame();
    GameLogic::createMotionManager();
    GameLogic::calibrateAccelDuringStart();
    GameLogic::calibrateGyroForMultiplayer();
    // Stays hidden until showOpponentStatsWithFirepowerPrecisionAgilityResistanceArmorZoom has
    // filled in the numbers, so figures from an earlier opponent are not seen.
    if (opponentStats) opponentStats->setHidden(true);
    updatePlayerStats();
}

void MultiplayerViewController::viewDidAppear(bool) {
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    if (const auto& game = AppDelegate::sharedAppDelegate().controladorJogo()) gc.setDelegate(game);
    // Both listeners are set before authenticatePlayer, because a sign-in that answers at once
    // would otherwise find no screen to report to.
    gc.setViewDelegate(std::static_pointer_cast<MultiplayerViewController>(shared_from_this()));
    timeWhenPlayerEntered_ = now();
    active_ = true;  // before the sign-in, which may answer at once
    authenticatePlayer();
    startAnimation();
}

void MultiplayerViewController::viewDidDisappear(bool) {
    stopAnimation();
    if (labelOperationInfo) labelOperationInfo->removeAllAnimations();
    // Makes the completion of any blink still under way stale, so it cannot start the next status
    // text on a screen that is gone.
    ++statusGeneration_;
    cleanUpMinigame();
    // From here on the look-up answers and timer steps that test this flag return without doing
    // anything.
    active_ = false;
    // The screen's own pending steps go too: one left over would run again in the next visit,
    // beside that visit's own search. The match layer's search is left alone (the duel may be it).
    RunLoop& loop = RunLoop::main();
    for (TimerId* id : {&findMatchTimer_, &findMatchWithBotTimer_, &handleBotFoundTimer_, &startGameTimer_}) {
        loop.cancel(*id);
        *id = 0;
    }
    // The screen listener goes with the screen (the duel's own listener stays).
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    // Clears the listener only while it is still this screen, so one set by somebody else in the
    // meantime is kept. The cast gives the address of the listener base, which is what the match
    // layer holds and may differ from the address of the whole object.
    if (gc.viewDelegate().get() == static_cast<DelegateMultiplayerViewController*>(this)) gc.setViewDelegate(nullptr);
}

// Stops the search but leaves active_ set, and that is how handleApplicationWillEnterForeground
// knows the screen was showing and has to begin again.
void MultiplayerViewController::handleApplicationDidEnterBackground() {
    if (!active_) return;
    deactivate();
    cleanUpMinigame();
    stopAnimation();
}

// Starts over from the sign-in instead of resuming, because going to the background cancelled the
// timers and the search. The entry time is renewed too, so time spent away is not counted as
// searching.
void MultiplayerViewController::handleApplicationWillEnterForeground() {
    if (!active_) return;
    if (buttonBack) buttonBack->setEnabled(true);
    timeWhenPlayerEntered_ = now();
    authenticatePlayer();
    setupMinigame();
    startAnimation();
}

void MultiplayerViewController::goBack(View*) {
    // Comes before the dismissal so that a pending step cannot start a bot duel while the screen
    // is on its way out.
    deactivate();
    GameAnalytics::sendEventWithParameters("MULTIPLAYER - Jogador saiu da tela de find match.",
                                           Value(Value::Dictionary{{"tempo gasto", Value(getAnalyticsTimeElapsed())}}));
    dismissViewController(true);
    SoundManager::playSoundFileFormatInLoop("loading_2", "wav", false);
    ShopManager::sharedShopManager().cancelFutureOffer();
}

// Stops the screen's own steps and also asks the match layer to give up its search. That second
// part sets it apart from viewDidDisappear, which must not cancel a match the duel may be using.
void MultiplayerViewController::deactivate() {
    RunLoop& loop = RunLoop::main();
    loop.cancel(findMatchTimer_);
    loop.cancel(findMatchWithBotTimer_);
    loop.cancel(handleBotFoundTimer_);
    loop.cancel(startGameTimer_);
    // Zero stands for no pending timer. The ids are cancelled without a check first, here and
    // wherever a step is scheduled again.
    findMatchTimer_ = findMatchWithBotTimer_ = handleBotFoundTimer_ = startGameTimer_ = 0;
    SingletonGameCenter::getInstance().cancelFindMatch();
}

// ---- the match layer's events ------------------------------------------------

void MultiplayerViewController::loginSuccessful() {
    GameAnalytics::sendEventWithParameters("MULTIPLAYER: Logou no Game Center",
                                           Value(Value::Dictionary{{"tela", Value("find match")}}));
    // Reports the login half of the rendezvous; the search starts only once the fade-in has
    // reported its half as well.
    handleGameCenterLoginState(2);
}

// The flag set here is what later lets connectionError replace the text with "Retrying...";
// findMatch clears it before a new online search.
void MultiplayerViewController::connectionSuccess() {
    hasFoundMatch_ = true;
    stopStatusBlinking("Match found!");
    SoundManager::playSoundFileFormatInLoop("loading_8", "wav", false);
}

// An error does not end the visit: the back button is enabled again and findMatch runs once more
// after kRetryAfterError.
void MultiplayerViewController::connectionError(const GameCenterError& error) {
    if (!active_) return;
    QM_LOG_INFO("find match: %s (%d); searching again", excerpt(error.domain).c_str(), error.code);
    doAnimationGameCenterConnectionError();
    if (buttonBack) buttonBack->setEnabled(true);
    scheduleFindMatch(kRetryAfterError);
}

// Takes one of two paths. A name equal to botAlias_ is the invented opponent, whose trophies and
// statistics are made up here at once; any other name is a real player, whose score has to be
// looked up first. Both then show the card and start the game after kStartGameDelay.
void MultiplayerViewController::playerConnected(const std::string& name) {
    if (!active_) return;
    if (botAlias_ && name == *botAlias_) {
        // From this point the duel is about to start, so leaving is blocked on this path as on the
        // other.
        if (buttonBack) buttonBack->setEnabled(false);
        // The invented opponent grows with the player's experience. Below 4 duels it gets 0 to 40
        // trophies and levels 0 to 2; from 4 to 13 duels, 20 to 100 trophies and levels 1 to 3;
        // from 14 on, 40 to 180 trophies and levels 3 to 5.
        const int n = duelsPlayed();
        int lo = 0, hi = 40, e = 2;
        if (n >= 14) lo = 40, hi = 180, e = 5;
        else if (n >= 4) lo = 20, hi = 100, e = 3;
        Random& rnd = Random::shared();
        botTrophies_ = rnd.range(lo, hi);
        botLevels_.clear();
        for (int i = 0; i < 6; ++i) botLevels_.push_back(rnd.range(e - 2, e));
        const auto& l = botLevels_;
        showOpponentStatsWithFirepowerPrecisionAgilityResistanceArmorZoom(
            int((l[0] + 1) / 32.0 * 900), int((l[1] + 2) / 64.0 * 1300), int((l[2] + 1) / 32.0 * 700),
            int((l[3] + 1) / 32.0 * 800), int((l[4] + 2) / 64.0 * 1500), int((l[5] + 1) / 32.0 * 600));
        setupFriendWithAliasAndTrophies(name, botTrophies_);
        doAnimationGameCenterReceivingFriendData();
        // playerConnected may come more than once; cancelling first keeps a single pending start,
        // so the duel is not begun twice.
        RunLoop::main().cancel(startGameTimer_);
        auto self = weakSelf();
        startGameTimer_ = RunLoop::main().after(kStartGameDelay, [self] {
            if (auto s = self.lock()) s->startGame();
        });
        return;
    }
    auto self = weakSelf();
    SingletonRankingManager::getInstance().requestFriendWithGameCenterIDCachedWithCompletionHandler(
        SingletonGameCenter::getInstance().getFriendID(), false,
        [self, name](const std::optional<Value>& record, const std::optional<std::string>& error) {
            auto s = self.lock();
            // The answer may come after the player has left, when the controller can still be
            // alive; both the object and active_ have to be tested.
            if (!s || !s->active_) return;
            const std::optional<double> score = record ? numberOf((*record)["score"]) : std::nullopt;
            if (!score) {
                QM_LOG_WARN("find match: the opponent's record is not known (%s)",
                            excerpt(error.value_or("no score")).c_str());
                return;
            }
            if (s->buttonBack) s->buttonBack->setEnabled(false);
            s->setupFriendWithAliasAndTrophies(name, int(*score));
            s->doAnimationGameCenterReceivingFriendData();
            RunLoop::main().cancel(s->startGameTimer_);
            s->startGameTimer_ = RunLoop::main().after(kStartGameDelay, [self] {
                if (auto again = self.lock()) again->startGame();
            });
        });
}

// ---- login and search --------------------------------------------------------

void MultiplayerViewController::authenticatePlayer() {
    if (activityIndicatorView) {  // under the VS, clear of both columns
        activityIndicatorView->setHidden(false);
        activityIndicatorView->setAlpha(0);
        activityIndicatorView->startAnimating();
    }
    if (labelOperationInfo) {
        labelOperationInfo->removeAllAnimations();
        ++statusGeneration_;
        labelOperationInfo->setText("Logging into Game Center...");
        labelOperationInfo->setHidden(false);
        labelOperationInfo->setAlpha(0);
    }
    // The reset has to come before the sign-in call: if that answered at once, resetting
    // afterwards would wipe out its report and the search would not start.
    handleGameCenterLoginState(0);
    SingletonGameCenter::getInstance().authenticateLocalUser();
    auto self = weakSelf();
    ViewAnimation::animate(0.3, [this] {
        if (activityIndicatorView) activityIndicatorView->setAlpha(1);
        if (labelOperationInfo) labelOperationInfo->setAlpha(1);
    }, [self](bool) {
        // Counts as done whether or not the fade ran to its end, so an interrupted animation does
        // not hold up the search.
        if (auto s = self.lock()) s->handleGameCenterLoginState(1);
    });
}

// Waits for two events that may come in either order: 1 is the end of the fade-in, 2 is a
// successful login. The first to arrive is stored, the second moves the state to 3 and continues.
// For example 0, 2, 1 gives states 0, 2, 3, and proceedAfterLogin runs on the last step. An event
// repeated after 3 only stores its own number again and does not continue.
void MultiplayerViewController::handleGameCenterLoginState(int k) {
    bool proceed = false;
    if (k == 0) {
        gLoginState = 0;
    } else if (k == 1) {
        if (gLoginState == 2) gLoginState = 3, proceed = true;
        else gLoginState = 1;
    } else if (k == 2) {
        if (gLoginState == 1) gLoginState = 3, proceed = true;
        else gLoginState = 2;
    } else {
        proceed = gLoginState == 3;
    }
    if (proceed) proceedAfterLogin();
}

// The order matters: the alias text must be set before the card is measured, and the trophies may
// already have arrived during setupPlayerData, which the card animation checks for.
void MultiplayerViewController::proceedAfterLogin() {
    setupPlayerData();
    doAnimationGameCenterPlayerDataLoaded();
    findMatch();
}

void MultiplayerViewController::setupPlayerData() {
    SingletonGameCenter& gc = SingletonGameCenter::getInstance();
    if (imageViewPlayerPhoto)
        if (auto photo = gc.getPlayerPhoto(); photo && photo->width > 0)
            imageViewPlayerPhoto->setImage(ImageAsset::fromImage(*photo, "player photo"));
    std::string alias;
    if (const auto& service = Platform::shared().gameCenter) alias = service->localPlayerAlias();
    // lineUpCard puts the parts of a card edge to edge, so the spaces in the texts are the only
    // gap it gets between name, trophy and number.
    if (labelPlayerAlias) labelPlayerAlias->setText(alias + " ");
    RecordsManager& record = RecordsManager::sharedRecordsManager();
    record.setMultiplayer_alias(alias);
    record.save();
    const auto id = gc.getPlayerID();
    // Without a player id the trophies cannot be asked for; the card then shows the photo and the
    // alias alone.
    if (!id) return;
    auto self = weakSelf();
    MultiplayerRatingManager::updateRatingUsingPendingMatchsForPlayerWithGameCenterIDWithCompletionHandler(
        *id, [self](int trophies, const std::optional<std::string>& error) {
            if (error) {
                QM_LOG_INFO("find match: the player's trophies are not known (%s)", excerpt(*error).c_str());
                return;
            }
            // The record is updated before the controller is locked, so the new trophy count is
            // saved even when the screen has gone by then.
            RecordsManager& r = RecordsManager::sharedRecordsManager();
            r.setMultiplayer_trophies(trophies);
            r.save();
            auto s = self.lock();
            if (!s) return;
            if (s->labelPlayerTrophies) s->labelPlayerTrophies->setText(format(" %d", trophies));
            s->doAnimationPlayerTrophies();
        });
}

// The same test chooses the invented opponent in findMatch and labels the duel in
// handleMatchAnalytics. With a limit of 3, players with 0, 1 or 2 finished duels qualify and the
// fourth duel is searched for online.
bool MultiplayerViewController::isTutorialAvailable() const {
    return duelsPlayed() < RecordsManager::sharedRecordsManager().getTimesToShowTutorial();
}

// Counts the bounds passed before the first one above the score, so the list has to be in
// ascending order. With bounds 100, 200 and 400, a score of 99 gives tier 0, 200 gives tier 2
// because an equal bound counts as passed, and 1000 gives tier 3. An empty list gives tier 0.
int MultiplayerViewController::tierForTrophies(double trophies, const Value::Array& tiers) {
    int index = 0;
    for (const Value& v : tiers) {
        const std::optional<double> value = numberOf(v);
        if (!value) {
            QM_LOG_WARN("find match: a trophy tier that is not a number is skipped (%s)",
                        excerpt(v.asString("?")).c_str());
            // A skipped entry takes no index, so the tier counts numeric bounds only.
            // handleMatchAnalytics filters the list in the same way and relies on this.
            continue;
        }
        if (float(*value) > float(trophies)) return index;
        ++index;
    }
    return index;
}

// Lengthens the wait by two seconds for each failure in a row: 2, 4, 6 and so on up to 20. The
// count is capped after the wait is worked out, so from the eleventh failure on it goes from 10 to
// 11, gives 22 seconds and drops back to 10.
double MultiplayerViewController::retryDelayAfterFailure(float& failures) {
    failures += 1;
    const double wait = 2.0 * failures;
    failures = std::min(failures, 10.0f);
    return wait;
}

void MultiplayerViewController::scheduleFindMatch(double delay) {
    // At most one new search is pending; a later request replaces the earlier one together with
    // its delay.
    RunLoop::main().cancel(findMatchTimer_);
    auto self = weakSelf();
    findMatchTimer_ = RunLoop::main().after(delay, [self] {
        if (auto s = self.lock()) s->findMatch();
    });
}

// The entry point for the first search and for every retry, so it restarts the status texts each
// time. Tutorial players go to the bot timers and never reach the ranking look-up below.
void MultiplayerViewController::findMatch() {
    if (!active_) return;
    doAnimationGameCenterFindingMatchStart();
    auto self = weakSelf();
    if (isTutorialAvailable()) {
        RunLoop::main().cancel(findMatchWithBotTimer_);
        // With unit() between 0 and 1 this waits two to five seconds, and findMatchWithBot adds
        // another half to two seconds before the opponent appears.
        findMatchWithBotTimer_ = RunLoop::main().after(2.0 + 3.0 * Random::shared().unit(), [self] {
            if (auto s = self.lock()) s->findMatchWithBot();
        });
        return;
    }
    hasFoundMatch_ = false;
    SingletonRankingManager::getInstance().requestPlayerWithGameCenterIDCachedWithCompletionHandler(
        SingletonGameCenter::getInstance().getPlayerID(), true,
        [self](const std::optional<Value>& record, const std::optional<std::string>& error) {
            auto s = self.lock();
            if (!s || !s->active_) return;
            const std::optional<double> score = record ? numberOf((*record)["score"]) : std::nullopt;
            if (!score) {
                // The count is shared by the whole process, so leaving the screen and coming back
                // does not shorten the wait.
                const double wait = retryDelayAfterFailure(gFailedLookups);
                if (error && *error == SingletonRankingManager::kNoRankingServer) {
                    // Said once: a random duel needs the ranking server for the player's tier.
                    Log::once("findmatch.noRanking", LogLevel::Warning,
                              "find match: no ranking server is set (ranking.baseUrl), so the player's trophies "
                              "and tier are unknown; a random duel waits for it, asking again and again");
                    QM_LOG_DEBUG("find match: no ranking server; again in %.0f s", wait);
                } else {
                    QM_LOG_INFO("find match: the player's record is not known (%s); again in %.0f s",
                                excerpt(error.value_or("no score")).c_str(), wait);
                }
                s->scheduleFindMatch(wait);
                return;
            }
            // A known score ends the run of failures; the next one starts again at two seconds.
            gFailedLookups = 0;
            // Kept in the object because handleMatchAnalytics reports the tier again when the duel
            // starts.
            s->tier_ = tierForTrophies(*score, RecordsManager::sharedRecordsManager().multiplayer_ratingsystem_tiers());
            QM_LOG_INFO("find match: %d trophies, tier %d", int(*score), s->tier_);
            SingletonGameCenter::getInstance().findMatchForTier(uint32_t(s->tier_));
        });
}

// Announces the match first and names the opponent a moment later, in the same order an online
// match follows.
void MultiplayerViewController::findMatchWithBot() {
    if (!active_) return;
    stopStatusBlinking("Match found!");
    RunLoop::main().cancel(handleBotFoundTimer_);
    auto self = weakSelf();
    handleBotFoundTimer_ = RunLoop::main().after(0.5 + 1.5 * Random::shared().unit(), [self] {
        if (auto s = self.lock()) s->handleBotFound();
    });
}

void MultiplayerViewController::handleBotFound() {
    if (!active_) return;
    // Has to be stored before setFriendAsBot, since playerConnected recognises the bot by
    // comparing the incoming name with this one.
    botAlias_ = NameGenerator::randomNameAndSurname();
    SingletonGameCenter::getInstance().setFriendAsBot(*botAlias_);
}

// The analytics are gathered before the game takes over, while the duel count and the search time
// still describe the moment before this duel. botAlias_ is empty for a real opponent.
void MultiplayerViewController::startGame() {
    if (!active_) return;
    handleMatchAnalytics();
    if (const auto& game = AppDelegate::sharedAppDelegate().controladorJogo())
        game->processMultiplayerGameWithBotAliasFromParent(botAlias_, this);
    else
        QM_LOG_WARN("find match: no game screen to start the duel on");
}

// ---- cards -------------------------------------------------------------------

void MultiplayerViewController::updatePlayerStats() {
    const RecordsManager& r = RecordsManager::sharedRecordsManager();
    const std::pair<Label*, int> rows[] = {
        {labelPlayerFirepower.get(), int((r.level_item8() + 1) / 32.0 * 900)},
        {labelPlayerPrecision.get(), int((r.level_item3() + r.level_item6() + 2) / 64.0 * 1300)},
        {labelPlayerAgility.get(), int((r.level_item1() + 1) / 32.0 * 700)},
        {labelPlayerResistance.get(), int((r.level_item9() + 1) / 32.0 * 800)},
        {labelPlayerArmor.get(), int((r.level_item4() + r.level_item7() + 2) / 64.0 * 1500)},
        {labelPlayerZoom.get(), int((r.level_item2() + 1) / 32.0 * 600)},
    };
    for (const auto& [label, value] : rows)
        if (label) label->setText(format("%d", value));
}

void MultiplayerViewController::showOpponentStatsWithFirepowerPrecisionAgilityResistanceArmorZoom(
    int firepower, int precision, int agility, int resistance, int armor, int zoom) {
    const std::pair<Label*, int> rows[] = {
        {labelOpponentFirepower.get(), firepower}, {labelOpponentPrecision.get(), precision},
        {labelOpponentAgility.get(), agility},     {labelOpponentResistance.get(), resistance},
        {labelOpponentArmor.get(), armor},         {labelOpponentZoom.get(), zoom},
    };
    for (const auto& [label, value] : rows)
        if (label) label->setText(format("%d", value));
    if (opponentStats) opponentStats->setHidden(false);
}

// Only fills in the contents. doAnimationGameCenterReceivingFriendData has to follow, because it
// measures these texts to place the card and then reveals it.
void MultiplayerViewController::setupFriendWithAliasAndTrophies(const std::string& alias, int trophies) {
    if (imageViewFriendPhoto)
        if (auto photo = SingletonGameCenter::getInstance().getFriendPhoto(); photo && photo->width > 0)
            imageViewFriendPhoto->setImage(ImageAsset::fromImage(*photo, "friend photo"));
    if (labelFriendAlias) labelFriendAlias->setText(alias + " ");
    if (labelFriendTrophies) labelFriendTrophies->setText(format(" %d", trophies));
}

// Centres the row of alias, trophy and count under the middle of the photo. For a photo at x 50
// and 100 wide, with an alias of 120, a trophy of 30 and a count of 50, the row is 200 wide and
// starts at 0, so the centres fall at 60, 135 and 175. Without both trophy views the alias is
// centred alone.
void MultiplayerViewController::lineUpCard(ImageView& photo, Label& alias, ImageView* trophy, Label* trophies) {
    const float maxWidth = photo.frame().size.width * 2.2f;
    alias.sizeToFit();
    Rect a = alias.frame();
    a.size.width = std::min(a.size.width, maxWidth);  // a long alias is cut to its label
    alias.setFrame(a);
    float total = a.size.width;
    if (trophy && trophies) {
        trophies->sizeToFit();
        total += trophy->frame().size.width + trophies->frame().size.width;
    }
    const Rect p = photo.frame();
    float x = p.origin.x + p.size.width / 2 - total / 2;
    // The trophy's height sets the line for the whole row; without a trophy the alias keeps its
    // own height.
    const float y = trophy ? trophy->center().y : alias.center().y;
    alias.setCenter({x + a.size.width / 2, y});
    x += a.size.width;
    if (trophy && trophies) {
        trophy->setCenter({x + trophy->frame().size.width / 2, y});
        x += trophy->frame().size.width;
        trophies->setCenter({x + trophies->frame().size.width / 2, y});
    }
}

void MultiplayerViewController::doAnimationGameCenterReceivingFriendData() {
    if (!imageViewFriendPhoto || !labelFriendAlias) return;
    lineUpCard(*imageViewFriendPhoto, *labelFriendAlias, imageViewFriendTrophy.get(), labelFriendTrophies.get());
    View* shown[] = {imageViewFriendPhoto.get(), imageViewFriendTrophy.get(), labelFriendAlias.get(),
                     labelFriendTrophies.get()};
    // Made visible at zero alpha, since a hidden view would not show the fade.
    for (View* v : shown)
        if (v) v->setHidden(false), v->setAlpha(0);
    if (labelOperationInfo) labelOperationInfo->removeAllAnimations();
    // The status line is about to fade out, so a blink completion must not bring it back with a
    // new text.
    ++statusGeneration_;
    auto self = weakSelf();
    ViewAnimation::animate(0.3, [this, shown] {
        for (View* v : shown)
            if (v) v->setAlpha(1);
        if (activityIndicatorView) activityIndicatorView->setAlpha(0);
        if (labelOperationInfo) labelOperationInfo->setAlpha(0);
    }, [self](bool) {
        auto s = self.lock();
        if (!s) return;
        if (s->activityIndicatorView) s->activityIndicatorView->setHidden(true);
        if (s->labelOperationInfo) s->labelOperationInfo->setHidden(true);
    });
}

void MultiplayerViewController::doAnimationGameCenterPlayerDataLoaded() {
    if (!imageViewPlayerPhoto || !labelPlayerAlias) return;
    // Trophies that came first (the ranking client's copy answers at once) stay in the line.
    const bool trophiesShown = imageViewPlayerTrophy && labelPlayerTrophies && !imageViewPlayerTrophy->isHidden() &&
                               !labelPlayerTrophies->isHidden();
    if (trophiesShown) {
        lineUpCard(*imageViewPlayerPhoto, *labelPlayerAlias, imageViewPlayerTrophy.get(), labelPlayerTrophies.get());
    } else {
        // The alias stands alone for now, but is moved to the trophy's height so that it shifts
        // only sideways when the trophies join it.
        lineUpCard(*imageViewPlayerPhoto, *labelPlayerAlias, nullptr, nullptr);
        if (imageViewPlayerTrophy)
            labelPlayerAlias->setCenter({labelPlayerAlias->center().x, imageViewPlayerTrophy->center().y});
    }
    for (View* v : {static_cast<View*>(imageViewPlayerPhoto.get()), static_cast<View*>(labelPlayerAlias.get())})
        v->setHidden(false), v->setAlpha(0);
    ViewAnimation::animate(0.3, [this] {
        imageViewPlayerPhoto->setAlpha(1);
        labelPlayerAlias->setAlpha(1);
    });
}

// Lays the whole row out again, as the trophies widen it: a trophy of 30 and a count of 50 move
// the alias 40 to the left. Only the two new views fade in.
void MultiplayerViewController::doAnimationPlayerTrophies() {
    if (!imageViewPlayerPhoto || !labelPlayerAlias || !imageViewPlayerTrophy || !labelPlayerTrophies) return;
    lineUpCard(*imageViewPlayerPhoto, *labelPlayerAlias, imageViewPlayerTrophy.get(), labelPlayerTrophies.get());
    for (View* v : {static_cast<View*>(imageViewPlayerTrophy.get()), static_cast<View*>(labelPlayerTrophies.get())})
        v->setHidden(false), v->setAlpha(0);
    ViewAnimation::animate(0.3, [this] {
        imageViewPlayerTrophy->setAlpha(1);
        labelPlayerTrophies->setAlpha(1);
    });
}

// ---- the status line ---------------------------------------------------------

void MultiplayerViewController::blinkStatus(const std::string& text, float times, int phase) {
    if (!labelOperationInfo) return;
    // Each new owner of the line takes a new number. It is raised before the old animations are
    // removed, so a completion set off by the removal already finds itself out of date.
    const int generation = ++statusGeneration_;
    labelOperationInfo->removeAllAnimations();
    labelOperationInfo->setText(text);
    labelOperationInfo->setHidden(false);
    // The blink dims the line without letting it vanish, so it stays readable throughout.
    labelOperationInfo->setAlpha(0.4f);
    AnimationOptions options;
    options.duration = kStatusBlink;
    options.autoreverses = true;
    options.repeatCount = times;
    options.curve = AnimationCurve::EaseInOut;
    auto self = weakSelf();
    const int b = phase;  // the next phase's count rides in the phase number (phase 1: b)
    ViewAnimation::animate(options, [this] { labelOperationInfo->setAlpha(1); },
                           [self, generation, phase, b](bool finished) {
                               auto s = self.lock();
                               // The chain goes on only when this blink ran to its end and nobody
                               // has changed the line since.
                               if (!s || !finished || generation != s->statusGeneration_) return;
                               if (phase > 0)
                                   s->blinkStatus("Checking online players...", float(b), 0);
                               else
                                   s->blinkStatus("Completing matchmaking...", AnimationOptions::kRepeatForever, -1);
                           });
}

// Shows a steady text and ends the chain, since raising the generation invalidates the pending
// completion.
void MultiplayerViewController::stopStatusBlinking(const std::string& text) {
    if (!labelOperationInfo) return;
    ++statusGeneration_;
    labelOperationInfo->removeAllAnimations();
    labelOperationInfo->setText(text);
    labelOperationInfo->setHidden(false);
    labelOperationInfo->setAlpha(1);
}

void MultiplayerViewController::doAnimationGameCenterFindingMatchStart() {
    Random& rnd = Random::shared();
    const int a = rnd.range(5, 10);
    // The lower bound depends on the first count, so the first two texts blink at least 12 times
    // together: after 5 blinks the second count is 7 or more, after 10 it is 2 or more. It also
    // stays above zero, which blinkStatus needs to play the second text.
    const int b = rnd.range(12 - a, 18);
    blinkStatus("Searching match...", float(a), b);
}

void MultiplayerViewController::doAnimationGameCenterConnectionError() {
    // Without a found match the search text simply keeps blinking, and an error in between does
    // not show.
    if (hasFoundMatch_) stopStatusBlinking("Retrying...");
}

// ---- analytics ---------------------------------------------------------------

std::string MultiplayerViewController::getAnalyticsTimeElapsed() const {
    return matchSearchTimeBucket(now() - timeWhenPlayerEntered_);
}

void MultiplayerViewController::handleMatchAnalytics() {
    const int n = duelsPlayed();
    const char* played = n <= 5 ? "0 - 5" : n <= 10 ? "6 - 10" : n <= 25 ? "11 - 25" : n <= 50 ? "26 - 50" : "50+";
    const std::string elapsed = getAnalyticsTimeElapsed();
    const bool withBot = isTutorialAvailable();
    // These values are copied now because the score arrives through a callback. That callback
    // holds no reference to the controller, so the event can still be sent after the screen has
    // gone.
    const int tier = tier_;
    GameAnalytics::sendEvent("MULTIPLAYER_GERAL - Jogador iniciou partida.");
    SingletonRankingManager::getInstance().requestPlayerWithGameCenterIDCachedWithCompletionHandler(
        SingletonGameCenter::getInstance().getPlayerID(), true,
        [played, elapsed, withBot, tier](const std::optional<Value>& record, const std::optional<std::string>&) {
            const std::optional<double> score = record ? numberOf((*record)["score"]) : std::nullopt;
            // With no score the detailed event is left out; the general one above has been sent
            // already.
            if (!score) return;
            char trophies[48], range[48];
            // Rounds down to a multiple of 25: a score of 137 gives 125 and is reported as "125 -
            // 149".
            const int low = int(std::floor(*score / 25)) * 25;
            std::snprintf(trophies, sizeof trophies, "%d - %d", low, low + 24);
            std::vector<double> values;
            for (const Value& v : RecordsManager::sharedRecordsManager().multiplayer_ratingsystem_tiers())
                if (auto d = numberOf(v)) values.push_back(*d);
            if (values.empty()) std::snprintf(range, sizeof range, "0+");
            else if (tier >= int(values.size())) std::snprintf(range, sizeof range, "%d+", int(values.back()));
            else std::snprintf(range, sizeof range, "%d - %d", tier == 0 ? 0 : int(values[tier - 1]), int(values[tier]));
            GameAnalytics::sendEventWithParameters(
                "MULTIPLAYER - Jogador iniciou partida.",
                Value(Value::Dictionary{{"total de partidas jogadas:", Value(played)},
                                        {"trofeus", Value(std::string(trophies))},
                                        {"tempo gasto buscando partida", Value(elapsed)},
                                        {"partida com bot", Value(withBot ? "YES" : "NO")},
                                        {"faixa em que jogador caiu", Value(std::string(range))}}));
        });
}

}  // namespace qm
