#pragma once
// The runtime's procedural interface, as window procedures and their helpers
// call it. Unless a function names a window, it acts on the active window:
// the innermost open window, the one whose event loop runs and that takes
// the user's input. Control numbers are positions in that window's control
// table; 0 is the window itself.
//
// A window's timer (its Timer property) fires only while that window's own
// loop waits for an event; an outer window's timer waits for its loop.
//
// Event loops nest: a window procedure started from inside an event handler
// opens its window (which becomes the active window) and runs its own loop
// until the window closes; then the outer loop goes on. An event posted to an
// outer window waits in that window's queue until its loop runs again.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/error_reporter.h"
#include "platform/runtime/backend.h"
#include "platform/runtime/events.h"
#include "platform/runtime/keys.h"
#include "platform/runtime/property.h"
#include "platform/runtime/window.h"

namespace rt {

// The innermost open window; nullptr when none is open.
Window* ActiveWindow();
// Every open window, outermost first.
std::vector<Window*> OpenWindows();

// --- While the program is busy outside the event loops (waiting on another
// program) and keeps the active window answering meanwhile
// Applies the user's input that waits, as the active window's loop would
// before it waits for more (no timer fires, nothing is waited for), and
// returns the events then queued for the active window, in order, with
// their controls; they stay queued.
std::vector<std::pair<Event, int>> TakeWaitingInput();

// --- The event being processed by the active window's loop
Event CurrentEvent();
int EventControl();    // 0 for a window event
int AcceptedControl(); // EventControl() for EVENT_Accepted, else 0
int CurrentKeyCode();  // the key of a key-made event (AlertKey, a Tab's Accepted ...), else 0

// Puts an event at the back of the active window's queue. `thread` names the
// thread whose window gets it; 0 and the current thread are the same here
// (the runtime runs its windows on one thread).
void PostEvent(Event event, int control = 0, int thread = 0);

// --- Properties of the active window and its controls
PropertyValue PropertyGet(int control, Property property, int index = 0);
void PropertySet(int control, Property property, const PropertyValue& value);
void PropertySet(int control, Property property, int index, const PropertyValue& value);
int FirstControlNumber(); // 0 when the window has no controls
int LastControlNumber();

// --- Focus and redisplay (Window::focus, Window::refresh)
void ControlFocus(int control, int selection_start = 0, int selection_end = 0);
void ControlsRefresh(int first = 0, int last = 0);

// --- Keyboard input made by the program
// Puts a key into the active window's keyboard input at the point it has
// been read to, as if the user typed it at that moment: ahead of the user's
// keys that still wait to be read (typed ahead while the program was busy),
// behind keys the program queued before. It is then handled exactly like a
// key the user typed. keybd_event's keys go the same way.
void QueueKeystroke(int key_code);

// A key transition in the style of the Windows keyboard input call: virtual
// key, scan code, flags (KEYEVENTF_KEYUP for a release) and extra
// information. The runtime keeps a keyboard state: Shift, Ctrl and Alt
// transitions change the modifiers held down; pressing any other key gives
// the key code of that key with the modifiers held, which goes into the
// keyboard input like QueueKeystroke (Shift down + Tab down: Shift+Tab 265).
// Releases and modifier transitions give no key. Every call is recorded.
inline constexpr std::uint32_t KEYEVENTF_KEYUP = 2;
void keybd_event(std::uint8_t virtual_key, std::uint8_t scan_code, std::uint32_t flags,
                 std::uintptr_t extra_info);

struct KeybdEventCall {
    std::uint8_t virtual_key;
    std::uint8_t scan_code;
    std::uint32_t flags;
    std::uintptr_t extra_info;
    friend bool operator==(const KeybdEventCall&, const KeybdEventCall&) = default;
};
const std::vector<KeybdEventCall>& KeybdEventLog();
void ClearKeybdEventLog();

// --- Services
// The simple beep is 0xFFFFFFFF.
inline constexpr unsigned BEEP_Simple = 0xFFFFFFFFu;
void MessageBeep(unsigned beep_type = BEEP_Simple);
// The visual bell on a control of the active window (Backend::flash_control).
void ControlFlash(int control);

// Shows a modal message box through the backend and returns the button
// chosen (MessageButton). An empty caption gives "Message"; buttons 0 gives
// OK; a default button that is not offered gives the first offered one.
// Without a backend the box is not shown and that default is the answer.
int MessageDialog(std::string_view text, std::string_view caption = {},
                  std::string_view icon = ICON_None, int buttons = BUTTON_OK,
                  int default_button = 0, int style = 0);

// The runtime's one clock: monotonic milliseconds, the display backend's (the
// one timers run on), or the steady clock while no backend is set. It never
// runs backwards, so an elapsed time is never negative.
std::int64_t ClockMilliseconds();

// Sets the mouse cursor shown over the program's windows.
void MouseCursorSet(Cursor cursor);
Cursor CurrentCursor();

// Makes `reporter` show its messages in message boxes (title = caption).
void InstallMessageBoxSink(ErrorReporter& reporter);

// --- Runtime state, for tests
// Forgets every open window, queued input, keyboard state, the cursor and the
// keybd_event record. Windows still alive must not be used afterwards.
void ResetRuntime();

} // namespace rt
