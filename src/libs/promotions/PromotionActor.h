#pragma once
#include <memory>

#include "core/Value.h"

namespace qm {

class AlertView;
class Promotion;

// Does the promotion: opens a store page, or asks first.
class PromotionActor {
public:
    explicit PromotionActor(Value data);
    virtual ~PromotionActor() = default;

    // True when it acted.
    virtual bool actToPromoteLocalWithDataAppJustStarted(Promotion& promotion, bool local, const Value& userInfo,
                                                         bool appJustStarted) = 0;
    bool actToPromoteDueAppUserOpen(Promotion& promotion);
    const Value& data() const { return data_; }
    // The event prefix: "NotifRcvd" while a notification opened the game, else "AppOpen".
    static const char* openingWord();

private:
    Value data_;
};

// Opens the configured link at once.
class PromotionActorOpenStoreDirectly : public PromotionActor {
public:
    using PromotionActor::PromotionActor;
    bool actToPromoteLocalWithDataAppJustStarted(Promotion& promotion, bool local, const Value& userInfo,
                                                 bool appJustStarted) override;
};

// Asks with an alert; accepting opens the configured link.
class PromotionActorPopupOpenStore : public PromotionActor, public std::enable_shared_from_this<PromotionActorPopupOpenStore> {
public:
    using PromotionActor::PromotionActor;
    bool actToPromoteLocalWithDataAppJustStarted(Promotion& promotion, bool local, const Value& userInfo,
                                                 bool appJustStarted) override;
    void alertViewClickedButtonAtIndex(int buttonIndex);
    bool invertButtons() const { return invertButtons_; }
    // The prompts on screen, kept alive until a second after their answer.
    static size_t keptAlive();

private:
    bool appJustStarted_ = false;
    bool invertButtons_ = false;
    std::shared_ptr<Promotion> promotion_;
};

}  // namespace qm
