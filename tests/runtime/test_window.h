/*
 * Builds a nineteen-control test window, the storage behind it, and a controller that records what
 * it is offered. Description() gives the layout, whose controls bind by variable name to members
 * of Variables through table(). The Control numbers follow the order of that layout.
 * RecordingController runs the base controller's steps and opens the window in Setup. It logs each
 * event as a Seen before the base handles it, and its hooks let a test change setup, end an event
 * early or act after an accept.
 */
#pragma once
// A small test window with one control of each kind the program uses, its
// variables, and a controller that records every event it is offered.

#include <functional>
#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "platform/runtime/controller.h"
#include "platform/runtime/runtime.h"

namespace testing_window {

// Numbers start at 1 and follow the order of Description's controls, so control N is
// description.controls[N - 1]; a test that edits the description relies on this.
enum Control {
    PROMPT = 1,
    SALARY,     // entry, money "N14.2"
    TIMES,      // spin, SHORT, "N3", range 1..11
    DEPENDANTS, // spin, BYTE, "n3", no range
    PERIOD,     // drop list, STRING(1): D W M
    AGE,        // list, BYTE: 1 2 3
    NOTE,       // single-line text box, STRING(20)
    MEMO,       // multi-line text box, STRING(100)
    AGREE,      // check box, BYTE
    RED,        // radio, STRING(1) "R"
    BLUE,       // radio, same variable, "B"
    PAYE,       // string, REAL "n12.2"
    LINK,       // hot region
    PANEL,
    OK,
    CANCEL,
    HEADER,     // entry, STRING(10) "s10"
    CHOICE,     // combo, STRING(10)
    PROGRESS,   // progress bar, BYTE
    // LAST names the highest number, which the window reports as its last control.
    LAST = PROGRESS
};

// Returns a fresh description on each call, so a test can change it before building a window.
// Names start with "?", and the two radios share the COLOUR variable but store different values.
// Each item pair holds the shown text and the stored value. A "&" in a caption marks the letter
// that Alt reaches.
inline rt::WindowDescription Description()
{
    using K = rt::ControlKind;
    // The combo's items store no value of their own, and PROMPT, LINK, PANEL and the buttons bind
    // no variable.
    return {
        .title = "Test window",
        .width = 300,
        .height = 200,
        .controls = {
            {.name = "?PROMPT", .kind = K::Prompt, .text = "Salary :", .at = {4, 4, rt::AutoSize, rt::AutoSize}},
            {.name = "?SALARY", .kind = K::Entry, .picture = "N14.2", .variable = "SALARY", .at = {60, 4, 60, 10},
             .alignment = rt::Alignment::Right},
            {.name = "?TIMES", .kind = K::Spin, .picture = "N3", .variable = "TIMES", .at = {60, 16, 30, 10},
             .range_low = "1", .range_high = "11"},
            {.name = "?DEPENDANTS", .kind = K::Spin, .picture = "n3", .variable = "DEPENDANTS", .at = {60, 28, 30, 10}},
            {.name = "?PERIOD", .kind = K::DropList, .variable = "PERIOD", .at = {60, 40, 60, 10},
             .items = {{" Daily", "D"}, {" Weekly", "W"}, {" Monthly", "M"}}},
            {.name = "?AGE", .kind = K::List, .variable = "AGE", .at = {60, 52, 60, 30},
             .items = {{" Under 65", "1"}, {" 65 or Older", "2"}, {" 75 or Older", "3"}}},
            {.name = "?NOTE", .kind = K::Text, .picture = "s20", .variable = "NOTE", .at = {60, 84, 80, 10}},
            {.name = "?MEMO", .kind = K::Text, .picture = "s100", .variable = "MEMO", .at = {60, 96, 80, 30},
             .single_line = false},
            {.name = "?AGREE", .kind = K::Check, .text = "Agree", .variable = "AGREE", .at = {150, 4, 60, 10}},
            {.name = "?COLOUR:RED", .kind = K::Radio, .text = "Red", .variable = "COLOUR", .at = {150, 16, 60, 10},
             .value = "R"},
            {.name = "?COLOUR:BLUE", .kind = K::Radio, .text = "Blue", .variable = "COLOUR", .at = {150, 28, 60, 10},
             .value = "B"},
            {.name = "?PAYE", .kind = K::String, .picture = "n12.2", .variable = "PAYE", .at = {150, 40, 60, 10}},
            {.name = "?LINK", .kind = K::Region, .at = {150, 52, 60, 10}},
            {.name = "?PANEL", .kind = K::Panel, .at = {0, 0, 300, 2}},
            {.name = "?OK", .kind = K::Button, .text = "&OK", .at = {200, 180, 40, 14}},
            {.name = "?CANCEL", .kind = K::Button, .text = "&Cancel", .at = {250, 180, 40, 14}},
            {.name = "?HEADER", .kind = K::Entry, .picture = "s10", .variable = "HEADER", .at = {150, 64, 60, 10}},
            {.name = "?CHOICE", .kind = K::Combo, .picture = "s10", .variable = "CHOICE", .at = {150, 76, 60, 10},
             .items = {{"Alpha", ""}, {"Beta", ""}}},
            {.name = "?PROGRESS", .kind = K::Progress, .variable = "PROGRESS", .at = {150, 88, 60, 10},
             .range_low = "0", .range_high = "100"},
        }};
}

// Storage that the controls show and edit; the defaults give a known first screen, such as "
// Monthly" for period "M" and the Red radio checked for colour "R".
struct Variables {
    rt::Money11 salary;
    // Starts at 1, the low end of TIMES's range 1..11.
    std::int16_t times = 1;
    std::uint8_t dependants = 0;
    rt::FixedString<1> period{"M"};
    std::uint8_t age = 1;
    rt::FixedString<20> note;
    rt::FixedString<100> memo;
    std::uint8_t agree = 0;
    rt::FixedString<1> colour{"R"};
    double paye = 0.0;
    rt::FixedString<10> header;
    rt::FixedString<10> choice;
    std::uint8_t progress = 0;

