#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace qm {

class LarkAnalyticsDatabase;

// The texts of the analytics records: each one JSON object on one line, built
// piece by piece in a fixed attribute order, so the upload body is JSON lines.
// Every name and value is escaped where it is written, so no text from an event,
// a dimension or the device can break a line.
class LarkAnalyticsRecords {
public:
    using CustomDimensions = std::array<std::optional<std::string>, 10>;

    // What the session, events and closes carry besides their own values.
    struct Dimensions {
        CustomDimensions custom{};
        double latitude = 0;
        double longitude = 0;
    };

    struct OpenValues {
        std::string sessionUUID{};
        double startTime = 0;
        int sessionNumber = 0;
        std::string dayCount{};                  // empty: no "dd"
        double secondsSincePreviousStart = 0;  // 0 when there was no previous session
        Dimensions dimensions{};
    };

    struct CloseValues {
        std::string sessionUUID{};
        std::string uuid{};
        double startTime = 0;
        double activeDuration = 0;
        double closeTime = 0;  // whole seconds
        std::string screens{};   // entries made by addScreenWithName
        Dimensions dimensions{};
    };

    struct EventValues {
        std::string uuid{};
        std::string appKey{};
        std::string sessionUUID{};
        std::string name{};
        std::optional<std::string> customerValueBefore{};  // only with a customer-value increase
        float increase = 0;
        double time = 0;
        Dimensions dimensions{};
        std::optional<Value> attributes{};  // a dictionary; nothing: no "attrs"
    };

    struct FlowValues {
        std::string uuid{};
        double startTime = 0;
        std::string newEntries{};  // entries made by addFlowEventWithNameType
        std::string oldEntries{};
    };

    struct HeaderValues {
        int sequenceNumber = 0;
        double storeCreated = 0;
        std::string uuid{};
        std::optional<std::string> installId{};
        std::optional<std::string> appKey{};
        std::optional<std::string> appVersion{};
        std::optional<std::string> libraryVersion{};
        std::optional<std::string> advertisingIdentifier{};  // nothing: no "adid"
        std::optional<std::string> deviceName{};
        std::optional<std::string> systemVersion{};
        std::optional<std::string> deviceModel{};
        double availableMemory = 0;
        std::optional<std::string> language{};
        std::optional<std::string> country{};
        std::optional<std::string> countryCode{};
        int timeZoneOffset = 0;  // seconds east of GMT
        std::optional<std::string> macAddressHash{};
        std::optional<std::map<std::string, std::string>> identifiers{};  // nothing: no "ids"
    };

    // Pieces.
    static std::string escapeString(std::string_view text);
    // "," (unless first), "name":"value"; a missing value is null.
    static std::string formatAttributeWithNameValueFirst(std::string_view name, const std::optional<std::string>& value,
                                                         bool first);
    static std::string formatAttributeWithNameValue(std::string_view name, const std::optional<std::string>& value);
    static std::string formatNumberAttribute(std::string_view name, int64_t number, bool first = false);
    static std::string formatBooleanAttribute(std::string_view name, bool value);
    static std::string formatArrayAttribute(std::string_view name, std::string_view entries);
    static std::string formatObjectAttribute(std::string_view name, std::string_view attributes);
    static int32_t truncatedSeconds(double seconds);  // toward zero, held within 32 bits
    static std::string customDimensions(const CustomDimensions& values);
    static CustomDimensions customDimensionsFromStore(LarkAnalyticsDatabase& store);
    static std::string locationDimensions(double latitude, double longitude);
    // Append one entry to a list, "," between entries; missing name or type adds nothing.
    static void addFlowEventWithNameType(std::string& entries, const std::optional<std::string>& name,
                                         const std::optional<std::string>& type);
    static void addScreenWithName(std::string& screens, std::string_view name);

    // Whole records, each ended by a line feed.
    static std::string openRecord(const OpenValues& values);
    static std::string closeRecord(const CloseValues& values);
    static std::string eventRecord(const EventValues& values);
    static std::string createOptEvent(const std::string& uuid, bool optedOut, double time);
    static std::string flowRecord(const FlowValues& values);
    static std::string blobHeaderStringWithSequenceNumber(const HeaderValues& values);

private:
    static std::string dimensions(const Dimensions& values);
};

}  // namespace qm
