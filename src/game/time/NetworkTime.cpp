/*
 * Finds out how far the device clock is from the time servers and hands that offset to the game.
 * syncTime gives each query a serial queue of its own, where syncBlock asks an NtpServerPool and
 * posts the outcome to the main loop; publish then updates both holders there, and networkNow
 * reads the world map's one. The list of running queues has no lock, so starting, finishing and
 * resetting syncs belong on the main thread. The stop flag is atomic because the workers read it
 * while they wait.
 */
#include "game/time/NetworkTime.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/RunLoop.h"
#include "core/SerialQueue.h"
#include "core/Settings.h"
#include "game/time/NtpOffsetHolder.h"
#include "game/time/NtpServerPool.h"

namespace qm {

namespace {

constexpr int kDefaultTimeoutMs = 200;

// The queues of the syncs still running; each is released on the main thread
// once its query has posted its outcome.
struct RunningSync {
    uint64_t id;
    std::shared_ptr<SerialQueue> queue;
};

std::vector<RunningSync>& runningQueues() {
    static std::vector<RunningSync> queues;
    return queues;
}

uint64_t nextSyncId = 1;

std::atomic<bool> stopping{false};

// Whole seconds only: 1999 ms gives 1970-01-01T00:00:01Z.
std::string utcText(uint64_t msSince1970) {
    std::time_t seconds = std::time_t(msSince1970 / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

std::vector<std::string> NetworkTime::hosts() {
    std::vector<std::string> list;
    for (const Value& host : Settings::shared().get("ntp.hosts").asArray()) {
        if (host.isString() && !host.asString().empty()) list.push_back(host.asString());
    }
    return list;
}

int NetworkTime::timeoutInMs() {
    int64_t ms = Settings::shared().getInt("ntp.timeoutMs", kDefaultTimeoutMs);
    // A value outside 1 to 10000 is replaced by the default, not moved to the nearest limit: 10001
    // gives 200.
    return ms > 0 && ms <= 10000 ? int(ms) : kDefaultTimeoutMs;
}

uint16_t NetworkTime::port() {
    int64_t port = Settings::shared().getInt("ntp.port", NtpClient::kDefaultPort);
    // The range is checked before the narrowing, which would otherwise turn 65536 into port 0.
    return port > 0 && port <= 65535 ? uint16_t(port) : NtpClient::kDefaultPort;
}

void NetworkTime::explainMissingTime(const char* check) {
    const std::vector<std::string> list = hosts();
    if (list.empty()) {
        // Both messages share one key, so the first of them logged stands for the later ones,
        // whichever check is waiting.
        Log::once("ntp.notime", LogLevel::Warning,
                  "%s: the network check waits for the network time, and no time server is set (ntp.hosts)", check);
        return;
    }
    std::string names;
    for (const std::string& host : list) names += (names.empty() ? "" : ", ") + host;
    Log::once("ntp.notime", LogLevel::Warning,
              "%s: the network check waits for the network time; no time server has answered yet (asked: %s, port %u)",
              check, names.c_str(), unsigned(port()));
}

double networkNow() {
    double now = Clock::shared().sinceReferenceDate();
    const NtpOffsetHolder::State offset = worldMapNtpOffset().state();
    // Until an offset has been retrieved, the device clock is returned unchanged.
    if (offset.retrieved) now += offset.offset;
    return now;
}

void NetworkTime::publish(bool retrieved, double offsetSeconds) {
    for (NtpOffsetHolder* holder : {&gearTablesNtpOffset(), &worldMapNtpOffset()}) {
        if (retrieved)
            holder->setNtpOffset(offsetSeconds);
        else
            holder->setNtpOffset_retrieved(false);
    }
}

bool NetworkTime::syncBlock() {
    NtpServerPool pool(hosts(), timeoutInMs());
    pool.setPort(port());
    pool.setStopCheck([] { return stopping.load(); });
    if (pool.requestTimeFromPool()) {
        QM_LOG_INFO("NTP Offset: %lld ms Date: %s", static_cast<long long>(pool.clockOffsetInMs()),
                    utcText(pool.ntpTimeInMs()).c_str());
        // The pool counts in milliseconds and the holders in seconds: 1500 becomes 1.5. The task
        // copies the number, as it may run after this method and its pool are gone.
        double offset = double(pool.clockOffsetInMs()) / 1000.0;
        RunLoop::main().post([offset] { publish(true, offset); });
        return true;
    }
    RunLoop::main().post([] { publish(false, 0); });
    return false;
}

void NetworkTime::syncTime() {
    if (stopping) return;
    auto queue = std::make_shared<SerialQueue>(kQueueLabel);
    uint64_t id = nextSyncId++;
    runningQueues().push_back(RunningSync{id, queue});
    queue->async([id] {
        syncBlock();
        RunLoop::main().post([id] {
            auto& queues = runningQueues();
            // Looked up by id, not by position, because syncs may finish in a different order than
            // they started. After a reset the entry is gone and there is nothing to release.
            auto it = std::find_if(queues.begin(), queues.end(), [id](const RunningSync& s) { return s.id == id; });
            if (it == queues.end()) return;
            // Released here, on the main thread: its worker has nothing left to run.
            std::shared_ptr<SerialQueue> finished = std::move(it->queue);
            queues.erase(it);
        });
    });
}

void NetworkTime::stop() { stopping = true; }

size_t NetworkTime::runningSyncs() { return runningQueues().size(); }

void NetworkTime::reset() {
    // The stop flag is lowered only after this, so that queries told to give up still see it while
    // the queues are being waited for.
    runningQueues().clear();  // each queue finishes its query before it goes
    stopping = false;
    worldMapNtpOffset().reset();
    gearTablesNtpOffset().reset();
}

}  // namespace qm
