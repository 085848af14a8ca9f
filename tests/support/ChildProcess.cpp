#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace qm::test {
namespace {

using Steady = std::chrono::steady_clock;

Steady::time_point deadlineIn(double seconds) {
    return Steady::now() + std::chrono::microseconds(int64_t(seconds * 1e6));
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    // A game started by a test asks no public time server: none, unless the test named its own
    // loopback one in QM_NTP_HOSTS (the child inherits it). A replay's move waits for the time
    // queries in flight with the game standing still, and a public lookup on a busy machine can
    // take seconds: long enough for a duel's peer to take the game for gone.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    if (!std::getenv("QM_NTP_HOSTS")) environment.emplace_back("QM_NTP_HOSTS=[]");
    std::vector<char*> environmentPointers;
    for (auto& e : environment) environmentPointers.push_back(e.data());
    environmentPointers.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, pointers.data(), environmentPointers.data()) == 0)
        pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    out_ = out[0];
    err_ = err[0];
    ::fcntl(out_, F_SETFL, ::fcntl(out_, F_GETFL) | O_NONBLOCK);
    ::fcntl(err_, F_SETFL, ::fcntl(err_, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exited_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
}

void ChildProcess::pump(int timeoutMs) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0) return;
    char buffer[4096];
    for (auto [fd, text] : {std::pair{out_, &output_}, std::pair{err_, &errors_}}) {
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text->append(buffer, size_t(n));
    }
}

bool ChildProcess::waitForOutput(const std::string& text, double seconds) {
    const auto deadline = deadlineIn(seconds);
    for (;;) {
        pump(0);
        if (output_.find(text) != std::string::npos) return true;
        if (Steady::now() >= deadline) return false;
        pump(20);
    }
}

bool ChildProcess::waitForErrors(const std::string& text, double seconds) {
    const auto deadline = deadlineIn(seconds);
    for (;;) {
        pump(0);
        if (errors_.find(text) != std::string::npos) return true;
        if (Steady::now() >= deadline) return false;
        pump(20);
    }
}

bool ChildProcess::waitForAll(const std::vector<ChildProcess*>& children, const std::string& text, double seconds) {
    const auto deadline = deadlineIn(seconds);
    for (;;) {
        bool all = true;
        for (ChildProcess* child : children) {
            child->pump(0);
            all = all && child->output_.find(text) != std::string::npos;
        }
        if (all) return true;
        if (Steady::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

const std::string& ChildProcess::output() {
    pump(0);
    return output_;
}

const std::string& ChildProcess::errors() {
    pump(0);
    return errors_;
}

void ChildProcess::kill(int signal) {
    if (pid_ > 0 && !exited_) ::kill(pid_, signal);
}

int ChildProcess::wait(double seconds) {
    if (pid_ <= 0) return -1;
    const auto deadline = deadlineIn(seconds);
    while (!exited_) {
        pump(0);
        pid_t done = ::waitpid(pid_, &status_, WNOHANG);
        if (done == pid_) {
            exited_ = true;
            break;
        }
        if (Steady::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
            exited_ = true;
            break;
        }
        pump(20);
    }
    pump(0);
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    if (WIFSIGNALED(status_)) return -WTERMSIG(status_);
    return -1;
}

}  // namespace qm::test

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <random>

namespace qm::test {

namespace {

// Takes the port's lock file for the rest of the process (the system lets go of it at the
// exit, however the process ends); false when another process holds it.
bool reservePort(int port) {
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ignored) / "qm-test-udp-ports";
    std::filesystem::create_directories(folder, ignored);
    const std::string file = (folder / std::to_string(port)).string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return true;  // no lock to be had: the bind check alone decides
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // kept open: held until the exit
    ::close(fd);
    return false;
}

}  // namespace

int freeLoopbackUdpPort() {
    std::random_device entropy;
    std::uniform_int_distribution<int> pick(10000, 19999);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int port = pick(entropy);
        if (!reservePort(port)) continue;
        int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        if (free) return port;
    }
    return 0;
}

}  // namespace qm::test
