/*
 * Carries out promotions, either by opening the store link directly or by asking with an alert
 * first. The popup actor returns as soon as the alert is shown, and the answer arrives later
 * through the click handler. A list guarded by a mutex keeps the actor alive for that time, and
 * the actor in turn holds its promotion. The analytics events carry a prefix that tells how the
 * game was opened.
 */
#include "libs/promotions/PromotionActor.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/Log.h"
#include "core/RunLoop.h"
#include "libs/promotions/OpenStoreUtils.h"
#include "libs/promotions/Promotion.h"
#include "libs/promotions/PromotionsLibrary.h"
#include "ui/AlertView.h"

namespace qm {
namespace {

// A missing or non-string entry reads as an empty string, so callers need no check of their own.
std::string text(const Value& data, const char* key) { return data[key].isString() ? data[key].asString() : std::string(); }

std::mutex& keepAliveLock() {
    static std::mutex lock;
    return lock;
}

// Created once and not deleted, so no destructor runs at exit while a late callback could still
// reach the list. Callers must hold keepAliveLock while they use the reference.
std::vector<std::shared_ptr<PromotionActorPopupOpenStore>>& keepAlive() {
    static auto* list = new std::vector<std::shared_ptr<PromotionActorPopupOpenStore>>();
    return *list;
}

}  // namespace

PromotionActor::PromotionActor(Value data) : data_(data.isDictionary() ? std::move(data) : Value::dictionary()) {}

// An opening by the user is treated as a local start without user info, so a subclass implements a
// single acting method.
bool PromotionActor::actToPromoteDueAppUserOpen(Promotion& promotion) {
    return actToPromoteLocalWithDataAppJustStarted(promotion, true, Value(), true);
}

const char* PromotionActor::openingWord() {
    return PromotionsLibrary::sharedInstance()->appOpenedDueNotification() ? "NotifRcvd" : "AppOpen";
}

bool PromotionActorOpenStoreDirectly::actToPromoteLocalWithDataAppJustStarted(Promotion& promotion, bool, const Value&,
                                                                              bool) {
    // The link is tried before the event is sent: a refused link returns false and leaves no event
    // behind.
    if (!OpenStoreUtils::openURLOrNullADIDURL(text(data(), "url"), text(data(), "urlNullADID"))) {
        QM_LOG_WARN("PromotionsLib: \"%s\" could not open its link; it has not acted", promotion.name().c_str());
        return false;
    }
    promotion.sendAnalyticsEvent(std::string(openingWord()) + ".Swipe");
    return true;
}

bool PromotionActorPopupOpenStore::actToPromoteLocalWithDataAppJustStarted(Promotion& promotion, bool, const Value&,
                                                                           bool appJustStarted) {
    const std::string title = text(data(), "title");
    const std::string message = promotion.parseTagsFrom(text(data(), "message"));
    const std::string cancel = promotion.parseTagsFrom(text(data(), "cancelMessage"));
    const std::string accept = promotion.parseTagsFrom(text(data(), "acceptMessage"));
    // The click handler runs after this call has returned, so the actor needs its own share of the
    // promotion.
    promotion_ = promotion.shared_from_this();
    appJustStarted_ = appJustStarted;
    const Value& yesBeforeNo = data()["yesBeforeNo"];
    invertButtons_ = yesBeforeNo.isNumber() && yesBeforeNo.asBool();
    // The single button text is index 0 and the list starts at index 1. Swapping the texts
    // therefore changes what an index means, which is why invertButtons_ is remembered for the
    // answer.
    auto alert = AlertView::create(title, message, nullptr, invertButtons_ ? accept : cancel,
                                   std::vector<std::string>{invertButtons_ ? cancel : accept});
    auto self = shared_from_this();
    {
        std::lock_guard lock(keepAliveLock());
        keepAlive().push_back(self);
    }
    // The alert's handler does not own the actor. The keep-alive entry does, even if the
    // promotion's actor lists are gone by the time of the answer.
    std::weak_ptr<PromotionActorPopupOpenStore> weak = self;
    alert->setClickHandler([weak](AlertView&, int index) {
        auto actor = weak.lock();
        if (!actor) return;
        actor->alertViewClickedButtonAtIndex(index);
        // Let go a second after the answer.
        RunLoop::main().after(1.0, [actor] {
            std::lock_guard lock(keepAliveLock());
            std::erase(keepAlive(), actor);
        });
    });
    alert->show();
    promotion.sendAnalyticsEvent(std::string(openingWord()) + ".PUp.Show");
    return true;
}

void PromotionActorPopupOpenStore::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (!promotion_) return;
    // Normally cancel is 0 and accept is 1; inverted, accept is 0. An index other than the
    // accepting one counts as a no.
    const int acceptIndex = invertButtons_ ? 0 : 1;
    if (buttonIndex == acceptIndex) {
        if (!OpenStoreUtils::openURLOrNullADIDURL(text(data(), "url"), text(data(), "urlNullADID")))
            QM_LOG_WARN("PromotionsLib: the prompt of \"%s\" could not open its link", promotion_->name().c_str());
        // The event records the answer, so it is sent whether or not the link opened.
        promotion_->sendAnalyticsEvent(std::string(openingWord()) + ".PUp.YES");
    } else {
        promotion_->sendAnalyticsEvent(std::string(openingWord()) + ".PUp.NO");
    }
}

size_t PromotionActorPopupOpenStore::keptAlive() {
    std::lock_guard lock(keepAliveLock());
    return keepAlive().size();
}

}  // namespace qm
