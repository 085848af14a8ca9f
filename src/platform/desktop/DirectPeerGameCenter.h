#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/RunLoop.h"
#include "platform/GameCenter.h"
#include "platform/desktop/LocalPlayerIdentity.h"

namespace qm {

class EnetMatch;
class SecureStore;

// The matchmaking service of `--peer HOST:PORT`: no lobby, one opponent. A search
// binds HOST:PORT when it can and waits there, else connects to it (again each
// second until the search ends); the match is found once both hellos are through.
// A peer that is in a match with someone else ends the search with a Busy error.
// The peer's id and alias are taken as its hello gives them.
class DirectPeerGameCenter : public GameCenter {
public:
    static constexpr double kRetryInterval = 1;

    DirectPeerGameCenter(std::string host, uint16_t port, std::shared_ptr<SecureStore> store);
    ~DirectPeerGameCenter() override;

    bool isLocalPlayerAuthenticated() const override { return authenticated_; }
    std::string localPlayerID() const override { return authenticated_ ? identity_.playerID() : std::string(); }
    std::string localPlayerAlias() const override { return authenticated_ ? alias_ : std::string(); }
    void authenticateLocalPlayer(AuthenticationHandler handler) override;
    void loadPhoto(const std::string& playerID, PhotoHandler handler) override;
    void findMatch(const GameCenterMatchRequest& request, MatchHandler handler) override;
    void cancelMatchmaking() override;
    void loadPlayers(const std::vector<std::string>& playerIDs, PlayersHandler handler) override;

private:
    void signIn();
    void attempt();
    void answer(std::shared_ptr<GameCenterMatch> match, std::optional<GameCenterError> error);

    std::string host_;
    uint16_t port_;
    std::shared_ptr<SecureStore> store_;
    LocalPlayerIdentity identity_;
    std::string alias_;
    bool authenticated_ = false;
    MatchHandler search_;
    std::shared_ptr<EnetMatch> pending_;
    TimerId retry_ = 0;
    std::map<std::string, std::string> aliases_;  // id -> alias, from the hellos
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
