#pragma once
// Windows described as data. A window is one WindowDescription: its own
// settings and one control table. A control's number is its position in the
// table (the first control is 1; 0 stands for the window itself). The table
// order is also the window's child order, in which Tab moves the focus.
//
// Example (a small dialog with one bound entry and two buttons):
//
//     const rt::WindowDescription kAskName = {
//         .title = "Name", .width = 160, .height = 40,
//         .font = {.name = "Arial", .size = 10}, .centered = true,
//         .controls = {
//             {.name = "?NAME", .kind = rt::ControlKind::Entry, .picture = "s20",
//              .variable = "NAME", .at = {8, 6, 144, 10}},
//             {.name = "?OK", .kind = rt::ControlKind::Button, .text = "&OK",
//              .at = {40, 22, 40, 14}},
//             {.name = "?CANCEL", .kind = rt::ControlKind::Button, .text = "&Cancel",
//              .at = {84, 22, 40, 14}},
//         }};
//
//     rt::FixedString<20> name;
//     rt::Window window(kAskName, rt::VariableTable({{"NAME", rt::Bind(&name)}}));
//
// A control's row names the variable it shows (`variable`); the window takes
// the variables from a VariableTable (binding.h), so several rows may show
// the same variable.
//
// Positions and sizes are in dialog units: x units = x * (average character
// width of the window font) / 4 pixels, y units = y * (font height) / 8
// pixels. AutoSize makes a width or height follow the control's text.
//
// Every member below has an initializer, so a designated initializer may
// leave out any of them without a missing-initializer warning; a member
// added later needs one too ("{}" at least).

#include <optional>
#include <string>
#include <vector>

#include "platform/base/color.h"

namespace rt {

// The kinds of controls; the value is the code that the Type property reports.
enum class ControlKind : int {
    String = 2,     // text label: constant text, or a bound variable shown through its picture
    Image = 3,      // picture from a resource file (icon, JPEG, PNG)
    Region = 4,     // hot region: invisible area reporting mouse in/out/up and clicks
    Line = 5,       // straight line
    Box = 6,        // rectangle, optionally filled
    Entry = 8,      // one-line text entry bound to a variable through a picture
    Button = 9,     // push button
    Prompt = 10,    // label that precedes a field
    Option = 11,    // frame around radio buttons
    Check = 12,     // check box
    Group = 13,     // group box with a caption
    List = 14,      // list box
    Combo = 15,     // editable text with a list
    Spin = 16,      // spin box: an entry with up and down steps
    Text = 17,      // text box, single- or multi-line
    Radio = 21,     // radio button
    DropList = 33,  // drop-down list (choice only)
    DropCombo = 34, // drop-down combo (editable)
    Progress = 35,  // progress bar
    Panel = 36,     // filled background rectangle
    RichText = 40,  // formatted multi-line text (handled like a text box)
};

// True for the kinds that can hold the keyboard focus.
bool CanTakeFocus(ControlKind kind);
// True for the kinds whose text the user edits (entries, spins, combos, text boxes).
bool IsEditable(ControlKind kind);
// True for the kinds that show a list of items (list, drop list, combos).
bool HasItems(ControlKind kind);
struct ControlDescription;
// True for the controls edited as one line (entries, spins, combos, single-line
// text boxes): the runtime's editor applies their editing keys (line_edit.h).
bool IsSingleLineEdit(const ControlDescription& description);

inline constexpr int AutoSize = -1; // width or height that follows the text

struct Rect {
    int x = 0;
    int y = 0;
    int width = AutoSize;
    int height = AutoSize;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Font {
    std::string name{};                // "" = the window's font
    int size = 0;                      // points; 0 = the window's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class Alignment { Default, Left, Center, Right };

// One item of a list kind: the text shown and the value stored in the bound
// variable when the item is chosen ("" = the text itself).
struct ListItem {
    std::string text{};
    std::string value{};
};

struct ControlDescription {
    std::string name{};                // "?L:MONTHLYSALARY"; unique within the window
    ControlKind kind = ControlKind::String;
    std::string text{};                // caption, constant text, group title
    std::string picture{};             // display picture of a bound value: "N14.2", "s255"
    std::string variable{};            // the variable it shows, by name ("L:MONTHLYSALARY")
    Rect at{};                         // dialog units
    Font font{};
    std::optional<Color> color{};      // text colour
    std::optional<Color> background{}; // fill colour (panels, boxes, spins)
    Alignment alignment = Alignment::Default;
    // Style flags
    bool transparent = false;          // drawn over what lies below
    bool skip = false;                 // not a tab stop (Tab passes it by)
    bool disabled = false;             // starts disabled
    bool hidden = false;               // starts hidden
    bool read_only = false;            // shows its value, cannot be edited
    bool immediate = false;            // Imm: typing raises NewSelection at once
    bool single_line = true;           // text boxes: false for a multi-line box
    bool flat = false;                 // buttons: no border
    bool default_button = false;       // buttons: Enter that completes a field of the
                                       // window presses it (a dialog's OK)
    std::string tooltip{};
    std::string message{};             // status-bar message
    std::string help{};                // Hlp
    // Numeric range and step of spins (and of any numeric field); decimal
    // text such as "1", "366", "0.5".
    std::optional<std::string> range_low{};
    std::optional<std::string> range_high{};
    std::string step = "1";
    std::vector<ListItem> items{};     // list kinds
    std::string value{};               // radio: value stored when chosen; check: value when on ("1")
    std::string off_value = "0";       // check: value when off
    std::string icon{};                // icon or image resource name ("Graphics\\Clear.ico")
    // What a screen reader calls the control when its prompt, text or
    // layout does not tell ("" = worked out: accessible.h).
    std::string accessible_name{};
};

struct WindowDescription {
    std::string title{};
    int width = 0;                     // dialog units
    int height = 0;
    std::optional<int> x{};            // no position: placed by the system
    std::optional<int> y{};
    Font font = {.name = "Arial", .size = 10};
    std::string icon{};
    bool resizable = false;            // false: fixed frame
    bool centered = false;
    bool gray = false;                 // gray background
    bool system_menu = true;
    int buffer = 0;                    // Buffer: paint through an off-screen copy
    std::string help{};                // Hlp
    int timer = 0;                     // Timer in hundredths of a second (0 = none)
    std::vector<ControlDescription> controls{};
    std::string name{};                // the window's own name ("P1$QW"), for tools; may be empty
};

} // namespace rt
