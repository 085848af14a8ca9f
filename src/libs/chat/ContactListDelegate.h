#pragma once
#include <optional>
#include <string>

#include "core/Value.h"

namespace qm {

// Hears about contacts, their presence and profiles, and the client going online
// or offline; every operation is optional.
class ContactListDelegate {
public:
    virtual ~ContactListDelegate() = default;
    virtual void buddyChangedStatusStatus(const std::string& /*rawId*/, const std::string& /*presenceType*/) {}
    virtual void contactReceivedName(const std::string& /*rawId*/, const std::optional<std::string>& /*name*/) {}
    virtual void profileReceivedForBuddy(const Value& /*profile*/, const std::string& /*rawId*/) {}
    virtual void didFinishPopulatingContacts() {}
    virtual void willGoOnline() {}
    virtual void willGoOffline() {}
};

}  // namespace qm
