#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "libs/social/BRMFacebookUser.h"

namespace qm {

// Helpers for the network's answers, and the checks that keep anything but an
// id out of the query texts and graph paths built from ids.
class BRMFacebookUtils {
public:
    // A number's decimal text, a text unchanged, null empty, anything else in its JSON form.
    static std::string convertToString(const Value& value);
    // The users of a friends answer, in its order (entries without a uid left out);
    // none when it has no "data" list of objects.
    static std::optional<BRMFacebookUsers> deserializeFacebookFriendsData(const Value& answer);

    // A user id is 1 to 20 decimal digits; a request id is digits joined by "_".
    static bool isValidUserId(const std::string& id);
    static bool isValidRequestId(const std::string& id);
    // The ids that are user ids, in order; the others are logged (with what they were for) and left out.
    static std::vector<std::string> validUserIds(const std::vector<std::string>& ids, const char* purpose);
    static std::string joined(const std::vector<std::string>& ids, const char* separator = ",");
};

}  // namespace qm