    // Binds each name used in Description to a member's address, so this object must outlive any
    // window built from the table. A window with a bound control that finds no name here throws
    // std::invalid_argument.
    rt::VariableTable table()
    {
        return rt::VariableTable({{"SALARY", rt::Bind(&salary)},
                                 {"TIMES", rt::Bind(&times)},
                                 {"DEPENDANTS", rt::Bind(&dependants)},
                                 {"PERIOD", rt::Bind(&period)},
                                 {"AGE", rt::Bind(&age)},
                                 {"NOTE", rt::Bind(&note)},
                                 {"MEMO", rt::Bind(&memo)},
                                 {"AGREE", rt::Bind(&agree)},
                                 {"COLOUR", rt::Bind(&colour)},
                                 {"PAYE", rt::Bind(&paye)},
                                 {"HEADER", rt::Bind(&header)},
                                 {"CHOICE", rt::Bind(&choice)},
                                 {"PROGRESS", rt::Bind(&progress)}});
    }
};

// One recorded event: control 0 marks a window-level event such as OpenWindow, and key 0 means no
// key came with it. The defaulted == lets ElementsAre and std::find compare records.
struct Seen {
    rt::Event event;
    int control;
    int key;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Prints records in gtest failure messages; the key part appears only when nonzero, so control 2
// with key 9 prints "(2, key 9)" after the event name.
inline std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << rt::EventName(s.event) << "(" << s.control << (s.key ? ", key " + std::to_string(s.key) : "")
               << ")";
}

// Records every event, registers OK (1) and Cancel (2) and lets tests hook
// into its operations.
class RecordingController : public rt::WindowController {
public:
    // Keeps a reference only, so the window must outlive the controller.
    explicit RecordingController(rt::Window& window) : window_(window) {}

    // Every event OnEvent received, in order, including those the hook ended.
    std::vector<Seen> seen;
    std::function<int()> setup_hook;             // runs at the end of Setup; its level is returned
    std::function<int()> event_hook;             // runs before the base OnEvent; nonzero ends the event
    std::function<void()> accepted_hook;         // runs after the base OnAccepted
    // Counts Shutdown calls; each is counted before the base runs.
    int shutdowns = 0;

    // Runs the base setup, then sets the first focus, maps OK to 1 and Cancel to 2, opens the
    // window and registers alert keys. The hook runs last, so it can undo these registrations, and
    // its level replaces LevelGoOn.
    int Setup() override
    {
        // A nonzero level from the base stops here, before the window opens.
        if (int level = WindowController::Setup()) return level;
        // Puts the first focus on ?SALARY when the window opens.
        FIRSTFIELD = SALARY;
        WindowControllerRegisterButton(OK, 1);
        WindowControllerRegisterButton(CANCEL, 2);
        OpenWindow(window_);
        RegisterAlertKeys();
        return setup_hook ? setup_hook() : rt::LevelGoOn;
    }
    int Shutdown() override
    {
        ++shutdowns;
        return WindowController::Shutdown();
    }
    int OnEvent() override
    {
        // Recorded before the hook runs, so an event the hook ends is still logged.
        seen.push_back({rt::CurrentEvent(), rt::EventControl(), rt::CurrentKeyCode()});
        if (event_hook) {
            // A zero from the hook passes the event on to the base handling.
            if (int level = event_hook()) return level;
        }
        return WindowController::OnEvent();
    }
    int OnAccepted() override
    {
        // The base runs first, so the hook sees the state after the base has accepted. The base's
        // level is returned whatever the hook does.
        int level = WindowController::OnAccepted();
        if (accepted_hook) accepted_hook();
        return level;
    }

    // The events seen of these kinds, in order.
    std::vector<Seen> only(std::initializer_list<rt::Event> events) const
    {
        // Walks the recording in order and copies each event whose kind is listed; a kind listed
        // twice is copied twice.
        std::vector<Seen> out;
        for (const Seen& s : seen)
            for (rt::Event e : events)
                if (s.event == e) out.push_back(s);
        return out;
    }
    // Clears the log only; the hooks and the shutdown count stay.
    void forget() { seen.clear(); }

private:
    rt::Window& window_;
};

} // namespace testing_window
