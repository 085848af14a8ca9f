/*
 * Declares the lookup tables that turn configuration names into filter, actor and scheduler
 * objects. Each dispatcher is shared by the whole process, and its table can be read from outside
 * but not changed.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Value.h"

namespace qm {

// Declarations are enough for the factory signatures; code that creates the objects or calls their
// methods needs the full class headers.
class PromotionActor;
class PromotionFilter;
class PromotionScheduler;

// The configuration's filter names and their classes.
class PromotionFilterDispatcher {
public:
    using Factory = std::function<std::shared_ptr<PromotionFilter>(const Value& data)>;
    static PromotionFilterDispatcher& sharedInstance();
    const std::map<std::string, Factory>& dispatchableFilters() const { return table_; }
    // Null for an unknown name.
    std::shared_ptr<PromotionFilter> dispatchFilterNamedWithData(const std::string& name, const Value& data) const;

private:
    PromotionFilterDispatcher();
    // Holds factories and not finished filters, since each configuration entry needs an object
    // with its own data.
    std::map<std::string, Factory> table_;
};

// The configuration's actor names and their classes.
class PromotionActorDispatcher {
public:
    using Factory = std::function<std::shared_ptr<PromotionActor>(const Value& data)>;
    static PromotionActorDispatcher& sharedInstance();
    const std::map<std::string, Factory>& dispatchableActors() const { return table_; }
    // Null for an unknown name, otherwise a new actor on each call.
    std::shared_ptr<PromotionActor> dispatchActorNamedWithData(const std::string& name, const Value& data) const;

private:
    PromotionActorDispatcher();
    std::map<std::string, Factory> table_;
};

// The configuration's scheduler types and their classes.
class PromotionSchedulerDispatcher {
public:
    using Factory = std::function<std::shared_ptr<PromotionScheduler>(const Value& data)>;
    static PromotionSchedulerDispatcher& sharedInstance();
    const std::map<std::string, Factory>& dispatchableSchedulers() const { return table_; }
    // The name is the entry's "type" and the data is the whole entry. Null for an unknown type,
    // otherwise a new scheduler on each call.
    std::shared_ptr<PromotionScheduler> dispatchSchedulerNamedWithData(const std::string& name, const Value& data) const;

private:
    PromotionSchedulerDispatcher();
    std::map<std::string, Factory> table_;
};

}  // namespace qm
