#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "libs/social/BRMFacebookUser.h"
#include "platform/Graphics.h"
#include "platform/SocialNetwork.h"

namespace qm {

// The game's access to the social network: login and logout, the current user,
// the friends lists (all, with the game, without it), app requests, user look-ups
// and square pictures. It talks to the platform's social network on the main
// thread and answers every request on the queue it was made from (the main run
// loop or one of the module's operation queues), in a later turn. Only decimal
// ids ever reach a query text or a graph path. The game uses it through the
// cache-first BRMFacebookSessionWithCache.
class BRMFacebookSession {
public:
    using Error = std::optional<SocialError>;
    using OpenCompletion = std::function<void(bool isOpen, const Error& error)>;
    using UserCompletion =
        std::function<void(const std::optional<std::string>& id, const std::optional<std::string>& name, const Error& error)>;
    using UsersCompletion = std::function<void(const std::optional<BRMFacebookUsers>& users, const Error& error)>;
    using AnswerCompletion = std::function<void(const std::optional<Value>& answer, const Error& error)>;
    using ErrorCompletion = std::function<void(const Error& error)>;
    using Picture = std::shared_ptr<const Image>;
    using PictureCompletion = std::function<void(const Picture& picture, const std::string& userId, const Error& error)>;

    static constexpr const char* kSessionNotOpened = "Session is not opened.";
    static constexpr const char* kCouldNotRetrieveUser = "Could not retrieve user information";
    static constexpr const char* kNoUsersRequested = "No users requested";
    static constexpr const char* kUnexpectedError = "Unexpected error happened";
    // Posted with the session after every change of the login state.
    static constexpr const char* kSessionStateChangedNotification = "BRMFacebookSessionStateChanged";

    static BRMFacebookSession& instance();
    static void resetInstance();  // tests
    static SocialError error(const std::string& text) { return SocialError{text, 1}; }

    // Takes the platform's social network; a stored login is taken up again.
    BRMFacebookSession();
    virtual ~BRMFacebookSession();
    BRMFacebookSession(const BRMFacebookSession&) = delete;
    BRMFacebookSession& operator=(const BRMFacebookSession&) = delete;

    bool isSessionOpen() const;
    // Opens the session unless it is open ((true, none) at once then). The
    // completion hears every state change (is open, error) until the session closes.
    void openSessionWithAllowLoginUIWithReadPermissionsCompletionHandler(bool allowLoginUI,
                                                                         const std::vector<std::string>& readPermissions,
                                                                         OpenCompletion completion);
    // The same for the application id and URL-scheme suffix. Without login UI and
    // without a stored login nothing opens, and the completion is never called.
    void openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
        bool allowLoginUI, const std::vector<std::string>& readPermissions, const std::string& appId,
        const std::string& urlSchemeSuffix, OpenCompletion completion);
    virtual void sessionStateChangedStateError(int state, const Error& error);
    // Logs out: the stored login goes too.
    virtual void closeSession();
    void handleDidBecomeActive();
    bool handleOpenURL(const std::string& url);
    // Closes the session and keeps the stored login.
    void handleWillTerminate();
    // Moves a login kept in the clear by older versions into the network's token storage.
    void migrateToSDK3_1();

    void requestCurrentUserNameAndIdWithCompletionHandler(UserCompletion completion);
    void requestOrderedUserFriendsWithCompletionHandler(UsersCompletion completion);
    void requestOrderedUserFriendsThatHaveTheAppWithCompletionHandler(UsersCompletion completion);
    void requestOrderedUserFriendsThatDontHaveTheAppWithCompletionHandler(UsersCompletion completion);
    void requestOrderedUserFriendsExcludingIdsThatHaveTheAppWithCompletionHandler(const std::vector<std::string>& ids,
                                                                                 UsersCompletion completion);
    // The friend query behind the four above; ids that are not user ids are left out.
    void requestUserFriendsThatHaveTheappOrAllFriendsRemovingFollowingIdsWithCompletionHandler(
        bool haveTheApp, bool allFriends, const std::vector<std::string>& idsToLeaveOut, UsersCompletion completion);
    void requestAppRequestToCurrentUserWithCompletionHandler(AnswerCompletion completion);
    void deleteAppRequestWithIdWithCompletionBlock(const std::string& requestId, ErrorCompletion completion);
    // Ids that are not user ids are left out; none left: "No users requested" at once.
    void requestFBUserInformationByIdWithCompletionHandler(const std::vector<std::string>& ids,
                                                          UsersCompletion completion);
    // The square picture from the graph host ("social.graphHost"): (picture or none, id, none).
    void requestUserSquarePictureByFBIdWithCompletionHandler(const std::string& userId, PictureCompletion completion);

    std::shared_ptr<SocialFrictionlessCache> fbFrictionlessCache() const { return fbFrictionlessCache_; }

    // The query texts of the friend query, as the server gets them.
    static std::string friendsQuery(bool haveTheApp, bool allFriends, const std::vector<std::string>& idsToLeaveOut);
    static std::string userInformationQuery(const std::vector<std::string>& ids);

    // The platform's network this session talks to (null when there is none).
    const std::shared_ptr<SocialNetwork>& network() const { return network_; }

protected:
    // Runs the graph request on the main run loop and answers on the caller's queue.
    void startGraphRequest(const std::string& method, const std::string& path, SocialNetwork::GraphParameters parameters,
                           AnswerCompletion completion);
    // Main thread only.
    void openWithNetwork(bool allowLoginUI, const std::vector<std::string>& readPermissions, const std::string& appId,
                         const std::string& urlSchemeSuffix, bool withAppId, OpenCompletion completion);
    // Tasks for the main run loop that no longer run once the session has gone.
    void onMain(std::function<void()> task);

private:
    std::shared_ptr<SocialNetwork> network_;
    std::shared_ptr<SocialFrictionlessCache> fbFrictionlessCache_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qm
