/*
 * Puts the local store between the callers and the base session. A request notes its caller's
 * queue, adds an operation to the friends, pictures or user queue, and there reads the store and
 * sorts what it finds by age. What the store cannot settle goes to the base class, and the
 * callback writes the server's answer back to the store. The operations share the logged user's
 * id, guarded by lock_, and two atomic times that hold back friends queries. Friends requests need
 * that id, so they are refused until a current-user answer or an opened session has set it.
 */
#include "libs/social/BRMFacebookSessionWithCache.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/SharedInstance.h"
#include "core/UserDefaults.h"
#include "libs/social/BRMFacebookUtils.h"

namespace qm {
namespace {

using Caller = BRMOperationQueue::Caller;

BRMFacebookCache& store() { return BRMFacebookCache::instance(); }

double now() { return Clock::shared().now(); }

}  // namespace

BRMFacebookSessionWithCache& BRMFacebookSessionWithCache::instance() {
    return SharedInstance<BRMFacebookSessionWithCache>::get();
}

void BRMFacebookSessionWithCache::resetInstance() { SharedInstance<BRMFacebookSessionWithCache>::reset(); }

BRMFacebookSessionWithCache::BRMFacebookSessionWithCache() = default;

BRMFacebookSessionWithCache::~BRMFacebookSessionWithCache() = default;

// The queues are read one after another, so this is no single snapshot: work may reach a queue
// that was already checked.
bool BRMFacebookSessionWithCache::queuesAreIdle() const {
    return queueToSearchForFriends_.isIdle() && queueToSearchForPictures_.isIdle() && queueToSearchForUser_.isIdle();
}

// Returns a copy made under the lock, so the caller's string cannot change when another thread
// logs in or out.
std::string BRMFacebookSessionWithCache::loggedUserId() const {
    std::lock_guard guard(lock_);
    return loggedUserId_;
}

// Memory and user defaults are written under one lock, so a concurrent clear cannot leave the one
// with an id and the other without.
void BRMFacebookSessionWithCache::setLoggedUserId(const std::string& id) {
    std::lock_guard guard(lock_);
    loggedUserId_ = id;
    UserDefaults::standard().setString(kLoggedUserIdKey, id);
    UserDefaults::standard().synchronize();
}

// Takes lock_ itself, and std::mutex does not nest, so a caller must not already hold it.
void BRMFacebookSessionWithCache::clearLoggedUserCacheInformation() {
    std::lock_guard guard(lock_);
    loggedUserId_.clear();
    UserDefaults::standard().removeObjectForKey(kLoggedUserIdKey);
    UserDefaults::standard().synchronize();
}

void BRMFacebookSessionWithCache::closeSession() {
    // The id goes first, so a friends request made while the base class closes is refused with
    // kUserNotLogged.
    clearLoggedUserCacheInformation();
    BRMFacebookSession::closeSession();
}

// A closed or failed session forgets the id; one that opens without an error takes back the id
// saved by an earlier run. The base class is told last, so whatever it sets off already sees the
// new id.
void BRMFacebookSessionWithCache::sessionStateChangedStateError(int state, const Error& stateError) {
    if (state == SocialSessionClosedLoginFailed || state == SocialSessionClosed) {
        if (network()) network()->closeActiveSession(true);
        clearLoggedUserCacheInformation();
    } else if (state == SocialSessionOpen && !stateError) {
        const Value stored = UserDefaults::standard().objectForKey(kLoggedUserIdKey);
        // With no usable text in the defaults the id in memory stays as it is; the next complete
        // current-user answer sets it.
        if (stored.isString() && !stored.text().empty()) {
            std::lock_guard guard(lock_);
            loggedUserId_ = stored.text();
        }
    }
    BRMFacebookSession::sessionStateChangedStateError(state, stateError);
}

// Current user.

void BRMFacebookSessionWithCache::requestCurrentUserNameAndIdWithCompletionHandler(UserCompletion completion) {
    // Must be taken before the hop: inside the operation current() would name the search queue
    // instead of the caller's.
    const Caller caller = BRMOperationQueue::current();
    // The server is asked with the real completion in three cases: no id is known, the store has
    // no row for it, or the row has expired.
    queueToSearchForUser_.addOperation([this, caller, completion] {
        const std::string id = loggedUserId();
        if (!id.empty()) {
            if (auto user = store().getUserInDatabaseById(id)) {
                // With the default times, 259200 and 604800 seconds, a row updated 2 days ago is
                // fresh, one of 5 days stale and one of 8 days expired.
                const BRMFacebookCacheState state = user->getCacheStatedBasedOnExpireTimeAndRenewTime(expireTime_, renewTime_);
                if (state != BRMFacebookCacheStateExpired) {
                    if (completion)
                        caller.run([completion, id, name = user->name()] { completion(id, name, std::nullopt); });
                    // The caller has its answer by now, so the refresh gets no completion; passing
                    // it on would call it twice.
                    if (state == BRMFacebookCacheStateStale)
                        updateCurrentUserNameAndIdOnOperatioQueueWithCompletionHandler(caller, nullptr);
                    return;
                }
                store().deleteUserFromDatabaseById(id);
            }
        }
        updateCurrentUserNameAndIdOnOperatioQueueWithCompletionHandler(caller, completion);
    });
}

// Asks the base class and keeps the result. The store write is queued before the completion is
// sent, so a user look-up that the completion starts lines up behind the write and finds the row.
void BRMFacebookSessionWithCache::updateCurrentUserNameAndIdOnOperatioQueueWithCompletionHandler(
    const Caller& caller, UserCompletion completion) {
    BRMFacebookSession::requestCurrentUserNameAndIdWithCompletionHandler(
        [this, caller, completion](const std::optional<std::string>& id, const std::optional<std::string>& name,
                                   const Error& e) {
            // A partial or failed answer changes neither the saved id nor the store, but still
            // reaches the completion as it came.
            if (id && name && !e) {
                setLoggedUserId(*id);
                queueToSearchForUser_.addOperation([id = *id, name = *name] { store().insertUserInDatabaseByIdName(id, name); });
            }
            if (completion) caller.run([completion, id, name, e] { completion(id, name, e); });
        });
}

// Friends.

void BRMFacebookSessionWithCache::requestOrderedUserFriendsThatHaveTheAppWithCompletionHandler(
    UsersCompletion completion) {
    requestOrderedUserFriendsWithAppWithCompletionHandler(true, std::move(completion));
}

void BRMFacebookSessionWithCache::requestOrderedUserFriendsThatDontHaveTheAppWithCompletionHandler(
    UsersCompletion completion) {
    requestOrderedUserFriendsWithAppWithCompletionHandler(false, std::move(completion));
}

void BRMFacebookSessionWithCache::requestOrderedUserFriendsWithAppWithCompletionHandler(bool withApp,
                                                                                      UsersCompletion completion) {
    // Captured by value below, so the rows are filed under the user who asked even if another logs
    // in before the server answers.
    const std::string logged = loggedUserId();
    if (logged.empty()) {
        // This refusal runs directly on the calling thread before the method returns, unlike the
        // later answers, which go through Caller.
        if (completion) completion(std::nullopt, error(kUserNotLogged));
        return;
    }
    const Caller caller = BRMOperationQueue::current();
    queueToSearchForFriends_.addOperation([this, caller, completion, logged, withApp] {
        // A failed read counts as an empty list here, which leads on to the server instead of to
        // an error.
        const BRMFacebookCachedUsers stored = store().getOrderedFriendsListByUserIdWithApp(logged, withApp).value_or(
            BRMFacebookCachedUsers{});
        const double last = lastAnswerTime(withApp);
        // True while the completion must wait for the server: nothing stored and no answer yet in
        // this run. If the server answered at 1000 with no friends, a request at 1005 has last >
        // 0, so it is not owed and gets the empty list at once.
        const bool owed = !(last > 0 || !stored.empty());
        if (!owed && completion) {
            BRMFacebookUsers answer(stored.begin(), stored.end());
            caller.run([completion, answer] { completion(answer, std::nullopt); });
        }
        // What the store answers for good: the fresh ones are left out of the
        // query, the stale ones fetched again, the expired ones thrown away.
        std::vector<std::string> fresh;
        // Whether any stored friend outlives the clean-up; it decides below how a failed query is
        // timed.
        bool kept = false;
        for (const auto& user : stored) {
            switch (user->getCacheStatedBasedOnExpireTimeAndRenewTime(expireTime_, renewTime_)) {
                case BRMFacebookCacheStateExpired: store().deleteUserFromDatabaseById(user->profileId()); break;
                case BRMFacebookCacheStateFresh: fresh.push_back(user->profileId()); kept = true; break;
                default: kept = true; break;
            }
        }
        // With last at 100, a request at 110 or at exactly 115 stops here and one at 116 asks the
        // server. An owed completion always passes, since nothing else would answer it.
        if (!(now() - last > kFriendsRequestInterval) && !owed) return;
        requestUserFriendsThatHaveTheappOrAllFriendsRemovingFollowingIdsWithCompletionHandler(
            withApp, false, fresh,
            [this, caller, completion, logged, withApp, owed, kept](const std::optional<BRMFacebookUsers>& users,
                                                                     const Error& e) {
                if (e) {
                    QM_LOG_WARN("social: the friends list cannot be fetched (%s)", e->domain.c_str());
                    if (owed && completion) caller.run([completion, e] { completion(std::nullopt, e); });
                    // With friends still to show, a failure counts as an answer and starts the
                    // waiting time. With none, the time stays put and the next request may ask
                    // again straight away.
                    if (kept) lastAnswerTime(withApp) = now();
                    return;
                }
                const BRMFacebookUsers fetched = users.value_or(BRMFacebookUsers{});
                // Saved before the completion is sent, so code in it that reads the store finds
                // these friends.
                saveLocalUserFriendsIsFriendAppUser(logged, fetched, withApp);
                // If nothing is owed, the stored list was the answer and the fetched friends only
                // go to the store, for the next request.
                if (owed && completion) caller.run([completion, fetched] { completion(fetched, std::nullopt); });
                lastAnswerTime(withApp) = now();
            });
    });
}

// Writes two records per friend: the link to the logged user with its app flag, and the name.
// Nothing is removed, because fresh friends were left out of the query and their absence from
// users does not mean the friendship ended.
void BRMFacebookSessionWithCache::saveLocalUserFriendsIsFriendAppUser(const std::string& loggedUser,
                                                                      const BRMFacebookUsers& users, bool withApp) {
    for (const auto& user : users) {
        store().insertUserInDatabaseByIdFriendIdIsFriendAppUser(loggedUser, user->profileId(), withApp);
        store().insertUserInDatabaseByIdName(user->profileId(), user->name());
    }
}

void BRMFacebookSessionWithCache::requestCachedOrderedUserFriendsWithAppWithCompletionHandler(
    UsersCompletion completion) {
    requestCachedOrderedUserFriendsWithCompletionHandler(true, std::move(completion));
}

void BRMFacebookSessionWithCache::requestCachedOrderedUserFriendsWithCompletionHandler(bool withApp,
                                                                                     UsersCompletion completion) {
    const std::string logged = loggedUserId();
    if (logged.empty()) {
        if (completion) completion(std::nullopt, error(kUserNotLogged));
        return;
    }
    const Caller caller = BRMOperationQueue::current();
    queueToSearchForFriends_.addOperation([caller, completion, logged, withApp] {
        // The two outcomes stay apart here: no list at all gives kCouldNotFindAnybody, while an
        // empty list is passed on as a success.
        std::optional<BRMFacebookCachedUsers> stored = store().getOrderedFriendsListByUserIdWithApp(logged, withApp);
        if (!completion) return;
        if (!stored) {
            caller.run([completion] { completion(std::nullopt, error(kCouldNotFindAnybody)); });
            return;
        }
        BRMFacebookUsers answer(stored->begin(), stored->end());
        caller.run([completion, answer] { completion(answer, std::nullopt); });
    });
}

// User information.

void BRMFacebookSessionWithCache::requestFBUserInformationByIdWithCompletionHandler(const std::vector<std::string>& ids,
                                                                                   UsersCompletion completion) {
    // Bad ids are dropped, not fatal: "12" and "ab" leave a look-up of "12". Only when none is
    // left, or none was given, does the request fail.
    const std::vector<std::string> valid = BRMFacebookUtils::validUserIds(ids, "a user look-up");
    if (valid.empty()) {
        if (completion) completion(std::nullopt, error(kNoUsersRequested));
        return;
    }
    const Caller caller = BRMOperationQueue::current();
    queueToSearchForUser_.addOperation([this, caller, completion, valid] {
        BRMFacebookUsers found;
        // A stale user goes into both found and renew: used for this answer and fetched again for
        // later ones. An id in notFound holds the answer back until the server replies.
        std::vector<std::string> renew, notFound;
        for (const std::string& id : valid) {
            auto user = store().getUserInDatabaseById(id);
            if (!user) {
                notFound.push_back(id);
                continue;
            }
            switch (user->getCacheStatedBasedOnExpireTimeAndRenewTime(expireTime_, renewTime_)) {
                case BRMFacebookCacheStateFresh: found.push_back(user); break;
                case BRMFacebookCacheStateStale:
                    found.push_back(user);
                    renew.push_back(id);
                    break;
                // An expired row, or one with no usable state, is removed and then treated like an
                // id that was never stored.
                default:
                    store().deleteUserFromDatabaseById(id);
                    notFound.push_back(id);
                    break;
            }
        }
        if (!notFound.empty()) {
            requestFBUserInformationSavingLocallyByIdWithCompletionHandler(
                notFound, [caller, completion, found](const std::optional<BRMFacebookUsers>& users, const Error& e) {
                    // Stored users come first and fetched ones after them, so the order of ids is
                    // not kept: asking for 1 (missing) and 2 (fresh) gives 2, 1. On an error the
                    // completion gets the stored users together with the error.
                    BRMFacebookUsers answer = found;
                    if (!e && users) answer.insert(answer.end(), users->begin(), users->end());
                    if (completion) caller.run([completion, answer, e] { completion(answer, e); });
                });
        } else if (completion) {
            caller.run([completion, found] { completion(found, std::nullopt); });
        }
        // A request of its own with no completion: a failed refresh goes unreported and leaves the
        // stale rows in place.
        if (!renew.empty()) requestFBUserInformationSavingLocallyByIdWithCompletionHandler(renew, nullptr);
    });
}

void BRMFacebookSessionWithCache::requestFBUserInformationSavingLocallyByIdWithCompletionHandler(
    const std::vector<std::string>& ids, UsersCompletion completion) {
    // The class name is needed: unqualified, the call would reach the cached look-up above, which
    // calls back into this method for missing ids.
    BRMFacebookSession::requestFBUserInformationByIdWithCompletionHandler(
        ids, [completion](const std::optional<BRMFacebookUsers>& users, const Error& e) {
            if (users)
                for (const auto& user : *users) store().insertUserInDatabaseByIdName(user->profileId(), user->name());
            if (completion) completion(users, e);
        });
}

// Reads on the calling thread, past queueToSearchForUser_, so a write still waiting there is not
// seen yet. The result is null when there is no row.
std::shared_ptr<const BRMFacebookUserCached> BRMFacebookSessionWithCache::getCachedUserInformationForUserId(
    const std::string& userId) {
    return store().getUserInDatabaseById(userId);
}

// Pictures.

void BRMFacebookSessionWithCache::requestUserSquarePictureByFBIdWithCompletionHandler(const std::string& userId,
                                                                                    PictureCompletion completion) {
    const Caller caller = BRMOperationQueue::current();
    queueToSearchForPictures_.addOperation([this, caller, completion, userId] {
        auto stored = store().getUserImageInDatabaseById(userId);
        // No row gives the None state, so a missing picture takes the same way as an expired one.
        const BRMFacebookCacheState state = stored ? stored->getCacheStatedBasedOnExpireTimeAndRenewTime(expireTime_, renewTime_)
                                                   : BRMFacebookCacheStateNone;
        if (state == BRMFacebookCacheStateFresh || state == BRMFacebookCacheStateStale) {
            Picture picture = stored;
            if (completion) caller.run([completion, picture, userId] { completion(picture, userId, std::nullopt); });
            if (state == BRMFacebookCacheStateStale)
                requestUserSquarePictureByFBIdRenewingOnlyOnOperationQueueWithCompletionHandler(userId, true, caller, nullptr);
            return;
        }
        // An expired picture is not deleted beforehand: a successful fetch writes the new one
        // under the id, and a failed one removes the row.
        requestUserSquarePictureByFBIdRenewingOnlyOnOperationQueueWithCompletionHandler(userId, false, caller, completion);
    });
}

void BRMFacebookSessionWithCache::requestUserSquarePictureByFBIdRenewingOnlyOnOperationQueueWithCompletionHandler(
    const std::string& userId, bool renewingOnly, const Caller& caller, PictureCompletion completion) {
    BRMFacebookSession::requestUserSquarePictureByFBIdWithCompletionHandler(
        userId, [renewingOnly, caller, completion](const Picture& picture, const std::string& id, const Error& e) {
            if (e) {
                // The stale picture was already handed out and stays usable, so a failed refresh
                // leaves it and tells nobody.
                if (renewingOnly) return;
                store().deleteUserImageFromDatabaseById(id);
                if (completion) caller.run([completion, id, e] { completion(nullptr, id, e); });
                return;
            }
            // An answer may carry neither error nor picture. Nothing is stored then, and a waiting
            // completion gets a null picture without an error.
            if (picture) store().insertUserImageInDatabaseByIdImage(id, *picture);
            if (!renewingOnly && completion)
                caller.run([completion, picture, id] { completion(picture, id, std::nullopt); });
        });
}

// Like the user read above, this skips the queue and does not look at the picture's age.
std::shared_ptr<const BRMFacebookImageCached> BRMFacebookSessionWithCache::getCachedUserPictureForUserId(
    const std::string& userId) {
    return store().getUserImageInDatabaseById(userId);
}

}  // namespace qm
