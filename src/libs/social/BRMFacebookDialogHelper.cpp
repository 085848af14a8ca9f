#include "libs/social/BRMFacebookDialogHelper.h"

#include "core/Log.h"
#include "libs/social/BRMFacebookSessionWithCache.h"
#include "libs/social/BRMFacebookUtils.h"

namespace qm {
namespace {

void present(const SocialDialog& dialog, const BRMFacebookDialogHelper::Completion& completion) {
    const std::shared_ptr<SocialNetwork>& network = BRMFacebookSessionWithCache::instance().network();
    if (!network) {
        BRMFacebookDialogHelper::handleResultOfDialogUrlErrorWithCompletionHandler(
            SocialDialogResult::NotCompleted, "", BRMFacebookSession::error(BRMFacebookSession::kSessionNotOpened),
            completion);
        return;
    }
    network->presentDialog(dialog, [completion](SocialDialogResult result, const std::string& url,
                                                const std::optional<SocialError>& error) {
        BRMFacebookDialogHelper::handleResultOfDialogUrlErrorWithCompletionHandler(result, url, error, completion);
    });
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes decoded to their bytes (UTF-8 text); a broken escape stays as written.
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// Completion family.

void BRMFacebookDialogHelper::
    postMessageToWallOfUserWithIdWithImageURLLinkToBeDisplayedDialogTitleDialogNameWithCompletionHandler(
        const Optional& message, const std::string& userId, const Optional& imageUrl, const Optional& link,
        const Optional& dialogTitle, const std::string& dialogName, Completion completion) {
    SocialDialog dialog;
    dialog.kind = SocialDialog::Kind::Feed;
    dialog.parameters = {{"name", dialogName}, {"to", userId}};
    if (message) dialog.parameters["description"] = *message;
    if (imageUrl) dialog.parameters["picture"] = *imageUrl;
    if (link) dialog.parameters["link"] = *link;
    if (dialogTitle) dialog.parameters["caption"] = *dialogTitle;
    present(dialog, completion);
}

void BRMFacebookDialogHelper::showRequests(const std::string& message, std::map<std::string, std::string> parameters,
                                           Completion completion) {
    SocialDialog dialog;
    dialog.kind = SocialDialog::Kind::Requests;
    dialog.message = message;
    dialog.parameters = std::move(parameters);
    dialog.frictionlessRecipients = BRMFacebookSessionWithCache::instance().fbFrictionlessCache();
    present(dialog, completion);
}

void BRMFacebookDialogHelper::sendRequestWithDataToUserWithIdWithCompletionHandler(const std::string& message,
                                                                                  const Optional& data,
                                                                                  const std::string& userId,
                                                                                  Completion completion) {
    std::map<std::string, std::string> parameters{{"to", userId}, {"message", message}};
    if (data) parameters["data"] = *data;
    showRequests(message, std::move(parameters), std::move(completion));
}

void BRMFacebookDialogHelper::sendRequestToUserWithIdWithCompletionHandler(const std::string& message,
                                                                          const std::string& userId,
                                                                          Completion completion) {
    sendRequestWithDataToUserWithIdWithCompletionHandler(message, std::nullopt, userId, std::move(completion));
}

void BRMFacebookDialogHelper::sendGeneralRequestWithDataWithCompletionHandler(const std::string& message,
                                                                             const Optional& data,
                                                                             Completion completion) {
    std::map<std::string, std::string> parameters{{"message", message}, {"filters", "all"}};
    if (data) parameters["data"] = *data;
    showRequests(message, std::move(parameters), std::move(completion));
}

void BRMFacebookDialogHelper::sendGeneralRequestWithCompletionHandler(const std::string& message,
                                                                     Completion completion) {
    sendGeneralRequestWithDataWithCompletionHandler(message, std::nullopt, std::move(completion));
}

void BRMFacebookDialogHelper::sendInviteToUserFriendsThatDontHaveTheAppWithCompletionHandler(const std::string& message,
                                                                                            Completion completion) {
    std::weak_ptr<BRMFacebookDialogHelper> weak = weak_from_this();
    BRMFacebookSessionWithCache::instance().requestOrderedUserFriendsThatDontHaveTheAppWithCompletionHandler(
        [weak, message, completion](const std::optional<BRMFacebookUsers>& users, const BRMFacebookSession::Error& e) {
            if (e) {
                if (completion) completion(std::nullopt, e);
                return;
            }
            std::vector<std::string> ids;
            for (const auto& user : users.value_or(BRMFacebookUsers{})) ids.push_back(user->profileId());
            auto self = weak.lock();
            if (!self) return;  // the screen that asked has gone
            self->showRequests(message, {{"message", message}, {"suggestions", BRMFacebookUtils::joined(ids)}},
                               completion);
        });
}

void BRMFacebookDialogHelper::handleResultOfDialogUrlErrorWithCompletionHandler(SocialDialogResult result,
                                                                                const std::string& url,
                                                                                const Error& error,
                                                                                const Completion& completion) {
    if (error) {
        QM_LOG_WARN("social: %s", error->domain.c_str());
        if (completion) completion(std::nullopt, error);
        return;
    }
    const std::string query = queryOf(url);
    if (result != SocialDialogResult::NotCompleted && !query.empty()) {
        if (completion) completion(query, std::nullopt);
        return;
    }
    if (completion) completion(std::nullopt, std::nullopt);
}

std::string BRMFacebookDialogHelper::queryOf(const std::string& url) {
    const size_t mark = url.find('?');
    if (mark == std::string::npos) return {};
    const size_t fragment = url.find('#', mark);
    return url.substr(mark + 1, fragment == std::string::npos ? std::string::npos : fragment - mark - 1);
}

std::optional<std::map<std::string, std::string>> BRMFacebookDialogHelper::parseURLParams(const std::string& query) {
    std::map<std::string, std::string> params;
    size_t start = 0;
    while (true) {
        const size_t end = query.find('&', start);
        const std::string piece = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t equals = piece.find('=');
        if (equals == std::string::npos) return std::nullopt;
        const size_t second = piece.find('=', equals + 1);
        const std::string value =
            piece.substr(equals + 1, second == std::string::npos ? std::string::npos : second - equals - 1);
        params[piece.substr(0, equals)] = percentDecoded(value);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return params;
}

// Listener family.

void BRMFacebookDialogHelper::handleDeprecatedResultOfDialogErrorDelegate(const Optional& result, const Error& error,
                                                                          BRMFacebookDialogDelegate* listener) {
    if (!listener) return;
    if (error) listener->handleDialogExhibitionFailed();
    else listener->handleDialogExhibitionFinishedWithSuccessAndCompletedAction(result.has_value());
}

BRMFacebookDialogHelper::Completion BRMFacebookDialogHelper::listenerCompletion(Listener listener) {
    delegate_ = listener;
    keptAlive_ = shared_from_this();
    return [this, listener](const Optional& result, const Error& error) {
        std::shared_ptr<BRMFacebookDialogHelper> self = keptAlive_;  // lives to the end of this call
        handleDeprecatedResultOfDialogErrorDelegate(result, error, listener.get());
        releaseListener();
    };
}

void BRMFacebookDialogHelper::releaseListener() {
    delegate_.reset();
    keptAlive_.reset();
}

void BRMFacebookDialogHelper::
    postMessageToWallOfUserWithIdWithImageURLLinkToBeDisplayedDialogTitleDialogNameWithEventListenerWithFacebook(
        const Optional& message, const std::string& userId, const Optional& imageUrl, const Optional& link,
        const Optional& dialogTitle, const std::string& dialogName, Listener listener, const void*) {
    postMessageToWallOfUserWithIdWithImageURLLinkToBeDisplayedDialogTitleDialogNameWithCompletionHandler(
        message, userId, imageUrl, link, dialogTitle, dialogName, listenerCompletion(std::move(listener)));
}

void BRMFacebookDialogHelper::sendRequestWithDataToUserWithIdWithEventListenerWithFacebook(const std::string& message,
                                                                                          const Optional& data,
                                                                                          const std::string& userId,
                                                                                          Listener listener,
                                                                                          const void*) {
    sendRequestWithDataToUserWithIdWithCompletionHandler(message, data, userId, listenerCompletion(std::move(listener)));
}

void BRMFacebookDialogHelper::sendRequestToUserWithIdWithEventListenerWithFacebook(const std::string& message,
                                                                                  const std::string& userId,
                                                                                  Listener listener, const void*) {
    sendRequestToUserWithIdWithCompletionHandler(message, userId, listenerCompletion(std::move(listener)));
}

void BRMFacebookDialogHelper::sendGeneralRequestWithDataWithEventListenerWithFacebook(const std::string& message,
                                                                                     const Optional& data,
                                                                                     Listener listener, const void*) {
    sendGeneralRequestWithDataWithCompletionHandler(message, data, listenerCompletion(std::move(listener)));
}

void BRMFacebookDialogHelper::sendGeneralRequestWithEventListenerWithFacebook(const std::string& message,
                                                                             Listener listener, const void*) {
    sendGeneralRequestWithCompletionHandler(message, listenerCompletion(std::move(listener)));
}

// The network client's listener operations.

void BRMFacebookDialogHelper::dialogCompleteWithUrl(const std::string& url) { didCancelDialog_ = queryOf(url).empty(); }

void BRMFacebookDialogHelper::dialogDidNotCompleteWithUrl(const std::string&) { didCancelDialog_ = true; }

void BRMFacebookDialogHelper::dialogDidComplete() {
    std::shared_ptr<BRMFacebookDialogHelper> self = keptAlive_;
    if (delegate_) delegate_->handleDialogExhibitionFinishedWithSuccessAndCompletedAction(!didCancelDialog_);
    didCancelDialog_ = false;
    releaseListener();
}

void BRMFacebookDialogHelper::dialogDidNotComplete() {
    std::shared_ptr<BRMFacebookDialogHelper> self = keptAlive_;
    if (delegate_) delegate_->handleDialogExhibitionFinishedWithSuccessAndCompletedAction(false);
    didCancelDialog_ = false;
    releaseListener();
}

void BRMFacebookDialogHelper::dialogDidFailWithError(const SocialError&) {
    std::shared_ptr<BRMFacebookDialogHelper> self = keptAlive_;
    if (delegate_) delegate_->handleDialogExhibitionFailed();
    releaseListener();
}

}  // namespace qm
