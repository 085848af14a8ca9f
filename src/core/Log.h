#pragma once
#include <filesystem>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qm {

enum class LogLevel { Debug, Info, Warning, Error };

// Plain text lines to standard error and, once set, a log file in the data folder.
// Control characters in a message are written escaped (\n, \x1b), so that no
// text the game is handed can break or forge a line.
class Log {
public:
    static void write(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Logs only the first time this key is seen (missing textures, default frame grids).
    static void once(const std::string& key, LogLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Lines of one kind that may come in floods (one per campaign of a long list): the
    // first few are logged in full, then at most one line a minute that counts those
    // left out and shows the latest. After a quiet minute the kind starts afresh.
    static void summarised(const std::string& kind, LogLevel level, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    static constexpr int kSummaryFirstLines = 5;
    static constexpr double kSummaryPeriod = 60;  // seconds, on the shared clock's monotonic time
    // False (and said on standard error) when the file cannot be opened for writing.
    static bool setFile(const std::filesystem::path& path);
    static void setMinimumLevel(LogLevel level);
    static void setStderr(bool enabled);
    // Extra receivers of every line (tests use this to see logged errors).
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int addSink(Sink sink);
    static void removeSink(int id);
    static void resetOnce();
    static void resetSummaries();  // every summarised kind starts afresh
};

// Text handed from outside, fit to be echoed in a message: control characters
// escaped and, past `limit` bytes, cut with the length it had ("...(N bytes)").
std::string excerpt(std::string_view text, size_t limit = 64);

}  // namespace qm

#define QM_LOG_DEBUG(...) ::qm::Log::write(::qm::LogLevel::Debug, __VA_ARGS__)
#define QM_LOG_INFO(...) ::qm::Log::write(::qm::LogLevel::Info, __VA_ARGS__)
#define QM_LOG_WARN(...) ::qm::Log::write(::qm::LogLevel::Warning, __VA_ARGS__)
#define QM_LOG_ERROR(...) ::qm::Log::write(::qm::LogLevel::Error, __VA_ARGS__)
