#pragma once
#include <string>

namespace qm {

class SecureStore;

// Who the local player is to the matchmaking service: a random decimal id and a
// password, drawn at the first sign-in and kept in the secure store; and the name
// shown to opponents (setting "player.alias", by default the login name).
struct LocalPlayerIdentity {
    static constexpr const char* kService = "gamecenter";

    std::string digits;    // the id without its "G:"
    std::string password;  // the lobby account's

    std::string playerID() const { return "G:" + digits; }

    // The stored identity, or a new one (stored) when there is none or it is damaged.
    static LocalPlayerIdentity loadOrCreate(SecureStore* store);
    static std::string alias();
};

}  // namespace qm
