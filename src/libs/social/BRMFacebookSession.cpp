/*
 * Logs a player in and out of the platform's social network and turns questions about the user,
 * friends, app requests and pictures into graph or HTTP requests. Opening ends in openWithNetwork,
 * whose handler passes state changes to sessionStateChangedStateError before the opener's
 * completion. The graph queries go through startGraphRequest, which hops to the main run loop and
 * brings the answer back to the asking queue. Refusals such as a closed session or a bad id skip
 * that path and are answered before the method returns. The network pointer is fixed at
 * construction; null means logged out for good.
 */
#include "libs/social/BRMFacebookSession.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NotificationCenter.h"
#include "core/RunLoop.h"
#include "core/Settings.h"
#include "core/SharedInstance.h"
#include "core/UserDefaults.h"
#include "libs/http/HTTPRequest.h"
#include "libs/social/BRMFacebookUtils.h"
#include "libs/social/BRMOperationQueue.h"
#include "platform/ImageCodec.h"
#include "platform/Platform.h"

namespace qm {
namespace {

constexpr const char* kOldTokenKey = "FBAccessTokenKey";
constexpr const char* kOldExpirationKey = "FBExpirationDateKey";
// Seconds from 1970 to the reference date that user-defaults dates count from.
constexpr double kReferenceDateSince1970 = 978307200;

using Caller = BRMOperationQueue::Caller;

}  // namespace

BRMFacebookSession& BRMFacebookSession::instance() { return SharedInstance<BRMFacebookSession>::get(); }

void BRMFacebookSession::resetInstance() { SharedInstance<BRMFacebookSession>::reset(); }

// Migration and reopening are posted, not run here, because a state change calls a virtual method
// and posts this object to observers; both need a fully constructed session.
BRMFacebookSession::BRMFacebookSession() : network_(Platform::shared().socialNetwork) {
    if (!network_) {
        Log::once("social.noNetwork", LogLevel::Warning, "social: no social network on this platform; logged out");
        return;
    }
    onMain([this] {
        // Migration goes first so that a login it moves is already stored when the state is read
        // below. If migration has opened the session by then, openWithNetwork finds it open and
        // does nothing more.
        migrateToSDK3_1();
        // A login kept from an earlier run is taken up again without asking.
        if (network_->state() == SocialSessionCreatedTokenLoaded)
            openWithNetwork(false, {}, network_->applicationId(), "", false, nullptr);
    });
}

BRMFacebookSession::~BRMFacebookSession() { *alive_ = false; }

// The weak pointer is the guard: alive_ is owned by the session alone, so lock() comes back empty
// once the session's members are destroyed, and the task, which may hold a raw this, is dropped
// unrun.
void BRMFacebookSession::onMain(std::function<void()> task) {
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().post([alive, task = std::move(task)] {
        if (alive.lock()) task();
    });
}

bool BRMFacebookSession::isSessionOpen() const { return network_ && network_->isOpen(); }

void BRMFacebookSession::openSessionWithAllowLoginUIWithReadPermissionsCompletionHandler(
    bool allowLoginUI, const std::vector<std::string>& readPermissions, OpenCompletion completion) {
    openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(allowLoginUI, readPermissions, "",
                                                                                      "", std::move(completion));
}

void BRMFacebookSession::openSessionWithAllowLoginUIWithReadPermissionsFacebookAppIdSuffixCompletionHandler(
    bool allowLoginUI, const std::vector<std::string>& readPermissions, const std::string& appId,
    const std::string& urlSchemeSuffix, OpenCompletion completion) {
    // An empty application id means the network's current active session is opened as it stands.
    // The URL-scheme suffix is then ignored, since it is used only when a new session is created.
    const bool withAppId = !appId.empty();
    // On the main thread the opening runs inside this call, so the completion can fire before it
    // returns. From another thread it is posted with copies of the arguments, because the caller's
    // references may be gone by the time the task runs.
    if (RunLoop::main().isMainThread()) {
        openWithNetwork(allowLoginUI, readPermissions, appId, urlSchemeSuffix, withAppId, std::move(completion));
        return;
    }
    onMain([=, this] { openWithNetwork(allowLoginUI, readPermissions, appId, urlSchemeSuffix, withAppId, completion); });
}

void BRMFacebookSession::openWithNetwork(bool allowLoginUI, const std::vector<std::string>& readPermissions,
                                         const std::string& appId, const std::string& urlSchemeSuffix, bool withAppId,
                                         OpenCompletion completion) {
    // An open session answers with success whatever permissions are asked for; readPermissions is
    // not compared with what was granted. The test also covers a missing network, which counts as
    // not open and falls through to the error below.
    if (isSessionOpen()) {
        if (completion) completion(true, std::nullopt);
        return;
    }
    if (!network_) {
        if (completion) completion(false, error(kSessionNotOpened));
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The network may hold this handler longer than the session lives, so it checks alive before
    // touching this. The state is processed first: when the completion runs, the frictionless
    // cache is up to date and the notification has been posted. The completion gets
    // isSessionOpen() as read at that moment, not a value worked out from the state number.
    auto handler = [this, alive, completion](int state, const std::optional<SocialError>& stateError) {
        if (!alive.lock()) return;
        sessionStateChangedStateError(state, stateError);
        if (completion) completion(isSessionOpen(), stateError);
    };
    if (withAppId) {
        network_->createActiveSession(appId, readPermissions, urlSchemeSuffix);
        if (network_->state() != SocialSessionCreatedTokenLoaded && !allowLoginUI) return;  // never answers
    }
    network_->openActiveSession(readPermissions, allowLoginUI, handler);
}

// Keeps the frictionless cache in step with the login: dropped on a close or a failed login, made
// anew and prefetched on a clean open, so one login's recipients are not carried into the next.
// Other states, and an open that comes with an error, leave the cache as it was.
void BRMFacebookSession::sessionStateChangedStateError(int state, const Error& stateError) {
    if (state == SocialSessionClosedLoginFailed || state == SocialSessionClosed) {
        if (network_) network_->closeActiveSession(true);
        fbFrictionlessCache_.reset();
        if (stateError) QM_LOG_INFO("social: the session closed (%s)", stateError->domain.c_str());
        else QM_LOG_INFO("social: the session closed");
    } else if (state == SocialSessionOpen && !stateError) {
        fbFrictionlessCache_ = std::make_shared<SocialFrictionlessCache>();
        network_->prefetchFrictionlessRecipients(fbFrictionlessCache_);
        QM_LOG_INFO("social: the session is open");
    }
    // Posted for each state passed in, including those neither branch handles, and after the cache
    // has changed, so an observer that reads fbFrictionlessCache() sees the new one.
    NotificationCenter::defaultCenter().post(kSessionStateChangedNotification, this);
}

// Only tells the network; the frictionless cache is dropped when the closed state arrives through
// sessionStateChangedStateError.
void BRMFacebookSession::closeSession() {
    if (network_) network_->closeActiveSession(true);
}

void BRMFacebookSession::handleDidBecomeActive() {
    if (network_) network_->handleDidBecomeActive();
}

bool BRMFacebookSession::handleOpenURL(const std::string& url) { return network_ && network_->handleOpenURL(url); }

// The false keeps the stored login, which lets the constructor of the next run take it up again;
// closeSession passes true and gives that up.
void BRMFacebookSession::handleWillTerminate() {
    if (network_) network_->closeActiveSession(false);
}

// Works once: the old keys are removed at the end, so a later call returns at the first test. It
// needs both keys, since a token without its expiration cannot be judged.
void BRMFacebookSession::migrateToSDK3_1() {
    UserDefaults& defaults = UserDefaults::standard();
    if (!defaults.hasKey(kOldTokenKey) || !defaults.hasKey(kOldExpirationKey)) return;
    const Value token = defaults.objectForKey(kOldTokenKey);
    const Value expiration = defaults.objectForKey(kOldExpirationKey);
    double expires = 0;
    // Dates in user defaults count from the reference date while the clock and SocialToken count
    // from 1970, so a stored date of 400000000 becomes 1378307200. A plain number is taken as
    // seconds since 1970 already. Any other type leaves 0, which reads as long expired.
    if (expiration.isDate()) expires = expiration.asDate().sinceReferenceDate + kReferenceDateSince1970;
    else if (expiration.isNumber()) expires = expiration.asDouble();
    const double now = Clock::shared().now();
    if (network_ && token.isString() && !token.text().empty() && expires > now) {
        SocialToken moved;
        moved.token = token.text();
        moved.expirationDate = expires;
        moved.refreshDate = now;
        // The token must be in the storage before a session is created and opened for it. When the
        // save fails nothing is opened, and the old keys still go below.
        if (network_->tokenStorage().save(network_->applicationId(), moved)) {
            QM_LOG_INFO("social: the login kept by an older version moved to the secure store");
            network_->createActiveSession(network_->applicationId(), {}, "");
            openWithNetwork(false, {}, network_->applicationId(), "", false, nullptr);
        }
    }
    // Never left in the clear, whether it was still good or not.
    defaults.removeObjectForKey(kOldTokenKey);
    defaults.removeObjectForKey(kOldExpirationKey);
    defaults.synchronize();
}

void BRMFacebookSession::startGraphRequest(const std::string& method, const std::string& path,
                                           SocialNetwork::GraphParameters parameters, AnswerCompletion completion) {
    // The asking queue has to be noted here; inside the posted task the current queue would be the
    // main run loop, and the answer would land there.
    const Caller caller = BRMOperationQueue::current();
    // The task holds the network itself and not the session. Unlike work sent through onMain, a
    // request already posted still runs and answers after the session has gone.
    std::shared_ptr<SocialNetwork> network = network_;
    RunLoop::main().post([=] {
        auto answer = [caller, completion](const std::optional<Value>& result, const std::optional<SocialError>& e) {
            caller.run([completion, result, e] {
                if (completion) completion(result, e);
            });
        };
        if (!network) answer(std::nullopt, error(kSessionNotOpened));
        else network->startGraphRequest(method, path, parameters, answer);
    });
}

void BRMFacebookSession::requestCurrentUserNameAndIdWithCompletionHandler(UserCompletion completion) {
    if (!isSessionOpen()) {
        if (completion) completion(std::nullopt, std::nullopt, error(kSessionNotOpened));
        return;
    }
    // The lambda captures the completion alone, as do the other graph answers here, so it stays
    // valid without the session.
    startGraphRequest("GET", "me", {}, [completion](const std::optional<Value>& answer, const Error& e) {
        if (!completion) return;
        if (e) {
            completion(std::nullopt, std::nullopt, e);
            return;
        }
        const Value& id = answer ? (*answer)["id"] : Value::null();
        const Value& name = answer ? (*answer)["name"] : Value::null();
        std::string idText = BRMFacebookUtils::convertToString(id);
        // An answer without error can still lack the user. The id must give non-empty text,
        // because callers use it as a key to the user; the name must be present but may be empty.
        if (id.isNull() || name.isNull() || idText.empty()) {
            completion(std::nullopt, std::nullopt, error(kCouldNotRetrieveUser));
            return;
        }
        completion(idText, BRMFacebookUtils::convertToString(name), std::nullopt);
    });
}

void BRMFacebookSession::requestOrderedUserFriendsWithCompletionHandler(UsersCompletion completion) {
    // The two flags choose the list: (false, true) is all friends, (true, false) those with the
    // game, (false, false) those without it. friendsQuery tests allFriends first, so haveTheApp
    // has no effect when it is set.
    requestUserFriendsThatHaveTheappOrAllFriendsRemovingFollowingIdsWithCompletionHandler(false, true, {},
                                                                                          std::move(completion));
}

void BRMFacebookSession::requestOrderedUserFriendsThatHaveTheAppWithCompletionHandler(UsersCompletion completion) {
    requestUserFriendsThatHaveTheappOrAllFriendsRemovingFollowingIdsWithCompletionHandler(true, false, {},
                                                                                          std::move(completion));
}

void BRMFacebookSession::requestOrderedUserFriendsThatDontHaveTheAppWithCompletionHandler(UsersCompletion completion) {
    requestUserFriendsThatHaveTheappOrAllFriendsRemovingFollowingIdsWithCompletionHandler(false, false, {},
                                                                                          std::move(completion));
}

void BRMFacebookSession::requestOrderedUserFriendsExcludingIdsThatHaveTheAppWithCompletionHandler(
    const std::vector<std::string>& ids, UsersCompletion completion) {
    requestUserFriendsThatHaveTheappOrAllFriendsRemovingFollowingIdsWithCompletionHandler(true, false, ids,
                                                                                          std::move(completion));
}

std::string BRMFacebookSession::friendsQuery(bool haveTheApp, bool allFriends,
                                             const std::vector<std::string>& idsToLeaveOut) {
    std::string text;
    if (allFriends)
        text = "SELECT uid, name FROM user WHERE uid in(SELECT uid2 FROM friend WHERE uid1 = me()) %@ ORDER BY name";
    else if (haveTheApp)
        text = "SELECT uid, name FROM user WHERE uid in(SELECT uid2 FROM friend WHERE uid1 = me()) AND is_app_user = 1 "
               "%@ ORDER BY name";
    else
        text = "SELECT uid, name FROM user WHERE uid in(SELECT uid2 FROM friend WHERE uid1 = me()) AND is_app_user = 0 "
               "%@ ORDER BY name";
    // The ids are pasted into the query unquoted, so they are filtered before they are joined. If
    // none is left the clause is dropped entirely, as an empty "in ()" would not be a usable
    // condition.
    const std::vector<std::string> ids = BRMFacebookUtils::validUserIds(idsToLeaveOut, "a friends query");
    const std::string exclusion = ids.empty() ? "" : "AND NOT (uid in (" + BRMFacebookUtils::joined(ids) + "))";
    // With the single id 12 left out, the marker becomes "AND NOT (uid in (12))" and extends the
    // WHERE clause ahead of ORDER BY. Each text above must contain the marker: without it find()
    // returns npos and replace() throws std::out_of_range.
    text.replace(text.find("%@"), 2, exclusion);
    return text;
}

// Neither filters the ids nor handles an empty list; the caller must pass at least one valid id,
// as requestFBUserInformationByIdWithCompletionHandler does.
std::string BRMFacebookSession::userInformationQuery(const std::vector<std::string>& ids) {
    return "SELECT uid, name FROM user WHERE uid in (" + BRMFacebookUtils::joined(ids) + ")";
}

void BRMFacebookSession::requestUserFriendsThatHaveTheappOrAllFriendsRemovingFollowingIdsWithCompletionHandler(
    bool haveTheApp, bool allFriends, const std::vector<std::string>& idsToLeaveOut, UsersCompletion completion) {
    if (!isSessionOpen()) {
        if (completion) completion(std::nullopt, error(kSessionNotOpened));
        return;
    }
    // The sorting is left to the server through ORDER BY. An answer that is absent without an
    // error reaches the deserializer as a default Value.
    startGraphRequest("GET", "/fql", {{"q", friendsQuery(haveTheApp, allFriends, idsToLeaveOut)}},
                      [completion](const std::optional<Value>& answer, const Error& e) {
                          if (!completion) return;
                          if (e) completion(std::nullopt, e);
                          else completion(BRMFacebookUtils::deserializeFacebookFriendsData(answer.value_or(Value())),
                                          std::nullopt);
                      });
}

void BRMFacebookSession::requestAppRequestToCurrentUserWithCompletionHandler(AnswerCompletion completion) {
    if (!isSessionOpen()) {
        if (completion) completion(std::nullopt, error(kSessionNotOpened));
        return;
    }
    // The completion is handed on as it is, so the caller gets the network's answer undigested.
    // The explicit limit asks for up to 100000 requests in one answer.
    startGraphRequest("GET", "me/apprequests", {{"limit", "100000"}}, std::move(completion));
}

void BRMFacebookSession::deleteAppRequestWithIdWithCompletionBlock(const std::string& requestId,
                                                                  ErrorCompletion completion) {
    if (!isSessionOpen()) {
        if (completion) completion(error(kSessionNotOpened));
        return;
    }
    // The id becomes the whole path of a DELETE, so other text could address a different graph
    // object; it is refused before anything is sent.
    if (!BRMFacebookUtils::isValidRequestId(requestId)) {
        QM_LOG_WARN("social: \"%s\" is no request id; nothing is deleted", excerpt(requestId).c_str());
        if (completion) completion(error(kUnexpectedError));
        return;
    }
    // The answer's content is dropped: no error is the only sign of success the completion gets.
    startGraphRequest("DELETE", requestId, {}, [completion](const std::optional<Value>&, const Error& e) {
        if (completion) completion(e);
    });
}

void BRMFacebookSession::requestFBUserInformationByIdWithCompletionHandler(const std::vector<std::string>& ids,
                                                                           UsersCompletion completion) {
    // Filtering comes before the query is built because userInformationQuery trusts its input. No
    // open session is demanded here, unlike in the friend queries; a login problem shows up as the
    // network's own error.
    const std::vector<std::string> valid = BRMFacebookUtils::validUserIds(ids, "a user look-up");
    if (valid.empty()) {
        if (completion) completion(std::nullopt, error(kNoUsersRequested));
        return;
    }
    startGraphRequest("GET", "/fql", {{"q", userInformationQuery(valid)}},
                      [completion](const std::optional<Value>& answer, const Error& e) {
                          if (!completion) return;
                          if (e) completion(std::nullopt, e);
                          else completion(BRMFacebookUtils::deserializeFacebookFriendsData(answer.value_or(Value())),
                                          std::nullopt);
                      });
}

// An error is reported only for a bad user id. A missing host, a failed download and undecodable
// data all give a null picture with no error, so the caller must test the picture itself. The
// session is not captured, so a fetch under way does not depend on it.
void BRMFacebookSession::requestUserSquarePictureByFBIdWithCompletionHandler(const std::string& userId,
                                                                             PictureCompletion completion) {
    const Caller caller = BRMOperationQueue::current();
    if (!BRMFacebookUtils::isValidUserId(userId)) {
        QM_LOG_WARN("social: \"%s\" is no user id; no picture is fetched", excerpt(userId).c_str());
        if (completion) completion(nullptr, userId, error(kNoUsersRequested));
        return;
    }
    RunLoop::main().post([caller, userId, completion] {
        // Brings each outcome of the fetch back to the queue noted at the top, whichever thread
        // the HTTP completion runs on.
        auto answer = [caller, userId, completion](Picture picture) {
            caller.run([completion, picture, userId] {
                if (completion) completion(picture, userId, std::nullopt);
            });
        };
        const std::string host = Settings::shared().getString("social.graphHost");
        if (host.empty()) {
            Log::once("social.noGraphHost", LogLevel::Info, "social: no graph host is set (social.graphHost); no pictures");
            answer(nullptr);
            return;
        }
        HTTPRequest::init()->httpRequestWithCompletionHandler(
            host + "/" + userId + "/picture?type=square",
            [answer, userId](std::optional<std::vector<uint8_t>> data, std::optional<HTTPError> httpError) {
                if (httpError || !data) {
                    answer(nullptr);
                    return;
                }
                ImageCodec::Result decoded = ImageCodec::decodeMemory(*data);
                if (!decoded.image) {
                    QM_LOG_WARN("social: the picture of %s cannot be decoded (%s)", userId.c_str(), decoded.error.c_str());
                    answer(nullptr);
                    return;
                }
                // Moved to avoid copying the pixels, and shared as const so that several holders
                // can keep the same picture without changing it for each other.
                answer(std::make_shared<const Image>(std::move(*decoded.image)));
            });
    });
}

}  // namespace qm
