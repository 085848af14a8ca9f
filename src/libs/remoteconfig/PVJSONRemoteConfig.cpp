#include "libs/remoteconfig/PVJSONRemoteConfig.h"

#include "core/Json.h"
#include "core/Log.h"

namespace qm {

std::optional<Value> JSONDecode(const Value::Data& data, std::string* error) {
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    return parseJson(text, error);
}

std::optional<Value> PVJSONRemoteConfig::parseDownloadedData(const Value::Data& data) {
    std::string error;
    std::optional<Value> document = JSONDecode(data, &error);
    if (!document) QM_LOG_ERROR("Parse error: %s", error.c_str());
    return document;
}

}  // namespace qm
