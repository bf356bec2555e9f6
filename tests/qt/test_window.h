/*
 * Two windows are described as data, with variables bound to the main one by name, and controllers
 * that run them. MainController opens the main window in Setup and registers OK and CANCEL as
 * buttons. Its OnEvent records each event in `seen`, runs the test's `on_event` hook, offers the
 * event to its FieldNavigator and only then falls back to the base dispatch. When "More..." is
 * accepted, OnAccepted calls RunInner, which runs the nested window's own procedure to its end
 * before returning. The main handler stores the nested window's result in `inner_responses`.
 */
#pragma once
// A small window described as data, with the controls the program's windows
// use, its variables, a controller that records the events it sees and
// offers each to a FieldNavigator first, and a nested window that its
// "More..." button opens from its Accepted handler.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/navigator/field_navigator.h"
#include "platform/base/fixed_string.h"
#include "platform/decimal/decimal.h"
#include "platform/runtime/controller.h"
#include "platform/runtime/runtime.h"

namespace qt_test {

// The enumerators follow the order of the controls in MainDescription, starting at 1, and are used
// as control numbers. For example, NAME = 5 is the fifth entry, "?NAME", and IMAGE = 20 is the
// last. Adding or moving a control in the description means keeping this list in step.
enum Control {
    PANEL = 1, // light blue background
    BAND,      // grey band behind the heading
    HEADING,   // white bold centred text
    NAME_PROMPT,
    NAME,      // entry, STRING(20)
    TIMES_PROMPT,
    TIMES,     // spin, SHORT "N3", range 1..11
    PERIOD_PROMPT,
    PERIOD,    // drop list D/W/M
    AMOUNT,    // spin, money "N14.2", step 100
    RESULT,    // bold red right-aligned string on the same money
    LINK,      // hot region under the link text
    LINK_TEXT, // blue underlined text
    HELP,      // icon-only button with a three-line tooltip
    MORE,      // opens the nested window
    OK,
    CANCEL,
    PROGRESS,
    GROUP,
    IMAGE,
    CONTROL_COUNT = IMAGE
};

inline constexpr rt::Color kLightBlue{225, 232, 249};
inline constexpr rt::Color kGrey{128, 128, 128};
inline constexpr rt::Color kWhite{255, 255, 255};

// The lines are separated by "\r\n", so the tooltip shows three lines.
inline constexpr const char* kHelpTip =
    "The value is calculated at :\r\n"
    "     3.25% per month with a plan\r\n"
    "     3.5% per month without a plan";

// The main window is 240 by 120. The prompts take kAuto for width and height, so their size comes
// from the runtime. RESULT and the AMOUNT spin share the variable AMOUNT, so the same money shows
// through two pictures. The LINK region sits under LINK_TEXT and comes before it in the list. Each
// drop list item pairs the text shown with the value stored, and the starting "M" in Variables
// matches the third item.
inline rt::WindowDescription MainDescription()
{
    using K = rt::ControlKind;
    constexpr int kAuto = rt::AutoSize;
    return {
        .title = "Qt backend test",
        .width = 240,
        .height = 120,
        .font = {.name = "Arial", .size = 10},
        .icon = "Graphics\\calculator_1.ico",
        .controls = {
            {.name = "?PANEL", .kind = K::Panel, .at = {2, 2, 236, 62}, .background = kLightBlue},
            {.name = "?BAND", .kind = K::Panel, .at = {6, 5, 80, 11}, .background = kGrey},
            {.name = "?HEADING", .kind = K::String, .text = "Amounts", .at = {6, 6, 80, 10},
             .font = {.size = 11, .bold = true}, .color = kWhite, .alignment = rt::Alignment::Center,
             .transparent = true},
            {.name = "?NAME:PROMPT", .kind = K::Prompt, .text = "&Name :", .at = {8, 20, kAuto, kAuto},
             .transparent = true},
            {.name = "?NAME", .kind = K::Entry, .picture = "s20", .variable = "NAME", .at = {52, 20, 80, 10}},
            {.name = "?TIMES:PROMPT", .kind = K::Prompt, .text = "Times :", .at = {8, 32, kAuto, kAuto},
             .transparent = true},
            {.name = "?TIMES", .kind = K::Spin, .picture = "N3", .variable = "TIMES", .at = {52, 32, 30, 10},
             .background = kWhite, .alignment = rt::Alignment::Right, .range_low = "1", .range_high = "11"},
            {.name = "?PERIOD:PROMPT", .kind = K::Prompt, .text = "Period :", .at = {8, 44, kAuto, kAuto},
             .transparent = true},
            {.name = "?PERIOD", .kind = K::DropList, .variable = "PERIOD", .at = {52, 44, 60, 10},
             .items = {{" Daily", "D"}, {" Weekly", "W"}, {" Monthly", "M"}}},
            {.name = "?AMOUNT", .kind = K::Spin, .picture = "N14.2", .variable = "AMOUNT", .at = {140, 20, 64, 10},
             .background = kWhite, .alignment = rt::Alignment::Right, .step = "100"},
            {.name = "?RESULT", .kind = K::String, .picture = "n-14.2", .variable = "AMOUNT", .at = {140, 32, 64, 10},
             .font = {.bold = true}, .color = rt::Color{255, 0, 0}, .alignment = rt::Alignment::Right,
             .transparent = true},
            {.name = "?LINK", .kind = K::Region, .at = {140, 47, 70, 8}},
            {.name = "?LINK:TEXT", .kind = K::String, .text = "www.example.org", .at = {142, 46, 72, 10},
             .font = {.underline = true}, .color = rt::Color{0, 0, 255}, .transparent = true},
            {.name = "?HELP", .kind = K::Button, .at = {208, 20, 14, 10}, .tooltip = kHelpTip,
             .icon = "Graphics\\help3.ico"},
            {.name = "?MORE", .kind = K::Button, .text = "More...", .at = {8, 100, 50, 15}},
            {.name = "?OK", .kind = K::Button, .text = "&OK", .at = {128, 100, 50, 15}, .tooltip = "Accept Operation",
             .icon = "WAOK.ICO"},
            {.name = "?CANCEL", .kind = K::Button, .text = "&Cancel", .at = {184, 100, 50, 15},
             .tooltip = "Cancel Operation", .icon = "WACANCEL.ICO"},
            {.name = "?PROGRESS", .kind = K::Progress, .variable = "PROGRESS", .at = {8, 70, 110, 10}, .range_low = "0",
             .range_high = "100"},
            {.name = "?GROUP", .kind = K::Group, .text = "Report Header", .at = {124, 66, 84, 30}},
            {.name = "?IMAGE", .kind = K::Image, .at = {212, 68, 24, 24}, .icon = "Graphics\\logo.png"},
        }};
}

// The nested window is centred and gray. Its ?OK is the second control, which is why RunInner
// registers control 2 as its button.
inline rt::WindowDescription InnerDescription()
{
    using K = rt::ControlKind;
    return {.title = "Nested",
            .width = 160,
            .height = 50,
            .font = {.name = "Arial", .size = 10},
            .centered = true,
            .gray = true,
            .controls = {
                {.name = "?HEADER", .kind = K::Entry, .picture = "s20", .variable = "HEADER", .at = {8, 8, 144, 10}},
                {.name = "?OK", .kind = K::Button, .text = "&OK", .at = {55, 28, 50, 15}, .icon = "WAOK.ICO"},
            }};
}

// The defaulted equality lets tests compare whole vectors of recorded events with EXPECT_EQ.
struct Seen {
    rt::Event event;
    int control;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// The defaults sit inside the ranges the description declares: times 1 in 1..11 and progress 40 in
// 0..100. `header` belongs to the nested window only.
struct Variables {
    rt::FixedString<20> name;
    std::int16_t times = 1;
    rt::FixedString<1> period{"M"};
    rt::Money11 amount;
    std::uint8_t progress = 40;
    rt::FixedString<20> header;

