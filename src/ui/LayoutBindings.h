#pragma once
#include <functional>
#include <map>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/LayoutOwner.h"

namespace qm {

class View;

// One owner class's table of outlets and actions, by the names layouts use.
// Built once per class, for example:
//
//     const LayoutBindings& WorldViewController::layoutBindings() const {
//         static const LayoutBindings bindings = LayoutBindings()
//             .outlet("lb_money", &WorldViewController::lb_money)
//             .action("goBack", &WorldViewController::goBack);
//         return bindings;
//     }
//
// An outlet is a std::shared_ptr<V> member: the layout's view must be a V. Every
// outlet is required unless declared optional; after a failed load the owner's
// unbound outlets get detached stand-in views, so code using them cannot crash.
// An action is a member function taking the sender or nothing. include() takes a
// base class's table.
class LayoutBindings {
public:
    using OutletBinder = std::function<bool(LayoutOwner&, const std::shared_ptr<View>&)>;
    using OutletCheck = std::function<bool(const std::shared_ptr<View>&)>;
    using OutletFiller = std::function<void(LayoutOwner&)>;
    using ActionHandler = std::function<void(LayoutOwner&, View* sender)>;

    struct Outlet {
        OutletCheck accepts;  // the view is of the outlet's class
        OutletBinder bind;    // false when the view or the owner is not of the declared class
        OutletFiller fillIfEmpty;
        std::string expectedClass;
        bool required = true;
    };

    template <class Owner, class V>
    LayoutBindings& outlet(const std::string& name, std::shared_ptr<V> Owner::*member, bool required = true) {
        return outletIn<Owner, V>(name, [member](Owner& owner) -> std::shared_ptr<V>& { return owner.*member; },
                                  required);
    }
    // An outlet kept somewhere a member pointer cannot name (an element of an
    // array of slots): slot(owner) gives the owner's std::shared_ptr<V>.
    template <class Owner, class V, class Slot>
    LayoutBindings& outletIn(const std::string& name, Slot slot, bool required = true) {
        Outlet o;
        o.required = required;
        o.expectedClass = V().className();
        o.accepts = [](const std::shared_ptr<View>& view) { return bool(std::dynamic_pointer_cast<V>(view)); };
        o.bind = [slot](LayoutOwner& owner, const std::shared_ptr<View>& view) {
            auto* typed = dynamic_cast<Owner*>(&owner);
            auto cast = std::dynamic_pointer_cast<V>(view);
            if (!typed || !cast) return false;
            std::shared_ptr<V>& target = slot(*typed);
            target = std::move(cast);
            return true;
        };
        o.fillIfEmpty = [slot](LayoutOwner& owner) {
            if (auto* typed = dynamic_cast<Owner*>(&owner)) {
                std::shared_ptr<V>& target = slot(*typed);
                if (!target) target = std::make_shared<V>();
            }
        };
        outlets_[name] = std::move(o);
        return *this;
    }
    template <class Owner, class V>
    LayoutBindings& optionalOutlet(const std::string& name, std::shared_ptr<V> Owner::*member) {
        return outlet(name, member, false);
    }

    // Owner, when given, is the class the layout's owner must be; the handler may be
    // declared in one of its bases (a mix-in). The call goes through the handler's own
    // class, so no member pointer is converted across a base at an offset.
    template <class Owner = void, class Declaring>
    LayoutBindings& action(const std::string& name, void (Declaring::*handler)(View* sender)) {
        using Target = std::conditional_t<std::is_void_v<Owner>, Declaring, Owner>;
        actions_[name] = [handler](LayoutOwner& owner, View* sender) {
            if (auto* typed = dynamic_cast<Target*>(&owner)) (static_cast<Declaring*>(typed)->*handler)(sender);
        };
        return *this;
    }
    template <class Owner = void, class Declaring>
    LayoutBindings& action(const std::string& name, void (Declaring::*handler)()) {
        using Target = std::conditional_t<std::is_void_v<Owner>, Declaring, Owner>;
        actions_[name] = [handler](LayoutOwner& owner, View*) {
            if (auto* typed = dynamic_cast<Target*>(&owner)) (static_cast<Declaring*>(typed)->*handler)();
        };
        return *this;
    }

    // Actions that close a pop-up or overlay of the owner: a control bound to one
    // is what Escape presses while it is the frontmost shown (see ViewController).
    LayoutBindings& closing(std::initializer_list<std::string> names);
    bool isClosing(const std::string& name) const { return closing_.count(name) > 0; }

    LayoutBindings& include(const LayoutBindings& base);

    const Outlet* findOutlet(const std::string& name) const;
    const ActionHandler* findAction(const std::string& name) const;
    const std::map<std::string, Outlet>& outlets() const { return outlets_; }
    const std::map<std::string, ActionHandler>& actions() const { return actions_; }

private:
    std::map<std::string, Outlet> outlets_;
    std::map<std::string, ActionHandler> actions_;
    std::set<std::string> closing_;
};

}  // namespace qm
