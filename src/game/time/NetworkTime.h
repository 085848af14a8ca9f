#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// The game's server-time query. Each sync runs on a serial background queue of
// its own, asks the configured time servers in turn and publishes the offset to
// both holders (chapter map and gear tables) together, on the main thread.
// "Now" of the timed features, seconds since 2001-01-01 UTC: the device clock plus
// the server-time offset once one was retrieved (the chapter map's copy).
double networkNow();

class NetworkTime {
public:
    static constexpr const char* kQueueLabel = "com.brindlemoor.ntp";

    // What AppDelegate::syncTime runs: starts one query and returns at once.
    static void syncTime();
    // The query itself (blocking; runs on the sync queue). Posts the outcome to
    // the main loop and answers whether a server answered.
    static bool syncBlock();
    // Publishes an outcome to both holders at once (main thread).
    static void publish(bool retrieved, double offsetSeconds);

    // Says once in the log that a check is waiting for the network time, and on which time
    // servers (or that none is set). `check` names the waiting check, e.g. "Two players".
    static void explainMissingTime(const char* check);

    // Settings: "ntp.hosts" (list), "ntp.timeoutMs", "ntp.port".
    static std::vector<std::string> hosts();
    static int timeoutInMs();
    static uint16_t port();

    // The game is ending: running queries give up at once (a slow name server
    // included) and no new one starts, so none holds the exit.
    static void stop();

    static size_t runningSyncs();  // main thread
    static void reset();           // tests: waits for running syncs and forgets them; undoes stop
};

}  // namespace qm
