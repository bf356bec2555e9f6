#pragma once
// Threads of the runtime: their numbers, the routines every thread runs at its
// start and at its end, and starting a thread that runs them.
//
// Per-thread variables are C++ thread_local objects: each thread gets its own
// copy when it starts. The thread routines give those copies their start
// values and create the objects a thread owns (start routines), and destroy
// them again (end routines). A module registers its pair once; every thread
// started with StartThread runs all start routines in the order they were
// registered, then its body, then all end routines in the order they were
// registered. The first thread (the one that runs main) has no StartThread:
// the process frame calls RunThreadStartRoutines before the program's main
// routine and RunThreadEndRoutines after it.
//
// Example: RegisterThreadRoutines(ModuleThreadSetup, ModuleThreadShutdown);
//          auto worker = StartThread([] { Work(); });  // setup, Work, shutdown
//          worker.join();

#include <functional>
#include <thread>

namespace rt {

// The calling thread's number: 1 for the process's first thread (the one
// that ran static initialisation), then 2, 3, ... in the order threads are
// started with StartThread or first ask for their number. Never reused.
int CurrentThreadNumber();

using ThreadRoutine = void (*)();

// Adds a start and an end routine (either may be null). Registering the same
// pair again changes nothing. Thread-safe.
void RegisterThreadRoutines(ThreadRoutine start, ThreadRoutine end);
// Removes a pair registered before (threads already running keep the list
// they started with).
void UnregisterThreadRoutines(ThreadRoutine start, ThreadRoutine end);

// Runs every registered start (end) routine on the calling thread.
void RunThreadStartRoutines();
void RunThreadEndRoutines();

// Starts a thread that runs the start routines, body, then the end routines
// (the end routines also run when body throws; the exception then ends the
// process as for any thread). The returned thread joins when destroyed.
std::jthread StartThread(std::function<void()> body);

} // namespace rt
