#pragma once
// The events a window's event loop delivers. A window event names no control
// (control 0); a control event names the control it is about.

namespace rt {

enum Event : int {
    EVENT_None = 0,
    // Control events
    EVENT_Accepted = 1,     // a field was completed and stored, a button pressed, a choice made
    EVENT_NewSelection = 2, // a spin stepped, a list moved, a drop list changed
    EVENT_Selected = 3,     // the control got the focus
    EVENT_Rejected = 4,     // completed text was refused; the variable kept its value
    EVENT_AlertKey = 5,     // an alerted key was pressed on the control (CurrentKeyCode)
    EVENT_MouseIn = 6,      // the mouse entered a hot region
    EVENT_MouseOut = 7,     // the mouse left a hot region
    EVENT_MouseUp = 8,      // the mouse button was released over a hot region
    // Window events
    EVENT_OpenWindow = 0x100, // the window has been opened (first event of its loop)
    EVENT_CloseWindow = 0x101, // close request (close box, or posted); level 0 closes
    EVENT_CloseDown = 0x102,  // the program is shutting down; level 0 closes
    EVENT_GainFocus = 0x103,  // the window became the active window again
    EVENT_Sized = 0x104,      // the window's size changed
    EVENT_Timer = 0x105,      // the window's Timer interval elapsed
    EVENT_DoResize = 0x106,   // the runtime's resize request (posted on EVENT_Sized)
};

// True for events that name no control.
constexpr bool IsWindowEvent(Event event) { return event >= 0x100; }

// "Accepted", "OpenWindow" ...
const char* EventName(Event event);

} // namespace rt