    // Each name here must equal a `.variable` in MainDescription. HEADER is left out because only
    // InnerDescription uses it.
    rt::VariableTable main_bindings()
    {
        return rt::VariableTable({{"NAME", rt::Bind(&name)},
                                 {"TIMES", rt::Bind(&times)},
                                 {"PERIOD", rt::Bind(&period)},
                                 {"AMOUNT", rt::Bind(&amount)},
                                 {"PROGRESS", rt::Bind(&progress)}});
    }
};

// The nested window's procedure: OK completes it.
inline int RunInner(Variables& variables, const std::function<void(rt::Window&)>& on_open = {})
{
    // If the base Setup returns a nonzero level, that level is returned before anything opens. The
    // window is opened before the alert keys are registered and before the navigator prepares its
    // controls.
    class InnerController : public rt::WindowController {
    public:
        explicit InnerController(rt::Window& window) : window_(window) { navigator_.FieldNavigatorConstruct(); }
        int Setup() override
        {
            if (int level = WindowController::Setup()) return level;
            FIRSTFIELD = 1;
            WindowControllerRegisterButton(2, 1);
            OpenWindow(window_);
            RegisterAlertKeys();
            navigator_.FieldNavigatorPrepareControls(0);
            return rt::LevelGoOn;
        }
        int OnEvent() override
        {
            // A key the navigator handles goes no further, so the base dispatch never sees it.
            if (navigator_.FieldNavigatorHandleKey()) return rt::LevelHandled;
            return WindowController::OnEvent();
        }
        ~InnerController() override { navigator_.FieldNavigatorDestruct(); }

    private:
        rt::Window& window_;
        quorva::FieldNavigator navigator_;
    };
    // The window and its controller are locals, so both end when RunInner returns.
    rt::Window window(InnerDescription(), rt::VariableTable({{"HEADER", rt::Bind(&variables.header)}}));
    InnerController controller(window);
    // `on_open` runs after the controller is built but before its procedure starts. This lets a
    // test adjust the window or queue steps first.
    if (on_open) on_open(window);
    return controller.RunProcedure();
}

// The main window's controller: the navigator first, then the base
// dispatch; the hot region sets the hand cursor; "More..." runs the nested
// window and notes its response.
class MainController : public rt::WindowController {
public:
    // FieldNavigatorConstruct here is paired with FieldNavigatorDestruct in the destructor.
    MainController(rt::Window& window, Variables& variables) : window_(window), variables_(variables)
    {
        navigator_.FieldNavigatorConstruct();
    }
    ~MainController() override { navigator_.FieldNavigatorDestruct(); }

