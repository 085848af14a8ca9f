#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "libs/social/BRMFacebookDialogDelegate.h"
#include "platform/SocialNetwork.h"

namespace qm {

// Shows the social network's dialogs over the game: a post to a user's wall, an
// app request to one user or to friends the player picks, and an invitation
// suggesting the friends who do not have the game yet. The outcome comes back to
// a completion (the result link's query text when the player sent it; none when
// the dialog was closed) or, in the listener operations, to a
// BRMFacebookDialogDelegate. Main thread only; make it with std::make_shared.
class BRMFacebookDialogHelper : public SocialDialogListener,
                                public std::enable_shared_from_this<BRMFacebookDialogHelper> {
public:
    using Error = std::optional<SocialError>;
    using Completion = std::function<void(const std::optional<std::string>& result, const Error& error)>;
    using Optional = std::optional<std::string>;

    // Completion family.
    void postMessageToWallOfUserWithIdWithImageURLLinkToBeDisplayedDialogTitleDialogNameWithCompletionHandler(
        const Optional& message, const std::string& userId, const Optional& imageUrl, const Optional& link,
        const Optional& dialogTitle, const std::string& dialogName, Completion completion);
    void sendRequestWithDataToUserWithIdWithCompletionHandler(const std::string& message, const Optional& data,
                                                              const std::string& userId, Completion completion);
    void sendRequestToUserWithIdWithCompletionHandler(const std::string& message, const std::string& userId,
                                                      Completion completion);
    void sendGeneralRequestWithDataWithCompletionHandler(const std::string& message, const Optional& data,
                                                         Completion completion);
    void sendGeneralRequestWithCompletionHandler(const std::string& message, Completion completion);
    void sendInviteToUserFriendsThatDontHaveTheAppWithCompletionHandler(const std::string& message,
                                                                        Completion completion);

    // Listener family: the helper and the listener are kept until the dialog ends.
    using Listener = std::shared_ptr<BRMFacebookDialogDelegate>;
    void postMessageToWallOfUserWithIdWithImageURLLinkToBeDisplayedDialogTitleDialogNameWithEventListenerWithFacebook(
        const Optional& message, const std::string& userId, const Optional& imageUrl, const Optional& link,
        const Optional& dialogTitle, const std::string& dialogName, Listener listener, const void* facebook = nullptr);
    void sendRequestWithDataToUserWithIdWithEventListenerWithFacebook(const std::string& message, const Optional& data,
                                                                      const std::string& userId, Listener listener,
                                                                      const void* facebook = nullptr);
    void sendRequestToUserWithIdWithEventListenerWithFacebook(const std::string& message, const std::string& userId,
                                                              Listener listener, const void* facebook = nullptr);
    void sendGeneralRequestWithDataWithEventListenerWithFacebook(const std::string& message, const Optional& data,
                                                                 Listener listener, const void* facebook = nullptr);
    void sendGeneralRequestWithEventListenerWithFacebook(const std::string& message, Listener listener,
                                                         const void* facebook = nullptr);

    // The network client's listener operations.
    void dialogCompleteWithUrl(const std::string& url) override;
    void dialogDidNotCompleteWithUrl(const std::string& url) override;
    void dialogDidComplete() override;
    void dialogDidNotComplete() override;
    void dialogDidFailWithError(const SocialError& error) override;
    bool dialogShouldOpenURLInExternalBrowser(const std::string&) override { return false; }

    // How the completion family reads a dialog's end.
    static void handleResultOfDialogUrlErrorWithCompletionHandler(SocialDialogResult result, const std::string& url,
                                                                  const Error& error, const Completion& completion);
    // How the listener family reads it.
    static void handleDeprecatedResultOfDialogErrorDelegate(const Optional& result, const Error& error,
                                                            BRMFacebookDialogDelegate* listener);
    // "a=1&b=%20x" -> {a: "1", b: " x"}: keys as they stand, values decoded; none
    // when a piece has no "=".
    static std::optional<std::map<std::string, std::string>> parseURLParams(const std::string& query);
    // The query text of a link, without "?" (empty when it has none).
    static std::string queryOf(const std::string& url);

    const Listener& delegate() const { return delegate_; }
    bool didCancelDialog() const { return didCancelDialog_; }

private:
    void showRequests(const std::string& message, std::map<std::string, std::string> parameters, Completion completion);
    // Keeps the listener and the helper until the twin's completion has told the listener.
    Completion listenerCompletion(Listener listener);
    void releaseListener();

    Listener delegate_;
    bool didCancelDialog_ = false;
    std::shared_ptr<BRMFacebookDialogHelper> keptAlive_;
};

}  // namespace qm
