#include "libs/analytics/LarkAnalyticsRecords.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Json.h"
#include "libs/analytics/LarkAnalyticsDatabase.h"

namespace qm {
namespace {

// Length of the well-formed UTF-8 sequence starting at text[i], 0 when it is not one.
size_t utf8SequenceLength(std::string_view text, size_t i) {
    auto at = [&](size_t k) { return i + k < text.size() ? (unsigned char)text[i + k] : 0u; };
    auto continuation = [](unsigned c) { return c >= 0x80 && c <= 0xBF; };
    unsigned c = at(0);
    if (c >= 0xC2 && c <= 0xDF) return continuation(at(1)) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;  // no overlongs, no surrogates
        return at(1) >= lo && at(1) <= hi && continuation(at(2)) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return at(1) >= lo && at(1) <= hi && continuation(at(2)) && continuation(at(3)) ? 4 : 0;
    }
    return 0;
}

// ,"name": (the comma unless first). Built by appending: GCC 12 warns falsely on "," + string&&.
std::string attributeStart(std::string_view name, bool first) {
    std::string out = first ? "" : ",";
    out += '"';
    out += LarkAnalyticsRecords::escapeString(name);
    out += "\":";
    return out;
}

// An attribute value's text, as the dictionary's values describe themselves.
std::string valueText(const Value& value) {
    if (value.isString() || value.isNumber()) return value.asString();
    return toJson(value);
}

std::string fixedDecimals(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string LarkAnalyticsRecords::escapeString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        unsigned char c = (unsigned char)text[i];
        if (c >= 0x80) {
            // Text that is not UTF-8 would make the line unreadable JSON.
            size_t n = utf8SequenceLength(text, i);
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += char(c);
                }
        }
        ++i;
    }
    return out;
}

std::string LarkAnalyticsRecords::formatAttributeWithNameValueFirst(std::string_view name,
                                                                    const std::optional<std::string>& value,
                                                                    bool first) {
    std::string out = attributeStart(name, first);
    if (value) {
        out += '"';
        out += escapeString(*value);
        out += '"';
    } else {
        out += "null";
    }
    return out;
}

std::string LarkAnalyticsRecords::formatAttributeWithNameValue(std::string_view name,
                                                               const std::optional<std::string>& value) {
    return formatAttributeWithNameValueFirst(name, value, false);
}

std::string LarkAnalyticsRecords::formatNumberAttribute(std::string_view name, int64_t number, bool first) {
    return attributeStart(name, first) += std::to_string(number);
}

std::string LarkAnalyticsRecords::formatBooleanAttribute(std::string_view name, bool value) {
    return attributeStart(name, false) += value ? "true" : "false";
}

std::string LarkAnalyticsRecords::formatArrayAttribute(std::string_view name, std::string_view entries) {
    return ((attributeStart(name, false) += '[') += entries) += ']';
}

std::string LarkAnalyticsRecords::formatObjectAttribute(std::string_view name, std::string_view attributes) {
    return ((attributeStart(name, false) += '{') += attributes) += '}';
}

int32_t LarkAnalyticsRecords::truncatedSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return int32_t(std::trunc(std::fmin(std::fmax(seconds, lo), hi)));
}

std::string LarkAnalyticsRecords::customDimensions(const CustomDimensions& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        const char name[] = {'c', char('0' + i), '\0'};
        if (values[i]) out += formatAttributeWithNameValue(name, values[i]);
    }
    return out;
}

LarkAnalyticsRecords::CustomDimensions LarkAnalyticsRecords::customDimensionsFromStore(LarkAnalyticsDatabase& store) {
    CustomDimensions values;
    for (size_t i = 0; i < values.size(); ++i) values[i] = store.customDimension(int(i));
    return values;
}

std::string LarkAnalyticsRecords::locationDimensions(double latitude, double longitude) {
    if (latitude == 0 || longitude == 0) return {};
    return attributeStart("lat", false) + fixedDecimals("%f", latitude) + attributeStart("lng", false) +
           fixedDecimals("%f", longitude);
}

void LarkAnalyticsRecords::addFlowEventWithNameType(std::string& entries, const std::optional<std::string>& name,
                                                    const std::optional<std::string>& type) {
    if (!name || !type) return;
    if (!entries.empty()) entries += ",";
    entries += '{';
    entries += formatAttributeWithNameValueFirst(*type, name, true);
    entries += '}';
}

void LarkAnalyticsRecords::addScreenWithName(std::string& screens, std::string_view name) {
    if (!screens.empty()) screens += ",";
    screens += '"';
    screens += escapeString(name);
    screens += '"';
}

std::string LarkAnalyticsRecords::dimensions(const Dimensions& values) {
    return customDimensions(values.custom) + locationDimensions(values.latitude, values.longitude);
}

std::string LarkAnalyticsRecords::openRecord(const OpenValues& v) {
    std::string out = "{";
    out += formatAttributeWithNameValueFirst("dt", "s", true);
    out += formatAttributeWithNameValue("u", v.sessionUUID);
    out += formatNumberAttribute("ct", truncatedSeconds(v.startTime));
    out += formatNumberAttribute("nth", v.sessionNumber);
    if (!v.dayCount.empty()) out += formatAttributeWithNameValue("dd", v.dayCount);
    out += formatAttributeWithNameValue("sl", fixedDecimals("%.0f", v.secondsSincePreviousStart));
    out += dimensions(v.dimensions);
    return out + "}\n";
}

