// Draws the placeholder art and synthesises the sounds named in
// resources/assets.json, into the build's generated folder:
//   quietmeridian-assetgen --manifest resources/assets.json --out build/generated [--jobs N] [--only a,b]
// The same manifest always gives the same bytes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ArtBook.h"
#include "Output.h"

namespace {

// Filled once by parse, then only read, by main and by its worker threads. Just manifest and out
// are required; the other fields have usable defaults.
struct Options {
    std::string manifest;
    std::string out;
    // Zero or less leaves the thread count to main, which picks it from the hardware.
    int jobs = 0;
    // Empty means no filter, so every job runs.
    std::set<std::string> only;
    bool quiet = false;
    bool clean = false;
    bool timings = false;
};

// Returns false on an unknown flag, a flag without its value, or a missing manifest or out path.
// The options may be half filled by then, so main exits with the usage text.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i onto the value, so the loop's own ++i then steps past it: with --out at 1 and
        // its folder at 2, the next flag is read from 3.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--manifest") {
            if (!value(o.manifest)) return false;
        } else if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--jobs") {
            if (!value(v)) return false;
            o.jobs = std::atoi(v.c_str());
        } else if (a == "--only") {
            if (!value(v)) return false;
            std::stringstream ss(v);
            std::string item;
            // Empty pieces are dropped, so "a,,b" gives a and b. Repeated --only flags add to the
            // same set.
            while (std::getline(ss, item, ','))
                if (!item.empty()) o.only.insert(item);
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--timings") {
            o.timings = true;
        } else if (a == "--clean") {
            o.clean = true;
        } else {
            return false;
        }
    }
    return !o.manifest.empty() && !o.out.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: quietmeridian-assetgen --manifest FILE --out DIR [--jobs N] [--only NAME,...] [--clean] [--quiet]\n";
        return 2;
    }
    nlohmann::json manifest;
    try {
        std::ifstream in(o.manifest);
        if (!in) {
            std::cerr << "assetgen: cannot read " << o.manifest << "\n";
            return 1;
        }
        manifest = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << o.manifest << " is not valid JSON: " << e.what() << "\n";
        return 1;
    }
    auto started = std::chrono::steady_clock::now();
    std::vector<qm::assetgen::ArtJob> jobs = qm::assetgen::ArtBook::jobs(manifest);
    if (!o.only.empty())
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const auto& j) { return !o.only.count(j.name); }),
                   jobs.end());
    // The dearest first, so the threads finish together.
    std::stable_sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a.cost > b.cost; });

    // Skipped under --only, since that run would not rebuild the other assets it had deleted. It
    // has to come before any job writes.
    if (o.clean && o.only.empty()) {
        // Files of names the manifest no longer lists must not linger.
        std::error_code ec;
        for (const char* folder : {"images", "atlases", "sounds"}) std::filesystem::remove_all(std::filesystem::path(o.out) / folder, ec);
    }
    qm::assetgen::Output output(o.out, manifest);
    // A positive --jobs is used as given. Otherwise the count is held to 1 to 8: 16 hardware
    // threads give 8, and an unknown count, reported as 0, gives 1.
    int threads = o.jobs > 0 ? o.jobs : int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    std::atomic<size_t> next{0};
    std::mutex errorsLock;
    std::vector<std::string> errors;
    auto work = [&]() {
        // The atomic increment hands each index to one thread only, and jobs is not changed while
        // they run, so reading it needs no lock.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            std::string error;
            bool ok = false;
            auto jobStart = std::chrono::steady_clock::now();
            // An exception leaving a thread's function would end the whole program; caught here,
            // it becomes that job's error and the thread goes on.
            try {
                ok = qm::assetgen::ArtBook::make(output, jobs[i], &error);
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (o.timings) {
                double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - jobStart).count();
                // The lock that guards errors also covers the timing lines.
                std::lock_guard<std::mutex> lock(errorsLock);
                std::printf("%8.3f s  %s\n", s, jobs[i].name.c_str());
            }
            if (!ok) {
                std::lock_guard<std::mutex> lock(errorsLock);
                errors.push_back(jobs[i].name + ": " + (error.empty() ? "failed" : error));
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(work);
    // After the joins no worker can touch errors, so it is read below without the lock.
    for (auto& t : pool) t.join();

    // Threads finish in varying order; sorting keeps the report steady between runs.
    std::sort(errors.begin(), errors.end());
    for (const auto& e : errors) std::cerr << "assetgen: " << e << "\n";
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!o.quiet)
        std::printf("assetgen: %zu assets in %.1f s on %d threads%s\n", jobs.size(), seconds, threads,
                    errors.empty() ? "" : " (with errors)");
    return errors.empty() ? 0 : 1;
}
