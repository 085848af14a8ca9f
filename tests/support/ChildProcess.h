#pragma once
#include <string>
#include <vector>

namespace qm::test {

// A program started by a test, its standard output and error read as it runs, so
// that several processes can play against each other and be waited for, line by line.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildProcess();  // kills what still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Reads what is there; waits until the output holds text or the time is up.
    bool waitForOutput(const std::string& text, double seconds);
    // As waitForOutput, on standard error (where the game logs).
    bool waitForErrors(const std::string& text, double seconds);
    const std::string& output();  // standard output so far
    const std::string& errors();  // standard error so far
    void kill(int signal);
    // Waits for the exit (killing it when the time is up); the exit code, or -signal.
    int wait(double seconds);

    // Several at once: waits until each one's output holds its text.
    static bool waitForAll(const std::vector<ChildProcess*>& children, const std::string& text, double seconds);

private:
    void pump(int timeoutMs);

    int pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    int status_ = 0;
    bool exited_ = false;
    std::string output_;
    std::string errors_;
};

}  // namespace qm::test

namespace qm::test {

// A UDP port on loopback that nothing holds now, drawn below the range the system
// hands out to sockets bound to port 0, so that no other test's socket takes it
// between this check and the game's own bind. It stays this test process's until it
// exits (a lock file in the temporary folder): two tests run side by side, from any
// build, never draw the same port, so that neither one's game meets the other's.
int freeLoopbackUdpPort();

}  // namespace qm::test
