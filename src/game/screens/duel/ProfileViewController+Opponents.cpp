// The lobby's three offered opponents: the chat room and its free occupants, the
// ranking records that place them by trophies, and the bots that fill the rest.
#include <algorithm>
#include <limits>

#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/Random.h"
#include "game/multiplayer/NameGenerator.h"
#include "game/multiplayer/SingletonGameCenter.h"
#include "game/multiplayer/SingletonRankingManager.h"
#include "game/records/RecordsManager.h"
#include "game/screens/duel/ProfileViewController.h"
#include "game/support/RandomHelper.h"
#include "game/support/Utils.h"
#include "libs/analytics/GameAnalytics.h"
#include "libs/chat/LarkChatManager.h"
#include "libs/chat/LarkChatRoomManager.h"
#include "platform/GameCenter.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/ImageAsset.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"

namespace qm {

namespace {

// With no change in the room the list is rebuilt 3 s after joining, and the panels appear 2 s
// later, once kCompleteWithBotsDelay has passed: 5 s in all.
constexpr double kFirstRebuildDelay = 3.0;
constexpr double kRebuildAfterChangeDelay = 2.0;
constexpr double kCompleteWithBotsDelay = 2.0;
constexpr double kReplaceWithBotDelay = 3.0;
// These two values are both sent as the player's own status and compared with what other occupants
// report, so the two uses must stay in step.
constexpr int kStatusFree = 0;
constexpr int kStatusBusy = 1;

RecordsManager& record() { return RecordsManager::sharedRecordsManager(); }

// The own chat identifier: the session's, else the stored match-layer id less its "G:".
std::string ownChatId() {
    const std::string& user = LarkChatManager::sharedInstance().user();
    if (!user.empty()) return user;
    return chatIdForGameCenterId(record().multiplayer_gamecenterID());
}

// c: half the player's trophies, within 150 to 1150.
int32_t trophyCentre() {
    // With 1000 trophies the centre is 500. With 100 the half, 50, is raised to 150, and with 4000
    // the half, 2000, is cut to 1150.
    const int32_t own = record().multiplayer_trophies();
    return std::clamp<int32_t>(own / 2, 150, 1150);
}

bool isFriend(const std::string& chatId) { return record().hasFacebookFriendWithId(chatId); }

// Returns a reference, so callers can write through it: slot(2) = x replaces player2. A number
// outside 1 to 3 goes to the nearest member, so 0 gives the first and 9 the third.
template <typename T>
T& pick(int n, T& a, T& b, T& c) {
    switch (std::clamp(n, 1, 3)) {
        case 1: return a;
        case 2: return b;
        default: return c;
    }
}

}  // namespace

// ---- the entries and slots -------------------------------------------------------------

LobbyOpponent& ProfileViewController::poolEntry(int dif) {
    // The pool is where a list is assembled, indexed from 0 and mostly by difficulty. The slots on
    // screen are numbered from 1 and receive copies of these entries in randomizePlayers, so the
    // two indexes must not be mixed.
    switch (std::clamp(dif, 0, 2)) {
        case 0: return playerA;
        case 1: return playerB;
        default: return playerC;
    }
}

// Slot n, its panel, its labels and its two buttons all go through pick, so one number from 1 to 3
// addresses the same opponent everywhere.
LobbyOpponent& ProfileViewController::slot(int n) { return pick(n, player1, player2, player3); }
std::shared_ptr<View>& ProfileViewController::slotView(int n) { return pick(n, viewPlayer1, viewPlayer2, viewPlayer3); }
std::shared_ptr<Label>& ProfileViewController::slotAliasLabel(int n) {
    return pick(n, labelPlayer1Alias, labelPlayer2Alias, labelPlayer3Alias);
}
std::shared_ptr<Label>& ProfileViewController::slotTrophyLabel(int n) {
    return pick(n, labelPlayer1Trophy, labelPlayer2Trophy, labelPlayer3Trophy);
}
std::shared_ptr<Button>& ProfileViewController::slotButton(int n) { return pick(n, playAgainst1, playAgainst2, playAgainst3); }
std::shared_ptr<Button>& ProfileViewController::slotBackButton(int n) {
    return pick(n, playAgainst1back, playAgainst2back, playAgainst3back);
}

// ---- rules -------------------------------------------------------------------------------

int32_t ProfileViewController::getDifficultyFromNumberOfTrophies(int32_t t) {
    // With a centre of 500, 550 trophies still give 0, 551 to 950 give 1, and 951 or more give 2.
    // Both bounds belong to the lower difficulty.
    const int64_t c = trophyCentre();
    if (int64_t(t) > c + 450) return 2;
    if (int64_t(t) > c + 50) return 1;
    return 0;
}

// The ranges mirror getDifficultyFromNumberOfTrophies, so a bot's drawn trophies read back as the
// difficulty it was drawn for. With a centre of 500 they are 0 to 550, 551 to 950 and 951 to 1350.
// Change the offsets in both methods together.
int32_t ProfileViewController::randomTrophiesForDifficulty(int32_t d) {
    const int32_t c = trophyCentre();
    switch (d) {
        case 0: return RandomHelper::randomIntBetweenAnd(0, c + 50);
        case 1: return RandomHelper::randomIntBetweenAnd(c + 51, c + 450);
        default: return RandomHelper::randomIntBetweenAnd(c + 451, c + 850);
    }
}

// One more draw when the nickname is another entry's name or the player's own alias; the
// second draw stands, clash or not.
std::string ProfileViewController::botNickname(const LobbyOpponent& other1, const LobbyOpponent& other2) const {
    // An empty name marks an entry not filled yet, and an empty alias a player without one, so
    // neither takes part in the comparison.
    const std::string own = record().multiplayer_alias();
    auto clashes = [&](const std::string& name) {
        return (!other1.name.empty() && name == other1.name) || (!other2.name.empty() && name == other2.name) ||
               (!own.empty() && name == own);
    };
    std::string name = NameGenerator::randomNickname();
    if (clashes(name)) name = NameGenerator::randomNickname();
    return name;
}

// Sets who the opponent is and marks him as real, but leaves isStillOnline and isBeingSearched
// alone. Pool entries get those two from randomizePlayers; a caller that writes straight into a
// slot has to set them itself.
void ProfileViewController::fillEntry(LobbyOpponent& entry, int32_t dif, int32_t trophies, const std::string& alias,
                                      const std::string& gcID, const std::string& fbID) {
    entry.isBot = false;
    entry.dif = dif;
    entry.trophy = trophies;
    entry.name = alias;
    entry.gcID = gcID;
    entry.fbID = fbID;
}

// ---- the room ----------------------------------------------------------------------------

void ProfileViewController::observeRoom(bool observe) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removing first makes repeated calls harmless: observing twice still leaves one registration,
    // so one room change is not handled twice.
    center.removeObserver(this, LarkChatRoomManager::kUsersHaveChangedNotification);
    observingRoom_ = false;
    if (!observe) return;
    center.addObserver(this, LarkChatRoomManager::kUsersHaveChangedNotification,
                       [this](const Notification&) { roomChangedUsers(); }, &LarkChatRoomManager::sharedInstance());
    // The join's completion reads this flag to tell whether the lobby still wants the room when
    // the answer arrives.
    observingRoom_ = true;
}

void ProfileViewController::connectToRoom() {
    // A join asked for late (the player's trophies or login came back after he went on to find
    // match, the friends or the title) would make the lobby the match layer's listener behind the
    // screen in front, which then never hears of its own opponent.
    if (!isViewLoaded() || !view()->window() || presentedViewController()) {
        QM_LOG_INFO("Lobby: not on screen; its room is not joined");
        return;
    }
    LarkChatRoomManager& rooms = LarkChatRoomManager::sharedInstance();
    // A new generation drops the occupant answers still due from an earlier stay. It also stops a
    // rating answer requested by viewDidAppear before this join from joining a second time.
    ++roomGeneration_;
    std::weak_ptr<ViewController> weak = weak_from_this();
    rooms.joinRoomWithIdWithCompletionHandler(
        record().larkChatRoom(), [weak](bool success, const std::optional<LarkChatError>& error) {
            // The lobby may be gone by now, so self can be null here. The handler goes on
            // regardless, because the room still has to be told a status: busy in that case.
            auto self = std::static_pointer_cast<ProfileViewController>(weak.lock());
            if (!success) {
                QM_LOG_INFO("LARK CHAT - nao conseguiu entrar na sala (%s)",
                            error ? excerpt(error->domain).c_str() : "no reason");
                GameAnalytics::sendEvent("MULTIPLAYER_RECCOMENDED: Nao conseguiu entrar na sala");
                return;
            }
            // Joined after the lobby left again: the room hears that it is not free.
            const bool current = self && self->observingRoom_;
            LarkChatRoomManager::sharedInstance().changeUserCustomStatusTo(current ? kStatusFree : kStatusBusy);
            QM_LOG_INFO("LARK CHAT - entrou na sala");
            GameAnalytics::sendEvent("MULTIPLAYER_RECCOMENDED: Entrou na sala");
        });
    // Opponents from an earlier stay are taken off the screen before the new search starts.
    // Clearing isUpdatingPlayers lets the first room change after this join bring about a rebuild
    // again.
    hideListOfPlayers();
    isUpdatingPlayers = false;
    cancelOpponentTimers();
    updatePlayersTimer_ = RunLoop::main().after(kFirstRebuildDelay, [this] {
        updatePlayersTimer_ = 0;
        updateListOfPlayers();
    });
    observeRoom(true);
    observeChallengeNotifications(true);
    rooms.changeUserCustomStatusTo(kStatusFree);
    // The aliasing constructor yields a pointer to the delegate base that shares ownership with
    // the controller itself, instead of starting a second owner for the same object.
    // viewWillDisappear takes the delegate back.
    SingletonGameCenter::getInstance().setViewDelegate(
        std::shared_ptr<DelegateMultiplayerViewController>(shared_from_this(), this));
}

