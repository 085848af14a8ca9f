/*
 * Turns each analytics call into a small dictionary and passes it to append, which stamps the
 * time, writes it as one line of JSON and closes the file again. Calls may come from several
 * threads; the mutex guards the file and the failure flag.
 */
#include "platform/desktop/JsonLinesAnalyticsService.h"

#include <cstdio>
#include <system_error>

#include "core/Clock.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Paths.h"

namespace qm {

JsonLinesAnalyticsService::JsonLinesAnalyticsService() : JsonLinesAnalyticsService(defaultFile()) {}

JsonLinesAnalyticsService::JsonLinesAnalyticsService(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path JsonLinesAnalyticsService::defaultFile() {
    return Paths::shared().applicationSupport() / "analytics-service.jsonl";
}

void JsonLinesAnalyticsService::startSession(const std::string&) {
    Value line = Value::dictionary();
    line.set("session", "start");
    append(std::move(line));
}

void JsonLinesAnalyticsService::logEvent(const std::string& name) {
    Value line = Value::dictionary();
    line.set("event", name);
    append(std::move(line));
}

void JsonLinesAnalyticsService::logEventWithParameters(const std::string& name, const Value& parameters) {
    Value line = Value::dictionary();
    line.set("event", name);
    // A null value leaves the key out, so such an event looks the same as one from logEvent.
    if (!parameters.isNull()) line.set("parameters", parameters);
    append(std::move(line));
}

void JsonLinesAnalyticsService::append(Value line) {
    line.set("time", Clock::shared().now());
    // Built before the lock is taken, so threads wait for the file work alone. Lines can therefore
    // stand slightly out of time order.
    std::string text = toJson(line) + "\n";
    std::lock_guard lock(mutex_);
    // The error is not looked at: if the folder is missing, fopen fails and is reported below.
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::FILE* out = std::fopen(file_.c_str(), "a");
    bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Output is buffered, so a full disk may show up only when fclose flushes; a write counts once
    // both have succeeded.
    if (out && std::fclose(out) != 0) written = false;
    if (!written && !failureLogged_) {
        // Once: a full disk would otherwise log every event.
        failureLogged_ = true;
        QM_LOG_ERROR("analytics service: cannot append to %s", file_.c_str());
    }
}

}  // namespace qm
