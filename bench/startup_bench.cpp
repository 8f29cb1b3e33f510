// Launch to the first frame shown, and peak memory, of the game against the bare SDL2 + OpenGL
// program (bare_gl.cpp), each a fresh process on SDL's offscreen driver with silent sound. The
// ratio lines compare the launch time ("launch_s") and the peak resident memory
// ("peak_rss_mb") of each _Engine benchmark with its _Baseline.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct Launch {
    double seconds = 0;
    double peakMegabytes = 0;
    bool ok = false;
};

// The most resident memory the process has had since it started its program ("VmHWM"), or 0.
double PeakMegabytes(const std::string& statusFile) {
    std::ifstream status(statusFile);
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024;  // kB
        }
    }
    return 0;
}

Launch Run(std::vector<std::string> arguments) {
    std::vector<std::string> environment{"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null"};
    for (char** variable = environ; *variable; ++variable) {
        environment.emplace_back(*variable);
    }
    const auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (std::string& text : texts) {
            list.push_back(text.data());
        }
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Launch launch;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), envp.data()) == 0) {
        // The peak is read from the running child: the exit's resource usage would count
        // this program's own size, which the child had before it started the game.
        const std::string status = "/proc/" + std::to_string(child) + "/status";
        int exit = 0;
        while (waitpid(child, &exit, WNOHANG) == 0) {
            launch.peakMegabytes = std::max(launch.peakMegabytes, PeakMegabytes(status));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        launch.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        launch.ok = WIFEXITED(exit) && WEXITSTATUS(exit) == 0;
    }
    posix_spawn_file_actions_destroy(&quiet);
    return launch;
}

void Launches(benchmark::State& state, const std::vector<std::string>& arguments) {
    double seconds = 0;
    double peak = 0;
    int runs = 0;
    for (auto _ : state) {
        const Launch launch = Run(arguments);
        if (!launch.ok) {
            state.SkipWithError(("cannot run " + arguments.front()).c_str());
            return;
        }
        state.SetIterationTime(launch.seconds);
        seconds += launch.seconds;
        peak = std::max(peak, launch.peakMegabytes);
        ++runs;
    }
    state.counters["launch_s"] = seconds / runs;
    state.counters["peak_rss_mb"] = peak;
}

const std::string kGame = LONGSHOT_GAME_PROGRAM;
const std::string kBare = LONGSHOT_BARE_GL_PROGRAM;
// Level 15 let go and played for a second, in the window.
const std::string kGamePlayScenario =
    (std::filesystem::path(__FILE__).parent_path() / "gameplay_after_go.json").string();

void BareProgram(benchmark::State& state) {
    Launches(state, {kBare});
}

// The splash's first frame.
void BM_StartScene_Engine(benchmark::State& state) {
    Launches(state, {kGame, "--frames", "1"});
}
// The main menu's first frame, started directly (the splash's 3 s timer left out).
void BM_MenuScene_Engine(benchmark::State& state) {
    Launches(state, {kGame, "--scene", "MainMenu", "--frames", "1"});
}
// Mostly memory: GamePlay let go, a second of play.
void BM_GamePlayScene_Engine(benchmark::State& state) {
    Launches(state, {kGame, "--scenario", kGamePlayScenario});
}

constexpr int kLaunches = 5;

}  // namespace

BENCHMARK(BM_StartScene_Engine)
    ->UseManualTime()
    ->Iterations(kLaunches)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareProgram)
    ->Name("BM_StartScene_Baseline")
    ->UseManualTime()
    ->Iterations(kLaunches)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuScene_Engine)
    ->UseManualTime()
    ->Iterations(kLaunches)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareProgram)
    ->Name("BM_MenuScene_Baseline")
    ->UseManualTime()
    ->Iterations(kLaunches)
    ->Unit(benchmark::kMillisecond);
// Fewer launches of a whole second of play; the baseline takes as many, so the names pair up
// for the ratio lines.
constexpr int kGamePlayLaunches = 3;
BENCHMARK(BM_GamePlayScene_Engine)
    ->UseManualTime()
    ->Iterations(kGamePlayLaunches)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareProgram)
    ->Name("BM_GamePlayScene_Baseline")
    ->UseManualTime()
    ->Iterations(kGamePlayLaunches)
    ->Unit(benchmark::kMillisecond);