    // Every event OnEvent receives is kept in arrival order, including those the navigator then
    // consumes.
    std::vector<Seen> seen;
    std::vector<int> inner_responses;
    std::function<void()> on_event; // runs first for every event

    int Setup() override
    {
        if (int level = WindowController::Setup()) return level;
        FIRSTFIELD = NAME;
        WindowControllerRegisterButton(OK, 1);
        WindowControllerRegisterButton(CANCEL, 2);
        OpenWindow(window_);
        RegisterAlertKeys();
        navigator_.FieldNavigatorPrepareControls(0);
        return rt::LevelGoOn;
    }
    int OnEvent() override
    {
        // The event is recorded before the hook and the navigator run, so `seen` also holds events
        // that end up handled.
        seen.push_back({rt::CurrentEvent(), rt::EventControl()});
        if (on_event) on_event();
        if (navigator_.FieldNavigatorHandleKey()) return rt::LevelHandled;
        return WindowController::OnEvent();
    }
    int OnControlEvent() override
    {
        // The cursor turns to a hand while the pointer is over LINK and returns to the default
        // when it leaves. Either way the base handler still runs.
        if (rt::EventControl() == LINK) {
            if (rt::CurrentEvent() == rt::EVENT_MouseIn) rt::MouseCursorSet(rt::Cursor::Hand);
            if (rt::CurrentEvent() == rt::EVENT_MouseOut) rt::MouseCursorSet(rt::Cursor::Default);
        }
        return WindowController::OnControlEvent();
    }
    int OnAccepted() override
    {
        // The base result is taken first and returned unchanged. The nested window then runs
        // inside this handler, so the main procedure resumes only after RunInner returns.
        int level = WindowController::OnAccepted();
        if (rt::AcceptedControl() == MORE) inner_responses.push_back(RunInner(variables_));
        return level;
    }

    // The order of `seen` is kept. An entry is copied once per matching element of `events`, so
    // naming an event twice repeats its entries.
    std::vector<Seen> only(std::initializer_list<rt::Event> events) const
    {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            for (rt::Event e : events)
                if (s.event == e) out.push_back(s);
        return out;
    }

private:
    // These are references, so the window and the variables must outlive the controller.
    rt::Window& window_;
    Variables& variables_;
    quorva::FieldNavigator navigator_;
};

} // namespace qt_test