// Can be called more than once: pressing FIND MATCH leaves the room, and viewWillDisappear does it
// again when the next screen comes up. The busy status is sent first, while the room is still
// joined.
void ProfileViewController::leaveRoom() {
    LarkChatRoomManager& rooms = LarkChatRoomManager::sharedInstance();
    rooms.changeUserCustomStatusTo(kStatusBusy);
    observeRoom(false);
    observeChallengeNotifications(false);
    // The rating answer awaited by viewDidAppear compares this number too, so it then shows the
    // trophies without joining the room again.
    ++roomGeneration_;  // searches under way no longer change the list
    cancelOpponentTimers();
    rooms.leaveRoom();
}

// These timers capture the bare controller pointer, so the destructor has to come through here
// before the object goes away.
void ProfileViewController::cancelOpponentTimers() {
    cancelTimer(updatePlayersTimer_);
    cancelTimer(completeWithBotsTimer_);
    // The grid holds one timer for each pair of difficulty and slot, the first index being the
    // difficulty from 0 to 2 and the second the slot number less one.
    for (auto& byDif : replaceWithBotTimers_)
        for (TimerId& timer : byDif) cancelTimer(timer);
}

void ProfileViewController::roomChangedUsers() {
    // Only the first change after a join rebuilds the whole list, and it replaces the pending
    // first rebuild: a change 1 s after joining moves it to 3 s, one at 2.5 s to 4.5 s. The flag
    // then stays set until the next connectToRoom, so later changes only check the shown opponents
    // one by one.
    if (!isUpdatingPlayers) {
        cancelTimer(updatePlayersTimer_);
        updatePlayersTimer_ = RunLoop::main().after(kRebuildAfterChangeDelay, [this] {
            updatePlayersTimer_ = 0;
            updateListOfPlayers();
        });
        // A visible first panel stands for a list already on offer. While it is hidden a rebuild
        // is still ahead, and a change needs no handling of its own.
        isUpdatingPlayers = true;
    } else if (viewPlayer1 && !viewPlayer1->isHidden()) {
        checkIfShouldReplaceOpponent();
    }
}

// ---- asking about an occupant ----------------------------------------------------------

// The occupant's ranking record, then his match-layer player; `wanted` is asked with his
// trophies after each answer, `take` gets him when both said yes. Any failure drops him.
void ProfileViewController::requestOccupant(const std::string& chatId, OccupantWanted wanted, OccupantTaken take) {
    // The chat room knows players by the bare id, the ranking and the match layer by the same id
    // with "G:" in front: occupant 123 is asked for as G:123.
    const std::string gcID = "G:" + chatId;
    const uint64_t generation = roomGeneration_;
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Both answers come later, so each goes through this check first. It gives null when the
    // controller is gone or the room has been left or joined again since the question was asked.
    auto alive = [weak, generation]() -> std::shared_ptr<ProfileViewController> {
        auto self = std::static_pointer_cast<ProfileViewController>(weak.lock());
        return self && self->roomGeneration_ == generation ? self : nullptr;
    };
    SingletonRankingManager::getInstance().requestFriendWithGameCenterIDCachedWithCompletionHandler(
        gcID, false, [alive, gcID, wanted, take](const std::optional<Value>& found, const std::optional<std::string>& error) {
            auto self = alive();
            if (!self || error || !found) return;
            const Value& rec = *found;
            const Value& score = rec["score"];
            // The upper bound is what allows the cast to int32_t below; a negative, oversized or
            // non-integer score drops the occupant instead of placing him at a wrong difficulty.
            if (!score.isInteger() || score.asInt() < 0 || score.asInt() > std::numeric_limits<int32_t>::max()) {
                QM_LOG_WARN("Lobby: the ranking record of %s has no usable score; not offered", excerpt(gcID).c_str());
                return;
            }
            // A record without an id is taken as the one asked for. A record that names somebody
            // else is refused, or his trophies would be shown under this occupant's name.
            const std::string recordId = rec["game_center_id"].isString() ? rec["game_center_id"].asString() : gcID;
            if (recordId != gcID) {
                QM_LOG_WARN("Lobby: the ranking record asked for %s names %s; not offered", excerpt(gcID).c_str(),
                            excerpt(recordId).c_str());
                return;
            }
            const int32_t trophies = int32_t(score.asInt());
            const std::string fbID = rec["fb_uid"].isString() ? rec["fb_uid"].asString() : std::string();
            // Asked here so that an occupant with no place left costs no second request.
            if (!wanted(*self, trophies)) return;
            const auto& service = Platform::shared().gameCenter;
            if (!service) return;
            service->loadPlayers({gcID}, [alive, gcID, trophies, fbID, wanted, take](
                                              const std::vector<GameCenterPlayer>& players,
                                              const std::optional<GameCenterError>& error) {
                auto self = alive();
                if (!self || error) return;
                // The player is looked up by id, not taken by position, so an empty answer or one
                // that lists others drops the occupant.
                auto it = std::find_if(players.begin(), players.end(),
                                       [&](const GameCenterPlayer& p) { return p.playerID == gcID; });
                if (it == players.end() || it->alias.empty()) {
                    QM_LOG_INFO("Lobby: the match layer has no name for %s; not offered", excerpt(gcID).c_str());
                    return;
                }
                // Asked again because other occupants are looked up at the same time, and one of
                // them may have taken the place while the name was loading.
                if (!wanted(*self, trophies)) return;
                take(*self, trophies, it->alias, gcID, fbID);
            });
        });
}

// Free occupants other than the player himself, each with whether he is a friend.
std::vector<std::pair<std::string, bool>> ProfileViewController::freeOccupants() const {
    // The player is in the room as well, so without this comparison he would be offered himself as
    // an opponent.
    std::vector<std::pair<std::string, bool>> found;
    const std::string own = ownChatId();
    for (const auto& [id, status] : LarkChatRoomManager::sharedInstance().getAllOccupantsIdAndCustomStatus()) {
        if (id.empty() || id == own) continue;
        if (status != kStatusFree) continue;  // 1 and anything unknown: busy
        found.emplace_back(id, isFriend(id));
    }
    return found;
}

// ---- rebuilding the list -----------------------------------------------------------------

void ProfileViewController::updateListOfPlayers() {
    // Marking an entry as a bot without a name opens it for filling. The old ids and trophies stay
    // until fillEntry or createBotPlayerWithDifInPosition overwrites them, so they mean nothing in
    // between.
    for (LobbyOpponent* entry : {&playerA, &playerB, &playerC}) {
        entry->isBot = true;
        entry->name.clear();
    }
    // The timer starts before the search and does not depend on its outcome, so the list appears
    // after 2 s even if no occupant answers. Whatever is still empty then becomes a bot.
    cancelTimer(completeWithBotsTimer_);
    completeWithBotsTimer_ = RunLoop::main().after(kCompleteWithBotsDelay, [this] {
        completeWithBotsTimer_ = 0;
        completeListOfPlayersWithBots();
    });
    const bool tutorial = tutorialAvailable_ && tutorialAvailable_();
    // Real players are looked for only from the second win on, outside the tutorial, and with at
    // most one rejection counted. Otherwise all three entries are left for bots.
    if (rejectionsCounter <= 1 && !tutorial && record().multiplayer_wins() > 1) lookForRealPlayers();
}

