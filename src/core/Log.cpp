#include "core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sys/time.h>

namespace qm {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    std::set<std::string> seen;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void emit(LogLevel level, const char* format, va_list args) {
    char buffer[2048];
    vsnprintf(buffer, sizeof buffer, format, args);
    std::string message(buffer);

    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (level >= s.minimum) {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        tm local{};
        localtime_r(&tv.tv_sec, &local);
        char stamp[32];
        strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
        char line[2200];
        snprintf(line, sizeof line, "%s.%03d [%s] %s\n", stamp, int(tv.tv_usec / 1000), levelName(level), buffer);
        if (s.toStderr) fputs(line, stderr);
        if (s.file.is_open()) {
            s.file << line;
            s.file.flush();
        }
    }
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

}  // namespace

void Log::write(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(level, format, args);
    va_end(args);
}

void Log::once(const std::string& key, LogLevel level, const char* format, ...) {
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.seen.insert(key).second) return;
    }
    va_list args;
    va_start(args, format);
    emit(level, format, args);
    va_end(args);
}

void Log::setFile(const std::filesystem::path& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void Log::setMinimumLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().minimum = level;
}

void Log::setStderr(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().toStderr = enabled;
}

int Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

void Log::resetOnce() {
    std::lock_guard lock(state().mutex);
    state().seen.clear();
}

}  // namespace qm
