/*
 * Leaves a crash report from inside a signal handler and picks it up at the next start. start
 * deals with the earlier report first, then fills the two static buffers and installs
 * onFatalSignal last, so the handler has its path and version line ready from the first signal on.
 * The handler uses only those buffers, its own stack and a file descriptor, through the small
 * write helpers here.
 */
#include "platform/desktop/SignalCrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <system_error>

#include "core/FileUtil.h"
#include "core/Log.h"
#include "core/Paths.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature; both end in the one
// name handlesSignals tests.
#define QM_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_UNDER_ASAN 1
#endif
#endif

namespace qm {
namespace {

// SIGABRT also brings in failed asserts and uncaught exceptions, which end in abort.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE};

// Filled before any handler is installed: the handler itself allocates nothing.
char crashPath[4096];
char versionLine[256];

// write may take only part of the text, so the loop goes on from where it stopped; an error drops
// the rest.
void writeText(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= size_t(n);
    }
}

// Builds the digits from the buffer's end backwards: 11 gives '1', then '1' before it. The do loop
// makes 0 print as "0".
void writeNumber(int fd, int value) {
    char digits[16];
    int i = sizeof digits - 1;
    digits[i] = '\0';
    bool negative = value < 0;
    // Negating as unsigned keeps the lowest int, whose positive counterpart no int can hold, from
    // overflowing.
    unsigned v = negative ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[--i] = char('0' + v % 10);
        v /= 10;
    } while (v && i > 1);
    if (negative) digits[--i] = '-';
    writeText(fd, digits + i);
}

const char* signalName(int signal) {
    switch (signal) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGABRT: return "SIGABRT";
        case SIGILL: return "SIGILL";
        case SIGFPE: return "SIGFPE";
        default: return "signal";
    }
}

// The signal is blocked while its handler runs, so the raise at the end takes effect on return,
// with the default action then in place.
void onFatalSignal(int signal) {
    // O_TRUNC keeps one report at a time, the newest; 0600 lets only the player's account read it.
    const int fd = ::open(crashPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeText(fd, "signal ");
        writeNumber(fd, signal);
        writeText(fd, " (");
        writeText(fd, signalName(signal));
        writeText(fd, ")\n");
        writeText(fd, versionLine);
        writeText(fd, "backtrace:\n");
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // Dies of the same signal, as without the handler.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

SignalCrashReporter::SignalCrashReporter(std::string version, std::filesystem::path dataFolder)
    : folder_(std::move(dataFolder)), version_(std::move(version)) {}

bool SignalCrashReporter::handlesSignals() {
#ifdef QM_UNDER_ASAN
    return false;
#else
    return true;
#endif
}

void SignalCrashReporter::start(const std::string&) {
    // Looked up here rather than in the constructor, and only when no folder was given.
    if (folder_.empty()) folder_ = Paths::shared().applicationSupport();
    const std::filesystem::path crash = folder_ / kCrashFile;
    std::error_code error;
    if (std::filesystem::exists(crash, error)) {
        std::string first = readFile(crash).value_or("");
        // The first line alone goes to the log, such as "signal 11 (SIGSEGV)"; a file without a
        // line break is taken whole.
        first = first.substr(0, first.find('\n'));
        QM_LOG_WARN("crash: the last run ended in a crash (%s); its report is %s", first.c_str(),
                    (folder_ / kSeenFile).string().c_str());
        // Moved before the handlers go in, so a new crash cannot overwrite it; an older kept
        // report is replaced.
        std::filesystem::rename(crash, folder_ / kSeenFile, error);
        if (error) QM_LOG_WARN("crash: the report stays where it was (%s)", error.message().c_str());
    }
    if (!handlesSignals()) {
        QM_LOG_INFO("crash: the sanitizer reports crashes in this build");
        return;
    }
    // The handler's open creates the file but not the folder.
    std::filesystem::create_directories(folder_, error);
    const std::string path = crash.string();
    // The terminating zero needs a place too: 4095 characters fit, 4096 do not.
    if (path.size() >= sizeof crashPath) {
        QM_LOG_WARN("crash: the data folder's path is too long for crash reports");
        return;
    }
    std::memcpy(crashPath, path.c_str(), path.size() + 1);
    std::snprintf(versionLine, sizeof versionLine, "version %s\n", version_.c_str());
    void* warm[1];
    ::backtrace(warm, 1);  // loads what backtrace needs now, not inside the handler
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    // The default action returns as the handler is entered, so a second fault of the same kind
    // inside it ends the process instead of calling it again.
    action.sa_flags = SA_RESETHAND;
    for (int signal : kFatalSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace qm
