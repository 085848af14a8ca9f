/*
 * Formats log messages and passes them to standard error, a file and registered sinks. write(),
 * once() and summarised() all end in emit(), the latter two after deciding whether the line is
 * due. One LogState behind one mutex holds the settings and the records of what was already said.
 * That mutex is not recursive, so the functions here release it before they log.
 */
#include "core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sys/time.h>

#include "core/Clock.h"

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
    struct Summary {
        int shown = 0;       // lines written in full since the kind started (afresh)
        long left = 0;       // lines not written since the last line of the kind that was
        double last = 0;     // when a line of the kind was last written
        double lastSeen = 0; // when one last came
    };
    std::map<std::string, Summary> summaries;
};

// Built on first use, so logging works even while other static objects are being constructed.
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

// Control characters as C escapes, so that a message is always one line.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: as signed chars, bytes from 0x80 up would fall below 0x20 and
    // UTF-8 text would be escaped.
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out.push_back(char(c));
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                char hex[8];
                snprintf(hex, sizeof hex, "\\x%02x", c);
                out += hex;
            }
        }
    }
    return out;
}

void emit(LogLevel level, const char* format, va_list args) {
    // A longer message is cut to 2047 bytes. Escaping comes afterwards and may lengthen it again.
    char buffer[2048];
    vsnprintf(buffer, sizeof buffer, format, args);
    const std::string message = escaped(buffer);

    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (level >= s.minimum) {
        timeval tv{};
        gettimeofday(&tv, nullptr);
        tm local{};
        localtime_r(&tv.tv_sec, &local);
        char stamp[32];
        strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
        char prefix[64];
        snprintf(prefix, sizeof prefix, "%s.%03d [%s] ", stamp, int(tv.tv_usec / 1000), levelName(level));
        const std::string line = prefix + message + "\n";
        if (s.toStderr) fputs(line.c_str(), stderr);
        if (s.file.is_open()) {
            s.file << line;
            // Flushed line by line, so that a crash does not lose the lines before it.
            s.file.flush();
        }
    }
    // Sinks get messages of every level, whatever the minimum. They run with the mutex held, so a
    // sink must not log or add or remove sinks.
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
        // The key is used up here even if the level then keeps the line out of the log.
        if (!s.seen.insert(key).second) return;
    }
    va_list args;
    va_start(args, format);
    emit(level, format, args);
    va_end(args);
}

void Log::summarised(const std::string& kind, LogLevel level, const char* format, ...) {
    const double now = Clock::shared().monotonic();
    long left = 0;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        auto& summary = s.summaries[kind];
        // After a quiet period with nothing left to report, the kind starts afresh. This compares
        // with the previous arrival, so lastSeen may be updated only afterwards.
        if (summary.shown > 0 && summary.left == 0 && now - summary.lastSeen >= kSummaryPeriod) summary = {};
        summary.lastSeen = now;
        if (summary.shown < kSummaryFirstLines) {
            ++summary.shown;
            summary.last = now;
        } else {
            ++summary.left;
            // Withheld lines are counted until a period has passed since the last written one. The
            // current line is included: after 40 withheld lines, the one that gets through reports
            // 41.
            if (now - summary.last < kSummaryPeriod) return;
            left = summary.left;
            summary.left = 0;
            summary.last = now;
        }
    }
    char buffer[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Passed through "%s" because the finished text may itself contain percent signs.
    if (left == 0) write(level, "%s", buffer);
    else write(level, "%s: %ld more like this since the last one written; the latest: %s", kind.c_str(), left, buffer);
}

bool Log::setFile(const std::filesystem::path& path) {
    bool opened = true;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        if (s.file.is_open()) s.file.close();
        // An empty path just closes the current file and counts as success.
        if (!path.empty()) {
            s.file.open(path, std::ios::app);
            opened = s.file.is_open();
        }
    }
    // Logged only after the lock is released, since write() takes it again.
    if (!opened) write(LogLevel::Warning, "cannot write the log file %s; logging to standard error only", path.c_str());
    return opened;
}

// Applies to standard error and the file, not to sinks.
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
    // Numbers are not reused, so an old id cannot remove a newer sink.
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

// Counts of withheld lines not yet reported are dropped too.
void Log::resetSummaries() {
    std::lock_guard lock(state().mutex);
    state().summaries.clear();
}

std::string excerpt(std::string_view text, size_t limit) {
    // The limit applies before escaping, so no escape is cut in half. With limit 4, "abcdef" gives
    // "abcd...(6 bytes)".
    if (text.size() <= limit) return escaped(text);
    return escaped(text.substr(0, limit)) + "...(" + std::to_string(text.size()) + " bytes)";
}

}  // namespace qm
