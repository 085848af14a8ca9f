/*
 * Maps configuration names to factories, so that filters, actors and schedulers can be created
 * from data. Three singletons of the same shape fill their tables in their constructors and
 * afterwards only look names up. A name without an entry gives a null pointer, which the caller
 * has to handle. A new class becomes available to the configuration through a line in the matching
 * table.
 */
#include "libs/promotions/PromotionDispatchers.h"

#include "libs/promotions/PromotionActor.h"
#include "libs/promotions/PromotionFilter.h"
#include "libs/promotions/PromotionScheduler.h"

namespace qm {
namespace {

// T is the concrete class and Base the interface the table stores. Each call of the factory makes
// a separate object, and T needs a constructor that takes the configuration value.
template <class T, class Base>
std::function<std::shared_ptr<Base>(const Value&)> make() {
    return [](const Value& data) { return std::make_shared<T>(data); };
}

// The return type is that of the table's own factories, which lets nullptr convert to the right
// shared_ptr. The begin() inside decltype is not evaluated, so it would do no harm on an empty
// table.
template <class Table>
auto dispatch(const Table& table, const std::string& name, const Value& data) -> decltype(table.begin()->second(data)) {
    // Names are matched exactly, so "country" does not find "Country".
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second(data);
}

}  // namespace

PromotionFilterDispatcher& PromotionFilterDispatcher::sharedInstance() {
    static PromotionFilterDispatcher dispatcher;
    return dispatcher;
}

// "And" and "Or" are entries like the others, so filter lists can be nested. Their nested lists
// are turned into filters only when first asked.
PromotionFilterDispatcher::PromotionFilterDispatcher()
    : table_{{"And", make<PromotionFilterAnd, PromotionFilter>()},
             {"Or", make<PromotionFilterOr, PromotionFilter>()},
             {"CheckEnabled", make<PromotionFilterCheckEnabled, PromotionFilter>()},
             {"PushEnabled", make<PromotionFilterPushEnabled, PromotionFilter>()},
             {"Country", make<PromotionFilterCountry, PromotionFilter>()},
             {"PromotionFilterDontRepeat", make<PromotionFilterDontRepeat, PromotionFilter>()}} {}

std::shared_ptr<PromotionFilter> PromotionFilterDispatcher::dispatchFilterNamedWithData(const std::string& name,
                                                                                      const Value& data) const {
    return dispatch(table_, name, data);
}

PromotionActorDispatcher& PromotionActorDispatcher::sharedInstance() {
    static PromotionActorDispatcher dispatcher;
    return dispatcher;
}

// These names are the keys of the actor dictionaries, so one list can hold at most one actor of
// each kind.
PromotionActorDispatcher::PromotionActorDispatcher()
    : table_{{"OpenStoreDirectly", make<PromotionActorOpenStoreDirectly, PromotionActor>()},
             {"PopupOpenStore", make<PromotionActorPopupOpenStore, PromotionActor>()}} {}

std::shared_ptr<PromotionActor> PromotionActorDispatcher::dispatchActorNamedWithData(const std::string& name,
                                                                                   const Value& data) const {
    return dispatch(table_, name, data);
}

PromotionSchedulerDispatcher& PromotionSchedulerDispatcher::sharedInstance() {
    static PromotionSchedulerDispatcher dispatcher;
    return dispatcher;
}

// Matched against the "type" of a scheduler entry, not against its key.
PromotionSchedulerDispatcher::PromotionSchedulerDispatcher()
    : table_{{"FixedDate", make<PromotionSchedulerFixedDate, PromotionScheduler>()},
             {"UnusedTime", make<PromotionSchedulerUnusedTime, PromotionScheduler>()}} {}

std::shared_ptr<PromotionScheduler> PromotionSchedulerDispatcher::dispatchSchedulerNamedWithData(const std::string& name,
                                                                                               const Value& data) const {
    return dispatch(table_, name, data);
}

}  // namespace qm
