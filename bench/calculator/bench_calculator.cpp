// The calculator's speed:
//   - one full event of the calculator window on the headless backend: a
//     step of the basic salary's spin (the runtime's handling, the
//     controller, the recalculation of all three columns and the redisplay);
//   - a user keying in an amount and leaving the field with Tab (field
//     completion, the Accepted and Selected events, each recalculated);
//   - the whole program on the Qt backend, offscreen, from start to close
//     (calc-driver --qt with a script that only closes), with the peak
//     memory of that process;
//   - the same with one report through the print preview (an amount, Print,
//     OK in the filter window, the preview at 100 % left with Exit, then
//     close), with the peak memory of that process after one preview.
// Targets: under 200 microseconds per event, under 300 ms start to close,
// peak memory under 80 MB, and under 45 MB after one preview.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "common/program/program_globals.h"
#include "calculator/window/income_calc_window.h"
#include "backends/headless/headless.h"
#include "platform/runtime/runtime.h"

extern char** environ;

namespace {

using namespace quorva;

// Runs the calculator on the headless backend; `act` is called each time
// the window waits for input and gives it one action, until it returns false.
template <typename Act>
void RunCalculator(Act act)
{
    rt::HeadlessBackend screen;
    IncomeCalcWindow controller;
    bool closing = false;
    screen.set_script([&](rt::HeadlessBackend& s) {
        if (closing) return false;
        if (!act(s, controller)) {
            closing = true;
            s.close();
        }
        return true;
    });
    controller.RunProcedure();
}

void BM_SpinStepEvent(benchmark::State& state)
{
    bool up = true;
    RunCalculator([&](rt::HeadlessBackend&, IncomeCalcWindow& controller) {
        if (!state.KeepRunning()) return false;
        rt::input::spin(controller.procedure_window(), controller.controls().monthlySalary,
                        up ? rt::SpinDirection::Up : rt::SpinDirection::Down);
        up = !up;
        return true;
    });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpinStepEvent)->Unit(benchmark::kMicrosecond);

void BM_TypeAmountAndTab(benchmark::State& state)
{
    long long amount = 20000;
    RunCalculator([&](rt::HeadlessBackend&, IncomeCalcWindow& controller) {
        if (!state.KeepRunning()) return false;
        rt::Window& window = controller.procedure_window();
        const int salary = controller.controls().monthlySalary;
        rt::input::focus(window, salary);
        rt::input::text_edited(window, salary, std::to_string(amount++));
        rt::input::key(window, rt::TabKey);
        return true;
    });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeAmountAndTab)->Unit(benchmark::kMicrosecond);

// Runs the program on the Qt backend with `script` (calc-driver --qt), in a
// process of its own, for each iteration; reports the wall time per run and
// the largest peak memory seen. The script must end the program through the
// calculator's close box.
void RunProgramQt(benchmark::State& state, const std::string& script_text)
{
    char folder[] = "/tmp/qv-bench-calculator.XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string work = folder;
    const std::string xdg = work + "/xdg";
    mkdir(xdg.c_str(), 0700);
    const std::string script = work + "/script.txt";
    std::ofstream(script) << script_text;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);

    const std::string driver = QV_CALC_DRIVER;
    long peak_kilobytes = 0;
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string qt = "--qt";
        std::string program = driver;
        std::string script_arg = script;
        char* argv[] = {program.data(), qt.data(), script_arg.data(), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, driver.c_str(), &actions, nullptr, argv, environ) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            state.SkipWithError("cannot start calc-driver");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        peak_kilobytes = std::max(peak_kilobytes, usage.ru_maxrss);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 2) {
            state.SkipWithError("the program did not end through its close box");
            break;
        }
    }
    state.counters["peak_MB"] = static_cast<double>(peak_kilobytes) / 1024.0;
    std::system(("rm -rf '" + work + "'").c_str());
}

void BM_ProgramStartToCloseQt(benchmark::State& state) { RunProgramQt(state, "close\n"); }
BENCHMARK(BM_ProgramStartToCloseQt)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_OnePreviewQt(benchmark::State& state)
{
    RunProgramQt(state, "type 20000\n"
                        "key Tab\n"
                        "click ?BUTTON1:2\n"
                        "click ?OK\n"
                        "wait\n"
                        "click ?EXIT\n"
                        "close\n");
}
BENCHMARK(BM_OnePreviewQt)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
