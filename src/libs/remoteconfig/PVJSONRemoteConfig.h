#pragma once
#include <optional>
#include <string>

#include "libs/remoteconfig/PVBaseRemoteConfig.h"

namespace qm {

// JSON text to a value; nothing (and the reason in error) when it does not parse.
std::optional<Value> JSONDecode(const Value::Data& data, std::string* error = nullptr);

// A remote configuration whose document is JSON.
class PVJSONRemoteConfig : public PVBaseRemoteConfig {
public:
    PVJSONRemoteConfig() = default;
    // Logs "Parse error: ..." and gives nothing when the document is no JSON.
    std::optional<Value> parseDownloadedData(const Value::Data& data) override;
};

}  // namespace qm
