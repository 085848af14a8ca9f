#pragma once
#include <memory>
#include <vector>

#include "core/Value.h"

namespace qm {

class Promotion;
class PromotionActor;

// Decides whether a promotion may be scheduled, or one of its actors may act.
class PromotionFilter {
public:
    PromotionFilter() = default;
    explicit PromotionFilter(Value data) : data_(std::move(data)) {}
    virtual ~PromotionFilter() = default;

    virtual bool isPromotionAllowed(const Promotion& promotion) = 0;
    // Yes while the application has just started; else isPromotionAllowed.
    virtual bool isActorAllowedToPromoteLocalWithDataAppJustStarted(const PromotionActor& actor, const Promotion& promotion,
                                                                    bool local, const Value& userInfo, bool appJustStarted);
    virtual bool isActorAllowedToPromoteDueAppUserOpen(const PromotionActor& actor, const Promotion& promotion);
    const Value& data() const { return data_; }

private:
    Value data_;
};

// A filter over sub-filters named in its data, made on first use.
class PromotionFilterMeta : public PromotionFilter {
public:
    using PromotionFilter::PromotionFilter;
    const std::vector<std::shared_ptr<PromotionFilter>>& subFilters();

private:
    bool built_ = false;
    std::vector<std::shared_ptr<PromotionFilter>> subFilters_;
};

// Every sub-filter allows (yes for none).
class PromotionFilterAnd : public PromotionFilterMeta {
public:
    using PromotionFilterMeta::PromotionFilterMeta;
    bool isPromotionAllowed(const Promotion& promotion) override;
    bool isActorAllowedToPromoteLocalWithDataAppJustStarted(const PromotionActor& actor, const Promotion& promotion,
                                                            bool local, const Value& userInfo, bool appJustStarted) override;
};

// Some sub-filter allows (no for none).
class PromotionFilterOr : public PromotionFilterMeta {
public:
    using PromotionFilterMeta::PromotionFilterMeta;
    bool isPromotionAllowed(const Promotion& promotion) override;
    bool isActorAllowedToPromoteLocalWithDataAppJustStarted(const PromotionActor& actor, const Promotion& promotion,
                                                            bool local, const Value& userInfo, bool appJustStarted) override;
};

// The promotion's "enabled" (and, for acting, the actor's), yes when absent.
class PromotionFilterCheckEnabled : public PromotionFilter {
public:
    using PromotionFilter::PromotionFilter;
    bool isPromotionAllowed(const Promotion& promotion) override;
    bool isActorAllowedToPromoteLocalWithDataAppJustStarted(const PromotionActor& actor, const Promotion& promotion,
                                                            bool local, const Value& userInfo, bool appJustStarted) override;
};

// The data (a list of country codes) holds the device's country; anything but a list refuses.
class PromotionFilterCountry : public PromotionFilter {
public:
    using PromotionFilter::PromotionFilter;
    bool isPromotionAllowed(const Promotion& promotion) override;
};

// Neither seen nor promoted; acting is never refused here.
class PromotionFilterDontRepeat : public PromotionFilter {
public:
    using PromotionFilter::PromotionFilter;
    bool isPromotionAllowed(const Promotion& promotion) override;
    bool isActorAllowedToPromoteLocalWithDataAppJustStarted(const PromotionActor&, const Promotion&, bool, const Value&,
                                                            bool) override {
        return true;
    }
    bool isActorAllowedToPromoteDueAppUserOpen(const PromotionActor&, const Promotion&) override { return true; }
};

// The data (a bool) equals whether alert pushes are on; the desktop has none.
class PromotionFilterPushEnabled : public PromotionFilter {
public:
    using PromotionFilter::PromotionFilter;
    bool isPromotionAllowed(const Promotion& promotion) override;
    static bool isPushEnabled() { return false; }
};

}  // namespace qm
