/*
 * Turns the network's loosely typed answers into ids and users, and checks ids before they are
 * joined into query text. The functions keep no state; convertToString feeds the friends parser,
 * and isValidUserId decides what validUserIds lets through.
 */
#include "libs/social/BRMFacebookUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Json.h"
#include "core/Log.h"

namespace qm {

std::string BRMFacebookUtils::convertToString(const Value& value) {
    switch (value.type()) {
        case Value::Type::Null: return {};
        case Value::Type::String: return value.text();
        case Value::Type::Integer: return std::to_string(value.asInt());
        case Value::Type::Bool: return value.asBool() ? "1" : "0";
        case Value::Type::Real: {
            const double d = value.asDouble();
            char text[64];
            // Whole numbers are written without fraction or exponent, so an id that arrives as the
            // real 100004.0 becomes "100004" and still passes isValidUserId. Others, such as 0.5,
            // keep up to 17 significant digits.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e21) std::snprintf(text, sizeof text, "%.0f", d);
            else std::snprintf(text, sizeof text, "%.17g", d);
            return text;
        }
        default: return toJson(value);
    }
}

std::optional<BRMFacebookUsers> BRMFacebookUtils::deserializeFacebookFriendsData(const Value& answer) {
    const Value& data = answer["data"];
    if (!data.isArray()) return std::nullopt;
    BRMFacebookUsers users;
    for (const Value& entry : data.asArray()) {
        // An entry that is no object voids the whole answer, while one with an empty uid costs
        // only itself.
        if (!entry.isDictionary()) return std::nullopt;
        std::string id = convertToString(entry["uid"]);
        if (id.empty()) {
            QM_LOG_WARN("social: a friend without a uid in the answer is left out");
            continue;
        }
        users.push_back(BRMFacebookUser::initWithProfileIdName(std::move(id), convertToString(entry["name"])));
    }
    return users;
}

// Compares with '0' and '9' directly, so neither the locale nor a negative char matters.
bool BRMFacebookUtils::isValidUserId(const std::string& id) {
    return !id.empty() && id.size() <= 20 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Both ends must be digits: "12_34" passes, "_12" and "12_" do not.
bool BRMFacebookUtils::isValidRequestId(const std::string& id) {
    if (id.empty() || id.size() > 64 || id.front() == '_' || id.back() == '_') return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || c == '_'; });
}

// Duplicates are kept; the result is empty when nothing passes.
std::vector<std::string> BRMFacebookUtils::validUserIds(const std::vector<std::string>& ids, const char* purpose) {
    std::vector<std::string> valid;
    for (const std::string& id : ids) {
        if (isValidUserId(id)) valid.push_back(id);
        else QM_LOG_WARN("social: \"%s\" is no user id; left out of %s", excerpt(id).c_str(), purpose);
    }
    return valid;
}

std::string BRMFacebookUtils::joined(const std::vector<std::string>& ids, const char* separator) {
    std::string text;
    for (const std::string& id : ids) {
        if (!text.empty()) text += separator;
        text += id;
    }
    return text;
}

}  // namespace qm
