/*
 * Merges tables of names and looks names up in them; a lookup gives a pointer into the table, or
 * null for an unknown name.
 */
#include "ui/LayoutBindings.h"

namespace qm {

LayoutBindings& LayoutBindings::include(const LayoutBindings& base) {
    // emplace leaves existing entries alone, so a class's own outlet wins over a base's outlet of
    // the same name.
    for (const auto& [name, outlet] : base.outlets_) outlets_.emplace(name, outlet);
    for (const auto& [name, action] : base.actions_) actions_.emplace(name, action);
    closing_.insert(base.closing_.begin(), base.closing_.end());
    return *this;
}

LayoutBindings& LayoutBindings::closing(std::initializer_list<std::string> names) {
    closing_.insert(names.begin(), names.end());
    return *this;
}

const LayoutBindings::Outlet* LayoutBindings::findOutlet(const std::string& name) const {
    auto it = outlets_.find(name);
    return it == outlets_.end() ? nullptr : &it->second;
}

const LayoutBindings::ActionHandler* LayoutBindings::findAction(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : &it->second;
}

}  // namespace qm
