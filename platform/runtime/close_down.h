#pragma once
// Ending the program from outside: the termination signals and the desktop
// session's end. Either raises EVENT_CloseDown to every open window, so that
// each closes through its controller (OnCloseRequest, then its procedure's
// shutdown with whatever it saves) and the procedures return one after the
// other, as when the user closes them, innermost first.
//
// How the request reaches the event loops:
// - The signal handlers only note the request and write a byte to a pipe
//   (both async-signal-safe). A backend that blocks in a native wait watches
//   CloseDownWakeDescriptor, so that the wait ends.
// - The event loop takes the request before it takes the user's input: every
//   window open then gets EVENT_CloseDown at the back of its queue (an outer
//   window's waits there until its loop runs again), and a window opened
//   while the close-down goes on gets one as it opens.
// - Once a close-down was requested, a further termination signal ends the
//   process at once, by the signal's default action.
//
// Usage:
//   rt::InstallCloseDownSignals();   // at start-up, before the first window
//   ...                              // kill -TERM: the windows close, INCOMECALC returns

namespace rt {

// SIGTERM, SIGHUP and SIGINT request a close-down (and a second one ends the
// process); one that the process was started ignoring stays ignored. Safe to
// call more than once.
void InstallCloseDownSignals();

// Requests a close-down from the event loop's own thread (a backend that
// hears of the desktop session's end).
void RequestCloseDown();

// True while a requested close-down waits for the event loop. Empties the
// wake-up pipe, so a backend that woke on it calls this.
bool CloseDownPending();

// Readable while a close-down request waits (a backend watches it for
// reading and then calls CloseDownPending). Never -1 once called.
int CloseDownWakeDescriptor();

} // namespace rt
