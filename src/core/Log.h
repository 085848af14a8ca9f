#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace qm {

enum class LogLevel { Debug, Info, Warning, Error };

// Plain text lines to standard error and, once set, a log file in the data folder.
class Log {
public:
    static void write(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Logs only the first time this key is seen (missing textures, default frame grids).
    static void once(const std::string& key, LogLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    static void setFile(const std::filesystem::path& path);
    static void setMinimumLevel(LogLevel level);
    static void setStderr(bool enabled);
    // Extra receivers of every line (tests use this to see logged errors).
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int addSink(Sink sink);
    static void removeSink(int id);
    static void resetOnce();
};

}  // namespace qm

#define QM_LOG_DEBUG(...) ::qm::Log::write(::qm::LogLevel::Debug, __VA_ARGS__)
#define QM_LOG_INFO(...) ::qm::Log::write(::qm::LogLevel::Info, __VA_ARGS__)
#define QM_LOG_WARN(...) ::qm::Log::write(::qm::LogLevel::Warning, __VA_ARGS__)
#define QM_LOG_ERROR(...) ::qm::Log::write(::qm::LogLevel::Error, __VA_ARGS__)