void ProfileViewController::lookForRealPlayers() {
    for (const auto& [chatId, isFriendOfPlayer] : freeOccupants()) {
        const bool friendOfPlayer = isFriendOfPlayer;
        // Once all three entries hold real players, only friends are still worth a request, since
        // a friend may take an entry from somebody else.
        if (!playerA.isBot && !playerB.isBot && !playerC.isBot && !friendOfPlayer) continue;
        // The entry is decided by the occupant's own trophies, so a stranger whose difficulty is
        // already filled is dropped even while another entry stands empty. A friend replaces
        // whoever holds the entry of his difficulty.
        auto fits = [friendOfPlayer](ProfileViewController& self, int32_t trophies) {
            return self.poolEntry(getDifficultyFromNumberOfTrophies(trophies)).isEmpty() || friendOfPlayer;
        };
        requestOccupant(chatId, fits,
                        [](ProfileViewController& self, int32_t trophies, const std::string& alias, const std::string& gcID,
                           const std::string& fbID) {
                            const int32_t d = getDifficultyFromNumberOfTrophies(trophies);
                            self.fillEntry(self.poolEntry(d), d, trophies, alias, gcID, fbID);
                        });
    }
}

// Unlike lookForRealPlayers, this fills entries in order of arrival and stores the entry's index
// as the difficulty. A first arrival with 2000 trophies lands in playerA with difficulty 0.
void ProfileViewController::lookForRealPlayersWithoutBots() {
    // The first free entry, A then B then C; C, when taken, only for a friend. -1: none.
    auto place = [](ProfileViewController& self, bool friendOfPlayer) {
        for (int d = 0; d < 3; ++d)
            if (self.poolEntry(d).isEmpty()) return d;
        return friendOfPlayer ? 2 : -1;
    };
    for (const auto& [chatId, isFriendOfPlayer] : freeOccupants()) {
        const bool friendOfPlayer = isFriendOfPlayer;
        if (!playerA.isBot && !playerB.isBot && !playerC.isBot && !friendOfPlayer) continue;
        requestOccupant(
            chatId, [place, friendOfPlayer](ProfileViewController& self, int32_t) { return place(self, friendOfPlayer) >= 0; },
            [place, friendOfPlayer](ProfileViewController& self, int32_t trophies, const std::string& alias,
                                    const std::string& gcID, const std::string& fbID) {
                // The place is worked out anew when the player is taken, because the entry that
                // was free at the question may be filled by now.
                const int d = place(self, friendOfPlayer);
                if (d >= 0) self.fillEntry(self.poolEntry(d), d, trophies, alias, gcID, fbID);
            });
    }
}

// position runs from 1 to 3 and picks the pool entry; dif sets the bot's strength. They can
// differ: a player without wins gets a bot of difficulty 0 in position 3.
void ProfileViewController::createBotPlayerWithDifInPosition(int32_t dif, int position) {
    LobbyOpponent& entry = poolEntry(position - 1);
    // The two entries other than this one: position 1 compares with B and C, position 2 with A and
    // C, position 3 with A and B.
    const LobbyOpponent& other1 = poolEntry(position == 1 ? 1 : 0);
    const LobbyOpponent& other2 = poolEntry(position == 3 ? 1 : 2);
    entry.name = botNickname(other1, other2);
    entry.gcID.clear();
    entry.fbID.clear();
    entry.dif = std::clamp<int32_t>(dif, 0, 2);
    entry.isBot = true;
    // Drawn from the clamped difficulty, so the trophies shown agree with the difficulty stored.
    entry.trophy = randomTrophiesForDifficulty(entry.dif);
}

