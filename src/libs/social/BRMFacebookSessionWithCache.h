#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libs/social/BRMFacebookCache.h"
#include "libs/social/BRMFacebookSession.h"
#include "libs/social/BRMOperationQueue.h"

namespace qm {

// The session the game talks to: the current user, the friends lists, user
// look-ups and pictures come from the local store first and the server is asked
// only for what the store cannot answer. Entries younger than renewTime are used
// as they are, older ones up to expireTime are used and refreshed behind the
// answer, and older still are thrown away and fetched again. Friends lists reach
// the server at most once per kind every 15 seconds. Lookups run on three serial
// queues; every completion comes back on the caller's queue. The logged-in
// user's id is kept in the user defaults ("FBUserLoggedId") between runs; the
// store keeps its rows when the player logs out.
class BRMFacebookSessionWithCache : public BRMFacebookSession {
public:
    static constexpr const char* kLoggedUserIdKey = "FBUserLoggedId";
    static constexpr const char* kUserNotLogged = "User not logged";
    static constexpr const char* kCouldNotFindAnybody = "Could not find anybody";
    static constexpr const char* kErrorHappened = "Error happened";
    static constexpr double kFriendsRequestInterval = 15;

    static BRMFacebookSessionWithCache& instance();
    static void resetInstance();  // tests

    BRMFacebookSessionWithCache();
    ~BRMFacebookSessionWithCache() override;

    // (id, name, error), from the store when the logged user is known there.
    void requestCurrentUserNameAndIdWithCompletionHandler(UserCompletion completion);
    void requestOrderedUserFriendsThatHaveTheAppWithCompletionHandler(UsersCompletion completion);
    void requestOrderedUserFriendsThatDontHaveTheAppWithCompletionHandler(UsersCompletion completion);
    void requestOrderedUserFriendsWithAppWithCompletionHandler(bool withApp, UsersCompletion completion);
    // The stored friends only, whatever their age.
    void requestCachedOrderedUserFriendsWithAppWithCompletionHandler(UsersCompletion completion);
    void requestCachedOrderedUserFriendsWithCompletionHandler(bool withApp, UsersCompletion completion);
    // Stored users first; the missing ones are fetched, the stale ones refreshed behind.
    void requestFBUserInformationByIdWithCompletionHandler(const std::vector<std::string>& ids,
                                                          UsersCompletion completion);
    // The server's look-up, every user it returns stored before the completion.
    void requestFBUserInformationSavingLocallyByIdWithCompletionHandler(const std::vector<std::string>& ids,
                                                                        UsersCompletion completion);
    void requestUserSquarePictureByFBIdWithCompletionHandler(const std::string& userId, PictureCompletion completion);
    void requestUserSquarePictureByFBIdRenewingOnlyOnOperationQueueWithCompletionHandler(
        const std::string& userId, bool renewingOnly, const BRMOperationQueue::Caller& queue, PictureCompletion completion);

    // What the store holds now, whatever its age (read at once).
    std::shared_ptr<const BRMFacebookImageCached> getCachedUserPictureForUserId(const std::string& userId);
    std::shared_ptr<const BRMFacebookUserCached> getCachedUserInformationForUserId(const std::string& userId);

    std::string loggedUserId() const;
    void setLoggedUserId(const std::string& id);
    void clearLoggedUserCacheInformation();

    double expireTime() const { return expireTime_; }
    void setExpireTime(double seconds) { expireTime_ = seconds; }
    double renewTime() const { return renewTime_; }
    void setRenewTime(double seconds) { renewTime_ = seconds; }
    // Seconds since 1970 of the last server answer for each kind of friends list (0: none this run).
    double timeWhenCachedLastFriendInformationWithApp() const { return timeWithApp_; }
    double timeWhenCachedLastFriendInformationWithoutApp() const { return timeWithoutApp_; }

    void closeSession() override;
    void sessionStateChangedStateError(int state, const Error& error) override;

    // Tests: true once the three queues have nothing left to run.
    bool queuesAreIdle() const;

private:
    void updateCurrentUserNameAndIdOnOperatioQueueWithCompletionHandler(const BRMOperationQueue::Caller& queue,
                                                                        UserCompletion completion);
    void saveLocalUserFriendsIsFriendAppUser(const std::string& loggedUser, const BRMFacebookUsers& users, bool withApp);
    std::atomic<double>& lastAnswerTime(bool withApp) { return withApp ? timeWithApp_ : timeWithoutApp_; }

    mutable std::mutex lock_;
    std::string loggedUserId_;
    std::atomic<double> timeWithApp_{0};
    std::atomic<double> timeWithoutApp_{0};
    std::atomic<double> expireTime_{604800};
    std::atomic<double> renewTime_{259200};
    // Last, so that they finish their work before anything else here goes.
    BRMOperationQueue queueToSearchForFriends_{"social.friends"};
    BRMOperationQueue queueToSearchForPictures_{"social.pictures"};
    BRMOperationQueue queueToSearchForUser_{"social.user"};
};

}  // namespace qm
