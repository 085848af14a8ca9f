#pragma once
#include <string>

#include "platform/GameCenter.h"

namespace qm {

// The screen looking for an opponent hears the search and the sign-in through this.
class DelegateMultiplayerViewController {
public:
    virtual ~DelegateMultiplayerViewController() = default;
    // A match was found (the opponent may still be connecting).
    virtual void connectionSuccess() = 0;
    // The search, the connection or the match failed.
    virtual void connectionError(const GameCenterError& error) = 0;
    virtual void loginSuccessful() = 0;
    virtual void matchStarted() = 0;
    // Called once we know who we face: a person's alias, or the name the bot plays under.
    virtual void playerConnected(const std::string& alias) = 0;
};

}  // namespace qm
