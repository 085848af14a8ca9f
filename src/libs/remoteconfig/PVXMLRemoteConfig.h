#pragma once
#include <optional>
#include <string>

#include "libs/remoteconfig/PVBaseRemoteConfig.h"

namespace qm {

// A remote configuration whose document is XML, read as nested dictionaries:
// {root element name: element}, where an element is a dictionary of its
// attributes, its child elements by name (a list when a name repeats) and its
// trimmed text under "text". Entities are not expanded, nothing is fetched.
class PVXMLRemoteConfig : public PVBaseRemoteConfig {
public:
    static constexpr const char* kTextKey = "text";

    PVXMLRemoteConfig() = default;
    std::optional<Value> parseDownloadedData(const Value::Data& data) override;

    static std::optional<Value> dictionaryFromXml(const Value::Data& data, std::string* error = nullptr);
};

}  // namespace qm
