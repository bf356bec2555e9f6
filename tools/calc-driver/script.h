#pragma once
// The calc-driver's scripts: one user action a line.
//
//   type TEXT               replaces the focused control's text with TEXT
//   key NAME                Tab, Shift+Tab, Enter, Up, Down, Left, Right, Escape ...
//   burst ITEM...           several keys put into the program's input at once,
//                           before it handles any of them, as when the user
//                           types ahead of a busy program; an ITEM is a key
//                           NAME or one character, typed as such ("A", "é")
//   click CONTROL           a click on a button, a region, ...
//   choose CONTROL ITEM     the list item whose text is ITEM (blanks around it ignored)
//   step CONTROL up|down    one press of a spin's arrow
//   focus CONTROL           the mouse puts the focus into CONTROL
//   hover CONTROL           the mouse enters CONTROL
//   leave CONTROL           the mouse leaves CONTROL
//   close                   the close box of the innermost window
//   wait                    lets the windows' timers run until none is pending,
//                           and waits for the openers of the contact links
//   await CONTROL           gives no input and waits until CONTROL has the
//                           focus: the input comes from outside, from a person
//                           or a tool typing on the display (--qt only); it
//                           waits on while the innermost window has no such
//                           control (a window the input opens or closes)
//   dump                    prints every control of every open window
//   get CONTROL PROPERTY    prints one property (RangeHigh, Tip, Msg, ...)
//   rptmem                  prints the records of the report table
//   shot FILE               a PNG of every open window (Qt only)
//   where CONTROL           prints where CONTROL is in its window, in pixels
//                           from the window's inside top left corner:
//                           "where CONTROL<tab>X Y WIDTH HEIGHT" (Qt only), so
//                           that a tool outside can click it
// Blank lines and lines starting with '#' are skipped. CONTROL is a name of
// the innermost window's control table ("?L:MONTHLYSALARY", "?BUTTON1:2").

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/backend.h"
#include "platform/runtime/property.h"

namespace calcdriver {

enum class ActionKind {
    Type, Key, Burst, Click, Choose, Step, Focus, Hover, Leave, Close, Wait, Await, Dump, Get, RptMem, Shot, Where
};

// One key of a burst.
struct BurstKey {
    int key = 0;           // the key code
    std::string character; // a character typed (UTF-8, "A"), the key's text; empty for a key by name
};

struct Action {
    int line = 0;
    ActionKind kind = ActionKind::Dump;
    std::string control;
    std::string text;        // type: the text; choose: the item; shot: the file; get: the property name
    int key = 0;             // key
    std::vector<BurstKey> burst;                        // burst
    rt::SpinDirection direction = rt::SpinDirection::Up; // step
    rt::Property property = rt::Property::Text;         // get
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Reads a whole script. On the first bad line returns nullopt and fills error.
std::optional<std::vector<Action>> ParseScript(std::istream& in, ScriptError& error);

// "RangeHigh" -> Property::RangeHigh (case-insensitive).
std::optional<rt::Property> PropertyFromName(const std::string& name);

} // namespace calcdriver