std::string LarkAnalyticsRecords::closeRecord(const CloseValues& v) {
    std::string out = "{";
    out += formatAttributeWithNameValueFirst("dt", "c", true);
    out += formatAttributeWithNameValue("su", v.sessionUUID);
    out += formatAttributeWithNameValue("u", v.uuid);
    out += formatNumberAttribute("ss", truncatedSeconds(v.startTime));
    out += formatNumberAttribute("cta", truncatedSeconds(v.activeDuration));
    out += formatNumberAttribute("ct", truncatedSeconds(v.closeTime));
    int32_t length = truncatedSeconds(std::trunc(v.closeTime) - v.startTime);
    if (length >= 1 && length <= 399999) out += formatNumberAttribute("ctl", length);
    out += formatArrayAttribute("fl", v.screens);
    out += dimensions(v.dimensions);
    return out + "}\n";
}

std::string LarkAnalyticsRecords::eventRecord(const EventValues& v) {
    std::string out = "{";
    out += formatAttributeWithNameValueFirst("dt", "e", true);
    out += formatAttributeWithNameValue("u", v.uuid);
    out += formatAttributeWithNameValue("au", v.appKey);
    out += formatAttributeWithNameValue("su", v.sessionUUID);
    out += formatAttributeWithNameValue("n", v.name);
    if (v.customerValueBefore) out += formatAttributeWithNameValue("sv", v.customerValueBefore);
    out += formatAttributeWithNameValue("v", fixedDecimals("%.02f", double(v.increase)));
    out += formatNumberAttribute("ct", truncatedSeconds(v.time));
    out += dimensions(v.dimensions);
    if (v.attributes) {
        std::string attrs;
        for (const auto& [key, value] : v.attributes->asDictionary()) {
            attrs += formatAttributeWithNameValueFirst(key, valueText(value), attrs.empty());
        }
        out += formatObjectAttribute("attrs", attrs);
    }
    return out + "}\n";
}

std::string LarkAnalyticsRecords::createOptEvent(const std::string& uuid, bool optedOut, double time) {
    std::string out = "{";
    out += formatAttributeWithNameValueFirst("dt", "o", true);
    out += formatAttributeWithNameValue("u", uuid);
    out += formatBooleanAttribute("out", optedOut);
    out += formatNumberAttribute("ct", truncatedSeconds(time));
    return out + "}\n";
}

std::string LarkAnalyticsRecords::flowRecord(const FlowValues& v) {
    std::string out = "{";
    out += formatAttributeWithNameValueFirst("dt", "f", true);
    out += formatAttributeWithNameValue("u", v.uuid);
    out += formatNumberAttribute("ss", truncatedSeconds(v.startTime));
    out += formatArrayAttribute("nw", v.newEntries);
    out += formatArrayAttribute("od", v.oldEntries);
    return out + "}\n";
}

std::string LarkAnalyticsRecords::blobHeaderStringWithSequenceNumber(const HeaderValues& v) {
    std::string attrs = formatAttributeWithNameValueFirst("dt", "a", true);
    attrs += formatAttributeWithNameValue("iu", v.installId);
    attrs += formatAttributeWithNameValue("au", v.appKey);
    attrs += formatAttributeWithNameValue("av", v.appVersion);
    attrs += formatAttributeWithNameValue("lv", v.libraryVersion);
    if (v.advertisingIdentifier) attrs += formatAttributeWithNameValue("adid", v.advertisingIdentifier);
    attrs += formatAttributeWithNameValue("dp", v.deviceName);
    attrs += formatAttributeWithNameValue("dov", v.systemVersion);
    attrs += formatAttributeWithNameValue("dmo", v.deviceModel);
    attrs += formatNumberAttribute("dmem", int64_t(std::isfinite(v.availableMemory) ? std::fmin(v.availableMemory, 9e18) : 0));
    attrs += formatAttributeWithNameValue("dll", v.language);
    attrs += formatAttributeWithNameValue("dlc", v.country);
    attrs += formatAttributeWithNameValue("dc", v.countryCode);
    attrs += formatNumberAttribute("tz", v.timeZoneOffset);
    attrs += formatAttributeWithNameValue("wmac", v.macAddressHash);

    std::string out = "{";
    out += formatNumberAttribute("seq", v.sequenceNumber, true);
    out += formatNumberAttribute("pa", truncatedSeconds(v.storeCreated));
    out += formatAttributeWithNameValue("dt", "h");
    out += formatAttributeWithNameValue("u", v.uuid);
    out += formatObjectAttribute("attrs", attrs);
    if (v.identifiers) {
        std::string ids;
        for (const auto& [key, value] : *v.identifiers) ids += formatAttributeWithNameValueFirst(key, value, ids.empty());
        out += formatObjectAttribute("ids", ids);
    }
    return out + "}\n";
}

}  // namespace qm
