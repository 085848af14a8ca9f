#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Value.h"

namespace qm {

class SecureStore;

// The login session's states, numbered as the network's client numbers them.
enum SocialSessionState : int {
    SocialSessionCreated = 0,
    SocialSessionCreatedTokenLoaded = 1,  // a stored token waits to be used
    SocialSessionCreatedOpening = 2,
    SocialSessionClosedLoginFailed = 257,
    SocialSessionClosed = 258,
    SocialSessionOpen = 513,
    SocialSessionOpenTokenExtended = 514,
};

// An error as the social module reports it: the domain carries the message text.
struct SocialError {
    std::string domain;
    int code = 1;
    bool operator==(const SocialError&) const = default;
};

// A login's access token, as the token storage keeps it (times in seconds since 1970).
struct SocialToken {
    std::string token;
    double expirationDate = 0;
    double refreshDate = 0;
    std::vector<std::string> permissions;
};

// Where the network's client keeps its token between runs: the platform's secure
// store (never the user defaults), one entry per application id.
class SocialTokenStorage {
public:
    explicit SocialTokenStorage(std::shared_ptr<SecureStore> store);
    std::optional<SocialToken> load(const std::string& appId) const;  // none when absent or unreadable
    bool save(const std::string& appId, const SocialToken& token);
    void clear(const std::string& appId);
    static constexpr const char* kService = "social.token";

private:
    std::shared_ptr<SecureStore> store_;
};

// The friends to whom requests go without a confirmation dialog. Filled by the
// network for an open session; read on the main thread.
class SocialFrictionlessCache {
public:
    bool isFrictionlessRecipient(const std::string& id) const;
    // True when every id is one (an empty list is not).
    bool areFrictionlessRecipients(const std::vector<std::string>& ids) const;
    void setRecipients(std::set<std::string> ids);
    bool prefetched() const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> ids_;
    bool prefetched_ = false;
};

// One web dialog: a feed post or an app request, with the fixed keys of its kind.
struct SocialDialog {
    enum class Kind { Feed, Requests };
    Kind kind = Kind::Requests;
    std::string message;
    std::string title;
    std::map<std::string, std::string> parameters;
    std::shared_ptr<SocialFrictionlessCache> frictionlessRecipients;  // requests only; may be null
};

enum class SocialDialogResult { Completed = 0, NotCompleted = 1 };

// What the network's client tells a listener of a web dialog, in the order it
// happens: the link the dialog ended on, then whether it completed or failed.
class SocialDialogListener {
public:
    virtual ~SocialDialogListener() = default;
    virtual void dialogCompleteWithUrl(const std::string& url) = 0;
    virtual void dialogDidNotCompleteWithUrl(const std::string& url) = 0;
    virtual void dialogDidComplete() = 0;
    virtual void dialogDidNotComplete() = 0;
    virtual void dialogDidFailWithError(const SocialError& error) = 0;
    virtual bool dialogShouldOpenURLInExternalBrowser(const std::string& url) = 0;
};

// The social network's client: one active login session, graph requests and web
// dialogs. Called on the main thread; every answer comes later on the main run
// loop, never inside the call.
class SocialNetwork {
public:
    using StateHandler = std::function<void(int state, const std::optional<SocialError>& error)>;
    using GraphParameters = std::map<std::string, std::string>;
    using GraphHandler = std::function<void(const std::optional<Value>& result, const std::optional<SocialError>& error)>;
    using DialogHandler =
        std::function<void(SocialDialogResult result, const std::string& resultUrl, const std::optional<SocialError>& error)>;

    virtual ~SocialNetwork() = default;

    // A new active session for the application (empty: the configured one); its
    // state is CreatedTokenLoaded when a usable token is stored, else Created.
    virtual void createActiveSession(const std::string& appId, const std::vector<std::string>& permissions,
                                     const std::string& urlSchemeSuffix) = 0;
    virtual int state() const = 0;
    bool isOpen() const { return state() == SocialSessionOpen || state() == SocialSessionOpenTokenExtended; }
    // Opens the active session (a new one when it is closed): with a stored token at
    // once, else through the login interface when allowed, else not at all (no
    // answer). The handler hears every later state change until the session closes.
    virtual void openActiveSession(const std::vector<std::string>& permissions, bool allowLoginUI,
                                   StateHandler handler) = 0;
    // Closes the active session; the stored token goes too when asked.
    virtual void closeActiveSession(bool clearToken) = 0;
    virtual void handleDidBecomeActive() = 0;
    // Whether the link was the network's answer to a login.
    virtual bool handleOpenURL(const std::string& url) = 0;
    // The default token storage.
    virtual SocialTokenStorage& tokenStorage() = 0;
    virtual std::string applicationId() const = 0;

    // One graph request of the open session: a method, a path and parameters;
    // the answer is the decoded document or the error.
    virtual void startGraphRequest(const std::string& method, const std::string& path,
                                   const GraphParameters& parameters, GraphHandler handler) = 0;
    // Fills the cache with the friends of the open session who allowed it.
    virtual void prefetchFrictionlessRecipients(std::shared_ptr<SocialFrictionlessCache> cache) = 0;
    virtual void presentDialog(const SocialDialog& dialog, DialogHandler handler) = 0;
};

}  // namespace qm
