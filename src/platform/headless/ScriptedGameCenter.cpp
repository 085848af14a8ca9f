#include "platform/headless/ScriptedGameCenter.h"

#include <algorithm>
#include <utility>

#include "core/RunLoop.h"

namespace qm {

ScriptedMatch::ScriptedMatch(int expectedPlayers, std::vector<std::string> players)
    : expected_(expectedPlayers), players_(std::move(players)) {}

bool ScriptedMatch::sendDataToAllPlayers(std::span<const uint8_t> data, GameCenterSendMode mode,
                                         GameCenterError* error) {
    if (disconnected_ || data.size() > kMaxPacketSize) {
        if (error)
            *error = makeGameCenterError(GameCenterErrorCode::Unknown,
                                         disconnected_ ? "the match is over" : "packet too large");
        return false;
    }
    sent_.push_back({std::vector<uint8_t>(data.begin(), data.end()), mode});
    return true;
}

void ScriptedMatch::connectPlayer(const std::string& playerID) {
    if (std::find(players_.begin(), players_.end(), playerID) == players_.end()) players_.push_back(playerID);
    expected_ = std::max(0, expected_ - 1);
    if (listener_) listener_->matchPlayerDidChangeState(*this, playerID, GameCenterPlayerState::Connected);
}

void ScriptedMatch::disconnectPlayer(const std::string& playerID) {
    std::erase(players_, playerID);
    if (listener_) listener_->matchPlayerDidChangeState(*this, playerID, GameCenterPlayerState::Disconnected);
}

void ScriptedMatch::receive(const std::vector<uint8_t>& data, const std::string& fromPlayer) {
    if (listener_) listener_->matchDidReceiveData(*this, data, fromPlayer);
}

void ScriptedMatch::failConnectionWithPlayer(const std::string& playerID, const GameCenterError& error) {
    if (listener_) listener_->matchConnectionWithPlayerDidFail(*this, playerID, error);
}

void ScriptedMatch::fail(const GameCenterError& error) {
    if (listener_) listener_->matchDidFail(*this, error);
}

ScriptedGameCenter::ScriptedGameCenter() = default;

void ScriptedGameCenter::authenticateLocalPlayer(AuthenticationHandler handler) {
    ++authenticationCalls_;
    std::optional<GameCenterError> error = authenticationError_;
    RunLoop::main().post([this, handler = std::move(handler), error] {
        bool changed = !error && !authenticated_;
        if (!error) authenticated_ = true;
        if (handler) handler(error);
        if (changed) notifyAuthenticationChanged();
    });
}

void ScriptedGameCenter::signOut() {
    authenticated_ = false;
    notifyAuthenticationChanged();
}

void ScriptedGameCenter::setLocalPlayer(std::string playerID, std::string alias) {
    playerID_ = std::move(playerID);
    alias_ = std::move(alias);
}

void ScriptedGameCenter::setPlayer(GameCenterPlayer player, std::optional<Image> photo) {
    if (photo) photos_[player.playerID] = std::move(*photo);
    players_[player.playerID] = std::move(player);
}

void ScriptedGameCenter::loadPhoto(const std::string& playerID, PhotoHandler handler) {
    std::optional<Image> photo;
    if (auto it = photos_.find(playerID); it != photos_.end()) photo = it->second;
    RunLoop::main().post([handler = std::move(handler), photo = std::move(photo)]() mutable {
        if (handler) handler(std::move(photo));
    });
}

void ScriptedGameCenter::findMatch(const GameCenterMatchRequest& request, MatchHandler handler) {
    requests_.push_back(request);
    pendingSearch_ = std::move(handler);
}

void ScriptedGameCenter::cancelMatchmaking() {
    ++cancelCalls_;
    if (cancelAnswers_ && pendingSearch_)
        answerSearch(nullptr, makeGameCenterError(GameCenterErrorCode::Cancelled, "The search was cancelled"));
}

bool ScriptedGameCenter::answerSearch(std::shared_ptr<GameCenterMatch> match, std::optional<GameCenterError> error) {
    if (!pendingSearch_) return false;
    MatchHandler handler = std::move(pendingSearch_);
    pendingSearch_ = nullptr;
    RunLoop::main().post([handler = std::move(handler), match = std::move(match), error = std::move(error)] {
        handler(match, error);
    });
    return true;
}

void ScriptedGameCenter::loadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler handler) {
    ++lookupCalls_;
    std::vector<GameCenterPlayer> found;
    std::optional<GameCenterError> error = lookupError_;
    if (!error)
        for (const auto& id : playerIDs)
            found.push_back(players_.count(id) ? players_.at(id) : GameCenterPlayer{id, ""});
    RunLoop::main().post([handler = std::move(handler), found = std::move(found), error] {
        if (handler) handler(found, error);
    });
}

void ScriptedGameCenter::deliverInvite(const GameCenterInvite& invite, const std::vector<std::string>& players) {
    if (inviteHandler()) inviteHandler()(invite, players);
}

}  // namespace qm
