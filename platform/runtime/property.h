#pragma once
// Properties of windows and controls, read and written by number
// (PropertyGet / PropertySet on the active window, or Window::get / set).
// A property value is text that also reads as a number, so callers write
//     rt::PropertySet(control, rt::Property::RangeHigh, 11);
//     std::string title = rt::PropertyGet(0, rt::Property::Text).text();
//     int kind = rt::PropertyGet(control, rt::Property::Type).number();

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

enum class Property {
    // Controls (control number >= 1); Text, Hlp, Timer, Buffer, AcceptAll,
    // Handle, NextTabStop and PrevTabStop also on the window (control 0).
    Text,        // caption or constant text; bound controls: the text shown. Window: title
    Type,        // the control's kind code (ControlKind)
    Single,      // text boxes: 1 for a single-line box
    Alrt,        // alert slot `index` (1..255): a key code, 0 = empty
    RangeLow,    // numeric range, decimal text ("" = none)
    RangeHigh,
    Step,        // spin step, decimal text
    Enabled,     // 1 / 0
    Visible,     // 1 / 0
    Imm,         // 1: typing raises NewSelection at once
    ReadOnly,    // 1 / 0
    Tip,         // tooltip
    Msg,         // status message
    Hlp,         // help identifier
    Choice,      // list kinds: 1-based number of the item shown (0 none)
    Checked,     // check boxes and radio buttons: 1 when on
    Handle,      // a number that identifies the window or control
    // Window only (control 0)
    Timer,       // hundredths of a second between EVENT_Timer; 0 = off
    Buffer,      // 1: paint through an off-screen copy
    AcceptAll,   // 1: RefreshWindow does not redisplay
    NextTabStop, // index 0: the first tab stop; index c: the tab stop after control c
    PrevTabStop, // index 0: the last tab stop; index c: the tab stop before control c
};

class PropertyValue {
public:
    PropertyValue() = default;
    PropertyValue(std::string text) : text_(std::move(text)) {} // NOLINT: converts freely
    PropertyValue(std::string_view text) : text_(text) {}       // NOLINT
    PropertyValue(const char* text) : text_(text) {}            // NOLINT
    PropertyValue(int number) : text_(std::to_string(number)) {} // NOLINT
    PropertyValue(long number) : text_(std::to_string(number)) {} // NOLINT
    PropertyValue(long long number) : text_(std::to_string(number)) {} // NOLINT
    PropertyValue(unsigned number) : text_(std::to_string(number)) {} // NOLINT
    PropertyValue(bool truth) : text_(truth ? "1" : "0") {}     // NOLINT

    const std::string& text() const { return text_; }
    // The leading whole number of the text (blanks skipped); 0 when there is none.
    long long number() const;
    // False for "", "0" and text whose number is 0.
    bool truth() const { return number() != 0; }

    friend bool operator==(const PropertyValue&, const PropertyValue&) = default;

private:
    std::string text_;
};

} // namespace rt
