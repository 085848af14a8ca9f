/*
 * Hooks two callbacks into the services, each of which builds an alert when called. Both look for
 * a key window at that moment, not at install, so they can be set before one exists. Uninstalling
 * puts null in place of both.
 */
#include "game/app/AlertPrompts.h"

#include <memory>
#include <string>

#include "core/Log.h"
#include "game/records/WeeklyChallenge.h"
#include "platform/Platform.h"
#include "platform/desktop/LocalStore.h"
#include "ui/AlertView.h"
#include "ui/Window.h"

namespace qm {

void AlertPrompts::install(const Platform& platform) {
    // The cast gives null for a missing store or one of another kind, which then gets no prompt.
    if (auto store = std::dynamic_pointer_cast<LocalStore>(platform.store)) {
        store->setPurchasePrompt([](const StoreProduct& product, std::function<void(bool)> answer) {
            if (!Window::keyWindow()) {
                Log::once("store.promptWithoutWindow", LogLevel::Warning,
                          "store: no window to ask about a purchase in; the sandbox approves it");
                answer(true);
                return;
            }
            const std::string price = product.priceLocale.formatPrice(product.price);
            auto alert = AlertView::create("Confirm Your In-App Purchase",
                                           "Do you want to buy one " + product.title + " for " + price +
                                               "?\n[Sandbox: nothing is charged]",
                                           nullptr, "Cancel", {"Buy"});
            // The handler keeps its own copy of answer because the click may come after this
            // callback has returned. Only index 1 counts as Buy.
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
            AlertView::create(title, message, nullptr, button)->show();
        });
}

// Needs the platform given to install, or the prompt stays set on the other store.
void AlertPrompts::uninstall(const Platform& platform) {
    if (auto store = std::dynamic_pointer_cast<LocalStore>(platform.store)) store->setPurchasePrompt(nullptr);
    WeeklyChallenge::setAlertPresenter(nullptr);
}

}  // namespace qm