void ProfileViewController::completeListOfPlayersWithBots() {
    int bots = 0;
    if (playerA.isEmpty()) {
        createBotPlayerWithDifInPosition(0, 1);
        ++bots;
    }
    if (playerB.isEmpty()) {
        createBotPlayerWithDifInPosition(1, 2);
        ++bots;
    }
    if (playerC.isEmpty()) {
        const int wins = record().multiplayer_wins();
        // The third bot grows with the player: difficulty 0 before his first win, 1 after one win,
        // 2 from the second win on.
        createBotPlayerWithDifInPosition(wins <= 0 ? 0 : wins == 1 ? 1 : 2, 3);
        ++bots;
    }
    GameAnalytics::sendEventWithParameters("MULTIPLAYER_RECCOMENDED: Completou lista de sugestoes",
                                           Value(Value::Dictionary{{"numberOfBots", bots}}));
    // The shuffle copies the pool into the slots, so it has to come after the last entry is filled
    // and before the labels are written.
    randomizePlayers();
    updatePlayersLabels();
    QM_LOG_INFO("Lobby: opponents offered: %s (%d trophies), %s (%d trophies), %s (%d trophies); %d bots",
                excerpt(player1.name).c_str(), player1.trophy, excerpt(player2.name).c_str(), player2.trophy,
                excerpt(player3.name).c_str(), player3.trophy, bots);
}

void ProfileViewController::randomizePlayers() {
    // The six rows are the possible orders of three entries, so a slot's place on screen does not
    // give its difficulty away. With k = 3 the row is {1, 2, 0}: slot 1 gets playerB, slot 2
    // playerC and slot 3 playerA.
    static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    const uint32_t k = Random::shared().next() % 6;
    for (int n = 1; n <= 3; ++n) {
        LobbyOpponent& s = slot(n);
        // A copy, not a link: an opponent who is replaced in his slot later leaves the pool entry
        // as it was.
        s = poolEntry(kOrders[k][n - 1]);
        // Both flags start afresh for each offered list; left over from the previous one, they
        // could make a new opponent look absent or already being searched for.
        s.isStillOnline = true;
        s.isBeingSearched = false;
    }
}

void ProfileViewController::updatePlayersLabels() {
    if (!isViewLoaded()) return;
    for (int n = 1; n <= 3; ++n) {
        const LobbyOpponent& s = slot(n);
        // Names come from outside: shown as text, never used as a format.
        if (auto& label = slotAliasLabel(n)) label->setText(s.name);
        if (auto& label = slotTrophyLabel(n)) label->setText(std::to_string(s.trophy));
        // A new or replaced opponent can be challenged even if the button had been disabled or
        // given another image for the one before.
        if (auto& button = slotButton(n)) {
            button->setEnabled(true);
            button->setBackgroundImageForState(ImageAsset::named("bt_play.png"), ControlStateNormal);
        }
        if (auto& button = slotBackButton(n)) button->setEnabled(true);
    }
    // Comes last, so the panels fade in with the new names already written.
    showListOfPlayers();
}

void ProfileViewController::hideListOfPlayers() {
    if (!isViewLoaded()) return;
    for (int n = 1; n <= 3; ++n)
        if (auto& panel = slotView(n)) {
            // The hidden state is more than looks: roomChangedUsers reads it to decide whether
            // there are opponents to check. The alpha of 0 lets showListOfPlayers fade the panels
            // in later.
            panel->setHidden(true);
            panel->setAlpha(0);
        }
}

void ProfileViewController::showListOfPlayers() {
    if (!isViewLoaded()) return;
    for (int n = 1; n <= 3; ++n)
        if (auto& panel = slotView(n)) panel->setHidden(false);
    ViewAnimation::animate(0.3, [a = viewPlayer1.get(), b = viewPlayer2.get(), c = viewPlayer3.get()] {
        for (View* panel : {a, b, c})
            if (panel) panel->setAlpha(1);
    });
}

// ---- keeping the shown opponents -----------------------------------------------------------

