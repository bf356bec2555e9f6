#include "thread.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace rt {

namespace {

// Static initialisation runs on the process's first thread; that thread is
// number 1 whichever thread asks first.
const std::thread::id g_first_thread = std::this_thread::get_id();
std::atomic<int> g_next_number{2};
thread_local int t_number = 0;

struct RoutinePair {
    ThreadRoutine start;
    ThreadRoutine end;
    friend bool operator==(const RoutinePair&, const RoutinePair&) = default;
};

std::mutex& RoutinesMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<RoutinePair>& Routines()
{
    static std::vector<RoutinePair> routines;
    return routines;
}

std::vector<RoutinePair> RoutinesSnapshot()
{
    std::lock_guard<std::mutex> lock(RoutinesMutex());
    return Routines();
}

void RunStarts(const std::vector<RoutinePair>& routines)
{
    for (const RoutinePair& pair : routines) {
        if (pair.start) pair.start();
    }
}

void RunEnds(const std::vector<RoutinePair>& routines)
{
    for (const RoutinePair& pair : routines) {
        if (pair.end) pair.end();
    }
}

} // namespace

int CurrentThreadNumber()
{
    if (t_number == 0) {
        t_number = std::this_thread::get_id() == g_first_thread ? 1 : g_next_number.fetch_add(1);
    }
    return t_number;
}

void RegisterThreadRoutines(ThreadRoutine start, ThreadRoutine end)
{
    if (!start && !end) return;
    std::lock_guard<std::mutex> lock(RoutinesMutex());
    auto& routines = Routines();
    const RoutinePair pair{start, end};
    if (std::find(routines.begin(), routines.end(), pair) == routines.end()) routines.push_back(pair);
}

void UnregisterThreadRoutines(ThreadRoutine start, ThreadRoutine end)
{
    std::lock_guard<std::mutex> lock(RoutinesMutex());
    auto& routines = Routines();
    std::erase(routines, RoutinePair{start, end});
}

void RunThreadStartRoutines() { RunStarts(RoutinesSnapshot()); }

void RunThreadEndRoutines() { RunEnds(RoutinesSnapshot()); }

std::jthread StartThread(std::function<void()> body)
{
    // The number is taken here so that threads are numbered in start order.
    const int number = g_next_number.fetch_add(1);
    return std::jthread([number, body = std::move(body)] {
        t_number = number;
        // The thread keeps the routine list it started with, so a routine
        // registered meanwhile never runs its end without its start.
        const std::vector<RoutinePair> routines = RoutinesSnapshot();
        struct EndRoutines {
            const std::vector<RoutinePair>& list;
            ~EndRoutines() { RunEnds(list); }
        };
        RunStarts(routines);
        EndRoutines ends{routines};
        body();
    });
}

} // namespace rt
