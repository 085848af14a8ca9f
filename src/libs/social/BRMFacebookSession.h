#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// The social network's session. Here it stands over a local profile file (the
// setting "social.profileFile", read below Application Support when relative):
// logging in reads the account from it, so the player is logged out until a
// login succeeds, and the open session is remembered between runs. A profile
// file that cannot be read leaves the player logged out with one error logged.
class BRMFacebookSession {
public:
    struct Profile {
        std::string id;
        std::string name;
        struct Friend {
            std::string id;
            std::string name;
        };
        std::vector<Friend> friends;
    };
    using OpenCompletion = std::function<void(bool success)>;

    BRMFacebookSession();
    virtual ~BRMFacebookSession() = default;

    bool isSessionOpen() const;
    // Opens the session; the login interface, when allowed, is the profile file.
    // The completion runs later on the main run loop, never inside this call.
    void openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
        bool allowLoginUI, const std::vector<std::string>& readPermissions, const std::string& appId,
        const std::string& urlSchemeSuffix, OpenCompletion completion);
    virtual void closeSession();
    // Links are the network's answers to a login in a browser; this stand-in logs in without one.
    bool handleOpenURL(const std::string& url);
    void handleDidBecomeActive() {}

    // The account of the open session (none while logged out).
    const std::optional<Profile>& profile() const { return profile_; }
    // Logins started so far (tests).
    int loginAttempts() const { return loginAttempts_; }

    // The profile file the setting names.
    static std::string profileFilePath();
    // The account a profile file holds, or why it cannot be used.
    static std::optional<Profile> readProfile(const std::string& path, std::string* error);

protected:
    std::optional<Profile> profile_;
    int loginAttempts_ = 0;
    // Pending answers hold it weakly, so none reaches a session that is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
