// The game as the player meets it, whole processes: launch straight into chapter
// 1, mission 1 and stop after its first frame (`--frames 1`), beside the bare
// SDL2 + OpenGL ES program that opens the same context and draws one frame, in
// the same run. One iteration runs each program once on SDL's offscreen driver.
//   launch: from the start of the process to its first line on standard output
//           (the game prints its result line right after the last frame)
//   exit:   from that line to the end of the process
// With QM_BASELINE_GAME set to another build of the game (an older commit), each
// iteration runs it too, in turn with the others, on its own data folder
// (baseline_launch_ms, baseline_exit_ms): a before and after under the same load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double launch = -1;  // seconds to the first line
    double whole = -1;   // seconds to the end
    bool ok = false;
};

Run runProgram(std::vector<std::string> args) {
    using Clock = std::chrono::steady_clock;
    Run run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof(buffer))) > 0) {
        if (run.launch < 0 && std::string_view(buffer, size_t(n)).find('\n') != std::string_view::npos)
            run.launch = std::chrono::duration<double>(Clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.whole = std::chrono::duration<double>(Clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.launch >= 0;
    return run;
}

void BM_LaunchToFirstMissionFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto data = std::filesystem::temp_directory_path() / ("qm-launch-bench-" + std::to_string(getpid()));
    const std::vector<std::string> game = {QM_GAME_EXECUTABLE, "--data-dir", data.string(), "--chapter", "1",
                                           "--mission", "1", "--frames", "1"};
    runProgram(game);  // a player who has played before: the record and the folders exist
    const char* baselineGame = std::getenv("QM_BASELINE_GAME");
    std::vector<std::string> baseline;
    if (baselineGame && *baselineGame) {
        baseline = game;
        baseline[0] = baselineGame;
        baseline[2] = data.string() + "-baseline";
        runProgram(baseline);
    }
    for (auto _ : state) {
        const Run bare = runProgram({QM_BARE_EXECUTABLE});
        const Run before = baseline.empty() ? Run{} : runProgram(baseline);
        const Run run = runProgram(game);
        if (!bare.ok || !run.ok || (!baseline.empty() && !before.ok)) {
            state.SkipWithError("a program did not run to its end");
            break;
        }
        if (!baseline.empty()) {
            state.counters["baseline_launch_ms"] = before.launch * 1e3;
            state.counters["baseline_exit_ms"] = (before.whole - before.launch) * 1e3;
        }
        state.SetIterationTime(run.launch);
        state.counters["bare_ms"] = bare.whole * 1e3;
        state.counters["exit_ms"] = (run.whole - run.launch) * 1e3;
        state.counters["whole_ms"] = run.whole * 1e3;
        state.counters["launch_over_bare"] = run.launch / bare.whole;
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    if (!baseline.empty()) std::filesystem::remove_all(baseline[2], ec);
}
BENCHMARK(BM_LaunchToFirstMissionFrame)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace
