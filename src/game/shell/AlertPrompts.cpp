/*
 * Joins the services' questions to alert views: each service gets a callback that builds an alert
 * and hands the player's choice back through an answer function. The store and social callbacks
 * are set only when the platform runs the local desktop implementations, which a dynamic cast
 * finds out; the weekly challenge's presenter is set in either case. The callbacks look for a key
 * window when a question comes up, not when they are installed, so installing may come before the
 * window exists. Uninstalling takes the same route with null callbacks.
 */
#include "game/shell/AlertPrompts.h"

#include <memory>
#include <string>

#include "core/Log.h"
#include "game/records/WeeklyChallenge.h"
#include "platform/Platform.h"
#include "platform/desktop/LocalSocialNetwork.h"
#include "platform/desktop/LocalStore.h"
#include "ui/AlertView.h"
#include "ui/Window.h"

namespace qm {

void AlertPrompts::install(const Platform& platform) {
    // The cast gives null both for an empty pointer and for another kind of store, and then no
    // prompt is set.
    if (auto store = std::dynamic_pointer_cast<LocalStore>(platform.store)) {
        store->setPurchasePrompt([](const StoreProduct& product, std::function<void(bool)> answer) {
            if (!Window::keyWindow()) {
                Log::once("store.promptWithoutWindow", LogLevel::Warning,
                          "store: no window to ask about a purchase in; the sandbox approves it");
                // The answer is given on this path too, so that the one who asked gets a result
                // although no alert will report one.
                answer(true);
                return;
            }
            const std::string price = product.priceLocale.formatPrice(product.price);
            auto alert = AlertView::create("Confirm Your In-App Purchase",
                                           "Do you want to buy one " + product.title + " for " + price +
                                               "?\n[Sandbox: nothing is charged]",
                                           nullptr, "Cancel", {"Buy"});
            // Index 1 is the Buy button, since Cancel takes the place before the other buttons;
            // every other index counts as a refusal. The answer is captured by copy because the
            // handler can run after this callback has returned.
            alert->setClickHandler([answer](AlertView&, int index) { answer(index == 1); });
            alert->show();
        });
    }
    if (auto social = std::dynamic_pointer_cast<LocalSocialNetwork>(platform.socialNetwork)) {
        social->setLoginPrompt([](const std::string& account, std::function<void(bool)> answer) {
            if (!Window::keyWindow()) {
                Log::once("social.promptWithoutWindow", LogLevel::Warning,
                          "social: no window to ask about the login in; it is approved");
                answer(true);
                return;
            }
            auto alert = AlertView::create("Log In to Play with Friends",
                                           "Log in as " + account +
                                               " to see which of your friends play?\n[Local profile: nothing leaves "
                                               "this computer]",
                                           nullptr, "Cancel", {"Log In"});
            alert->setClickHandler([answer](AlertView&, int index) { answer(index == 1); });
            alert->show();
        });
        social->setDialogPresenter([](const SocialDialog& dialog, const std::vector<std::string>& recipients,
                                      std::function<void(bool)> answer) {
            // One presenter serves both kinds of dialog; the kind changes the title, the source of
            // the text and the words before the recipients.
            if (!Window::keyWindow()) {
                Log::once("social.dialogWithoutWindow", LogLevel::Warning,
                          "social: no window to show a dialog in; it is sent");
                answer(true);
                return;
            }
            const bool feed = dialog.kind == SocialDialog::Kind::Feed;
            // A feed dialog has its text in the optional "description" parameter, and a missing
            // one gives an empty text instead of the exception at() would throw. Other kinds carry
            // it in the message field.
            std::string text = feed ? dialog.parameters.count("description") ? dialog.parameters.at("description") : ""
                                    : dialog.message;
            std::string to;
            // The separator goes before each name but the first, so "Ann" and "Bob" become "Ann,
            // Bob".
            for (const std::string& name : recipients) to += (to.empty() ? "" : ", ") + name;
            // The recipients follow the text after a blank line: "Hello" sent to Ann and Bob reads
            // "Hello", an empty line, "To: Ann, Bob". With an empty text the blank line is left
            // out, and without recipients the text stays as it is.
            if (!to.empty()) text += (text.empty() ? "" : "\n\n") + std::string(feed ? "On the wall of: " : "To: ") + to;
            auto alert = AlertView::create(feed ? "Share with a Friend" : "Send to Friends", text, nullptr, "Cancel",
                                           {"Send"});
            alert->setClickHandler([answer](AlertView&, int index) { answer(index == 1); });
            alert->show();
        });
    }
    WeeklyChallenge::setAlertPresenter(
        [](const std::string& title, const std::string& message, const std::string& button) {
            if (!Window::keyWindow()) {
                QM_LOG_INFO("%s: %s", title.c_str(), message.c_str());
                return;
            }
            // This alert only informs, so it has a single button and no click handler.
            AlertView::create(title, message, nullptr, button)->show();
        });
}

// Expects the platform that was given to install, because the callbacks are taken off the services
// found in it.
void AlertPrompts::uninstall(const Platform& platform) {
    if (auto store = std::dynamic_pointer_cast<LocalStore>(platform.store)) store->setPurchasePrompt(nullptr);
    if (auto social = std::dynamic_pointer_cast<LocalSocialNetwork>(platform.socialNetwork)) {
        social->setLoginPrompt(nullptr);
        social->setDialogPresenter(nullptr);
    }
    WeeklyChallenge::setAlertPresenter(nullptr);
}

}  // namespace qm