void ProfileViewController::checkIfShouldReplaceOpponent() {
    // Bots are always present. Real opponents count as gone until the pass over the room below
    // finds them.
    for (int n = 1; n <= 3; ++n) slot(n).isStillOnline = slot(n).isBot;
    const std::string own = ownChatId();
    for (const auto& [id, status] : LarkChatRoomManager::sharedInstance().getAllOccupantsIdAndCustomStatus()) {
        if (player1.isStillOnline && player2.isStillOnline && player3.isStillOnline) break;
        // An opponent still in the room but no longer free counts as gone too, since he could not
        // take the challenge.
        if (status != kStatusFree || id.empty() || id == own) continue;
        const std::string gcID = "G:" + id;
        for (int n = 1; n <= 3; ++n) {
            LobbyOpponent& s = slot(n);
            if (!s.isBot && s.gcID == gcID) {
                s.isStillOnline = true;
                break;
            }
        }
    }
    for (int n = 1; n <= 3; ++n) {
        LobbyOpponent& s = slot(n);
        // A slot whose search is running keeps its timer, so a burst of room changes does not push
        // the replacement back again and again.
        if (s.isStillOnline || s.isBeingSearched) continue;
        const int32_t d = std::clamp<int32_t>(s.dif, 0, 2);
        TimerId& timer = replaceWithBotTimers_[size_t(d)][size_t(n - 1)];
        cancelTimer(timer);
        // A real player has 3 s to take the slot; after that a bot does. If the opponent came back
        // or a real player was found meanwhile, the timer only ends the search.
        timer = RunLoop::main().after(kReplaceWithBotDelay, [this, d, n] {
            replaceWithBotTimers_[size_t(d)][size_t(n - 1)] = 0;
            if (checkIfShouldReplaceWithBot(n)) createBotPlayerWithDifToReplace(d, n);
            else slot(n).isBeingSearched = false;  // he came back, or another took his place
        });
        // Set before the search starts, because choosePlayerWithDifToReplace offers the slot to
        // strangers only while this flag is up.
        s.isBeingSearched = true;
        choosePlayerWithDifToReplace(d, n);
    }
}

void ProfileViewController::choosePlayerWithDifToReplace(int32_t dif, int n) {
    for (const auto& [chatId, isFriendOfPlayer] : freeOccupants()) {
        const bool friendOfPlayer = isFriendOfPlayer;
        if (!slot(n).isBeingSearched && !friendOfPlayer) continue;
        // The replacement must have exactly the difficulty of the one who left. The first stranger
        // accepted clears isBeingSearched and so shuts out the strangers still being looked up; a
        // friend can take the slot even then.
        auto fits = [dif, n, friendOfPlayer](ProfileViewController& self, int32_t trophies) {
            return getDifficultyFromNumberOfTrophies(trophies) == dif && (self.slot(n).isBeingSearched || friendOfPlayer);
        };
        requestOccupant(chatId, fits,
                        [dif, n](ProfileViewController& self, int32_t trophies, const std::string& alias,
                                 const std::string& gcID, const std::string& fbID) {
                            LobbyOpponent& s = self.slot(n);
                            self.fillEntry(s, dif, trophies, alias, gcID, fbID);
                            s.isBeingSearched = false;
                            s.isStillOnline = true;
                            self.updatePlayersLabels();
                        });
    }
}

bool ProfileViewController::checkIfShouldReplaceWithBot(int n) { return !slot(n).isStillOnline; }

void ProfileViewController::createBotPlayerWithDifToReplace(int32_t dif, int n) {
    LobbyOpponent& s = slot(n);
    // The other two slots: for n = 1 they are 2 and 3, for n = 2 they are 1 and 3, for n = 3 they
    // are 1 and 2.
    const LobbyOpponent& other1 = slot(n == 1 ? 2 : 1);
    const LobbyOpponent& other2 = slot(n == 3 ? 2 : 3);
    s.name = botNickname(other1, other2);
    s.gcID.clear();
    s.fbID.clear();
    s.isBot = true;
    // The slot's dif is not written here. The callers pass the slot's own difficulty, so the
    // trophies drawn match what is already stored.
    s.trophy = randomTrophiesForDifficulty(std::clamp<int32_t>(dif, 0, 2));
    s.isBeingSearched = false;
    s.isStillOnline = true;
    updatePlayersLabels();
}

// ---- the player's own trophies -------------------------------------------------------------

void ProfileViewController::setTextTrophies(int32_t trophies) {
    if (!labelPlayerTrophies) return;
    const std::string text = Utils::convertIntToFormattedString(trophies);
    // The longer the text, the smaller the font, so the number keeps to its space: "99" gets 34,
    // "100" gets 28, and four characters or more, separators included, get 22.
    const float size = text.size() < 3 ? 34.0f : text.size() == 3 ? 28.0f : 22.0f;
    labelPlayerTrophies->setFont(Font::named("Arvo-BoldItalic", size * Utils::getScaleFactor()));
    labelPlayerTrophies->setText(text);
}

}  // namespace qm
