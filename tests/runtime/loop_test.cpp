// Event loops and the window controller: responses, shutdown, nested
// procedures, posted events, timers, synthesised keys, services, the layout
// resizer and placements.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <limits>

#include "platform/runtime/close_down.h"
#include "platform/runtime/runtime.h"
#include "tests/runtime/test_window.h"

namespace {

using namespace testing_window;
using ::testing::ElementsAre;
using rt::HeadlessBackend;

class LoopTest : public ::testing::Test {
protected:
    HeadlessBackend screen;
    Variables vars;
    rt::Window window{Description(), vars.table()};
    RecordingController controller{window};
};

TEST_F(LoopTest, RegisteredButtonGivesItsResponse)
{
    screen.then([](HeadlessBackend& s) { s.click("?OK"); });
    EXPECT_EQ(controller.RunProcedure(), 1);
    EXPECT_FALSE(window.is_open());
    EXPECT_EQ(controller.seen.back(), (Seen{rt::EVENT_CloseWindow, 0, 0}));
}

TEST_F(LoopTest, CancelButtonAndCloseBoxGiveTwo)
{
    screen.then([](HeadlessBackend& s) { s.click("?CANCEL"); });
    EXPECT_EQ(controller.RunProcedure(), 2);

    RecordingController again(window);
    screen.then([](HeadlessBackend& s) { s.close(); });
    EXPECT_EQ(again.RunProcedure(), 2);
    EXPECT_EQ(again.RESPONSE, 0);
}

TEST_F(LoopTest, CloseRequestRefusedKeepsTheWindowOpen)
{
    controller.event_hook = [&] {
        return rt::CurrentEvent() == rt::EVENT_CloseWindow && controller.RESPONSE == 0 ? rt::LevelHandled : 0;
    };
    screen.then([](HeadlessBackend& s) { s.close(); });
    screen.then([](HeadlessBackend& s) {
        EXPECT_TRUE(rt::ActiveWindow() != nullptr);
        s.click("?OK");
    });
    EXPECT_EQ(controller.RunProcedure(), 1);
}

TEST_F(LoopTest, SecondShutdownGivesFiveAndShutdownWithoutSetupToo)
{
    RecordingController never_set_up(window);
    EXPECT_EQ(never_set_up.Shutdown(), rt::LevelHandled);

    rt::LayoutResizer resizer;
    rt::ToolbarTargetList toolbar;
    controller.setup_hook = [&] {
        controller.WindowControllerSetToolbar(toolbar);
        resizer.LayoutResizerSetup(rt::LayoutResizer::ScaleAll, false, false);
        resizer.LayoutResizerApplyControlDefaults();
        controller.WindowControllerSetResizer(resizer);
        return rt::LevelGoOn;
    };
    screen.then([](HeadlessBackend& s) { s.click("?OK"); });
    controller.RunProcedure();
    EXPECT_EQ(controller.DEAD, 1);
    EXPECT_TRUE(toolbar.killed());
    EXPECT_EQ(resizer.window(), nullptr);
    EXPECT_EQ(controller.BUTTONS, nullptr);
    EXPECT_EQ(controller.Shutdown(), rt::LevelHandled);
}

// The base OnEvent: a window event goes to OnWindowEvent alone; a control
// event to the operation of its kind, then to OnControlEvent only when that
// gave 0; the first nonzero level ends the dispatch.
TEST_F(LoopTest, BaseDispatchOrderAndLevels)
{
    class Dispatch : public RecordingController {
    public:
        using RecordingController::RecordingController;
        std::vector<std::string> calls;
        int selected_level = 0;
        int OnWindowEvent() override { return note("window", WindowController::OnWindowEvent()); }
        int OnAccepted() override { return note("accepted", WindowController::OnAccepted()); }
        int OnRejected() override { return note("rejected", WindowController::OnRejected()); }
        int OnSelected() override { return note("selected", selected_level); }
        int OnNewSelection() override { return note("new selection", WindowController::OnNewSelection()); }
        int OnControlEvent() override { return note("control", WindowController::OnControlEvent()); }

    private:
        int note(const char* what, int level)
        {
            calls.push_back(std::string(what) + " " + std::to_string(level));
            return level;
        }
    } dispatch(window);
    screen.then([&](HeadlessBackend& s) {
        dispatch.calls.clear(); // the opening
        s.type("x");
        s.press("Tab"); // refused
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_THAT(dispatch.calls, ElementsAre("rejected 0", "control 0"));
        dispatch.calls.clear();
        dispatch.selected_level = rt::LevelHandled;
        s.type("5");
        s.press("Tab"); // stored, then on to Times
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_THAT(dispatch.calls, ElementsAre("accepted 0", "control 0", "selected 5"));
        dispatch.calls.clear();
        s.press("Up"); // a step of the spin
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_THAT(dispatch.calls, ElementsAre("new selection 0", "control 0"));
        dispatch.calls.clear();
        s.click("?OK"); // a registered button: handled, and the posted close goes ahead
    });
    EXPECT_EQ(dispatch.RunProcedure(), 1);
    EXPECT_THAT(dispatch.calls, ElementsAre("selected 5", "accepted 5", "window 0"));
    EXPECT_EQ(vars.salary.to_plain_string(), "5.00");
    EXPECT_EQ(vars.times, 2);
}

TEST_F(LoopTest, SetupFailingSkipsTheLoopButShutdownRuns)
{
    controller.setup_hook = [] { return rt::LevelStop; };
    screen.then([](HeadlessBackend&) { ADD_FAILURE() << "the loop ran"; });
    EXPECT_EQ(controller.RunProcedure(), 2);
    EXPECT_TRUE(controller.seen.empty());
    EXPECT_EQ(controller.shutdowns, 1);
    EXPECT_EQ(controller.DEAD, 1);
}

TEST_F(LoopTest, LevelThreeEndsTheLoop)
{
    controller.event_hook = [] { return rt::EventControl() == HEADER ? rt::LevelStop : 0; };
    screen.then([](HeadlessBackend& s) { s.click("?HEADER"); });
    EXPECT_EQ(controller.RunProcedure(), 2);
    EXPECT_FALSE(window.is_open());
}

TEST_F(LoopTest, PostedEventGoesToTheBackOfTheQueue)
{
    controller.event_hook = [] {
        if (rt::CurrentEvent() == rt::EVENT_OpenWindow) rt::PostEvent(rt::EVENT_Accepted, HEADER);
        return 0;
    };
    screen.then([](HeadlessBackend& s) { s.click("?OK"); });
    controller.RunProcedure();
    ASSERT_GE(controller.seen.size(), 3u);
    EXPECT_THAT(std::vector<Seen>(controller.seen.begin(), controller.seen.begin() + 3),
                ElementsAre(Seen{rt::EVENT_OpenWindow, 0, 0}, Seen{rt::EVENT_Selected, SALARY, 0},
                            Seen{rt::EVENT_Accepted, HEADER, 0}));
}

// A window procedure opened from an Accepted handler runs its own loop to
// the end; the outer loop waits, and events posted to the outer window wait
// with it.
TEST_F(LoopTest, NestedProcedureRunsItsOwnLoopAndPostedEventsWait)
{
    Variables inner_vars;
    rt::WindowDescription inner_description = Description();
    inner_description.title = "Inner";
    rt::Window inner_window(inner_description, inner_vars.table());
    RecordingController inner(inner_window);
    int inner_response = 0;
    std::vector<std::string> order;

    controller.setup_hook = [&] {
        controller.BUTTONS->delete_all();
        controller.WindowControllerRegisterButton(OK, 1);
        return rt::LevelGoOn;
    };
    controller.event_hook = [&] {
        if (rt::CurrentEvent() == rt::EVENT_Accepted && rt::EventControl() == HEADER) order.push_back("outer posted");
        if (rt::CurrentEvent() == rt::EVENT_GainFocus) order.push_back("outer gains focus");
        return 0;
    };
    controller.accepted_hook = [&] {
        if (rt::AcceptedControl() != CANCEL) return;
        rt::PostEvent(rt::EVENT_Accepted, HEADER); // to the outer window: waits
        order.push_back("inner starts");
        inner_response = inner.RunProcedure();
        order.push_back("inner returned");
        EXPECT_EQ(rt::ActiveWindow(), &window);
        EXPECT_EQ(rt::CurrentEvent(), rt::EVENT_Accepted); // the outer event is current again
        EXPECT_EQ(rt::AcceptedControl(), CANCEL);
    };
    inner.event_hook = [&] {
        if (rt::CurrentEvent() == rt::EVENT_OpenWindow) {
            order.push_back("inner opened");
            window.post(rt::EVENT_Accepted, HEADER); // to the outer window from inside
        }
        return 0;
    };

    screen.then([](HeadlessBackend& s) { s.click("?CANCEL"); });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Inner");
        s.type("5");
        s.press("Tab");
    });
    screen.then([&](HeadlessBackend& s) { s.click("?OK"); }); // the inner window's OK
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Test window");
        s.click("?OK");
    });
    EXPECT_EQ(controller.RunProcedure(), 1);
    EXPECT_EQ(inner_response, 1);
    EXPECT_EQ(inner_vars.salary.to_plain_string(), "5.00");
    EXPECT_TRUE(vars.salary.is_zero());
    EXPECT_THAT(order, ElementsAre("inner starts", "inner opened", "inner returned", "outer posted",
                                   "outer posted", "outer gains focus"));
}

// SIGTERM while a nested window is open: both windows get EVENT_CloseDown and
// close through their controllers, innermost first, and a window that opens
// while the program closes down closes at once.
TEST_F(LoopTest, TerminationSignalClosesEveryWindowThroughItsController)
{
    std::signal(SIGTERM, SIG_DFL);
    rt::InstallCloseDownSignals();
    Variables inner_vars;
    rt::WindowDescription inner_description = Description();
    inner_description.title = "Inner";
    rt::Window inner_window(inner_description, inner_vars.table());
    RecordingController inner(inner_window);
    RecordingController late(inner_window);
    std::vector<int> responses;
    controller.accepted_hook = [&] {
        if (rt::AcceptedControl() != SALARY || !responses.empty()) return;
        responses.push_back(inner.RunProcedure());
        responses.push_back(late.RunProcedure());
    };
    screen.then([](HeadlessBackend& s) {
        s.type("5");
        s.press("Tab");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Inner");
        ::raise(SIGTERM);
    });
    EXPECT_EQ(controller.RunProcedure(), 2);
    EXPECT_THAT(responses, ElementsAre(2, 2));
    auto closing = [](const RecordingController& c) {
        std::vector<rt::Event> events;
        for (const Seen& s : c.seen)
            if (s.event == rt::EVENT_CloseDown || s.event == rt::EVENT_CloseWindow) events.push_back(s.event);
        return events;
    };
    EXPECT_THAT(closing(inner), ElementsAre(rt::EVENT_CloseDown));
    EXPECT_THAT(closing(late), ElementsAre(rt::EVENT_CloseDown));
    EXPECT_THAT(closing(controller), ElementsAre(rt::EVENT_CloseDown));
    EXPECT_EQ(inner.shutdowns, 1);
    EXPECT_EQ(controller.shutdowns, 1);
}

// The close box of the outer window while an inner one is open (or input
// for the inner one still waits ahead of it): the user means to close the
// outer window, so the inner one closes first, each as with its own close
// box, and the outer procedure ends.
TEST_F(LoopTest, CloseBoxOfAWindowBelowTheActiveOneClosesItAndTheWindowsAbove)
{
    screen.set_when_script_ends(HeadlessBackend::WhenScriptEnds::Throw);
    Variables inner_vars;
    rt::WindowDescription inner_description = Description();
    inner_description.title = "Inner";
    rt::Window inner_window(inner_description, inner_vars.table());
    RecordingController inner(inner_window);
    int inner_response = 0;
    controller.accepted_hook = [&] {
        if (rt::AcceptedControl() == HEADER) inner_response = inner.RunProcedure();
    };
    screen.then([](HeadlessBackend&) { rt::PostEvent(rt::EVENT_Accepted, HEADER); });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Inner");
        rt::input::close_box(window);
    });
    EXPECT_EQ(controller.RunProcedure(), 2);
    EXPECT_EQ(inner_response, 2);
    EXPECT_EQ(std::count(inner.seen.begin(), inner.seen.end(), Seen{rt::EVENT_CloseWindow, 0, 0}), 1);
}

TEST_F(LoopTest, CloseDownRefusedByTheControllerKeepsTheWindowOpen)
{
    controller.event_hook = [] { return rt::CurrentEvent() == rt::EVENT_CloseDown ? rt::LevelHandled : 0; };
    screen.then([](HeadlessBackend&) { rt::RequestCloseDown(); });
    screen.then([](HeadlessBackend& s) { s.click("?OK"); });
    EXPECT_EQ(controller.RunProcedure(), 1);
    EXPECT_EQ(std::count(controller.seen.begin(), controller.seen.end(), Seen{rt::EVENT_CloseDown, 0, 0}), 1);
}

// Runs in a child process: the first signal asks for the close-down, the
// second ends the process by that signal.
void SignalTwice(int signal_number)
{
    std::signal(signal_number, SIG_DFL); // a background job starts with SIGINT ignored
    rt::InstallCloseDownSignals();
    ::raise(signal_number);
    if (!rt::CloseDownPending()) std::_Exit(3);
    ::raise(signal_number);
    std::_Exit(4);
}

TEST(CloseDownTest, SecondSignalEndsTheProgramAtOnce)
{
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        EXPECT_EXIT(SignalTwice(signal_number), ::testing::KilledBySignal(signal_number), "") << signal_number;
    }
}

TEST_F(LoopTest, TimerFiresAtItsIntervalOnTheVirtualClock)
{
    std::vector<std::int64_t> fired;
    controller.event_hook = [&] {
        if (rt::CurrentEvent() == rt::EVENT_Timer) {
            fired.push_back(screen.now());
            if (fired.size() == 3) controller.CloseWithResponse(1);
        }
        return 0;
    };
    controller.setup_hook = [] {
        rt::PropertySet(0, rt::Property::Timer, 10); // a tenth of a second
        return rt::LevelGoOn;
    };
    screen.then([](HeadlessBackend& s) { s.advance_time(50); }); // not due yet
    screen.then([](HeadlessBackend& s) { s.advance_time(60); }); // due at 100
    // then the script has ended: the clock runs to each next timer
    EXPECT_EQ(controller.RunProcedure(), 1);
    EXPECT_THAT(fired, ElementsAre(110, 210, 310));
}

TEST_F(LoopTest, SynthesisedShiftTabArrivesAsOneKey)
{
    rt::ClearKeybdEventLog();
    screen.then([](HeadlessBackend& s) {
        rt::keybd_event(rt::ShiftKey, 0, 0, 0);
        rt::keybd_event(rt::TabKey, 0, 0, 0);
        rt::keybd_event(rt::TabKey, 0, rt::KEYEVENTF_KEYUP, 0);
        rt::keybd_event(rt::ShiftKey, 0, rt::KEYEVENTF_KEYUP, 0);
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?CHOICE");
        rt::keybd_event(rt::TabKey, 0, 0, 0); // Shift is up again: a plain Tab
        rt::keybd_event(rt::TabKey, 0, rt::KEYEVENTF_KEYUP, 0);
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?SALARY");
        rt::QueueKeystroke(rt::TabKey);
        rt::QueueKeystroke(rt::TabKey);
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?DEPENDANTS");
        s.click("?OK");
    });
    controller.RunProcedure();
    EXPECT_EQ(rt::KeybdEventLog().size(), 6u);
    EXPECT_EQ(rt::KeybdEventLog()[2], (rt::KeybdEventCall{rt::TabKey, 0, rt::KEYEVENTF_KEYUP, 0}));
    auto keys = controller.only({rt::EVENT_Selected});
    EXPECT_EQ(keys[1], (Seen{rt::EVENT_Selected, CHOICE, 0}));
}

TEST_F(LoopTest, KeysTheProgramMakesGoInWhereTheKeyThatMadeThemWas)
{
    // F2 in the header types "XY" and moves on; the user typed F2 and "a"
    // ahead, so "a" goes into the next field, after the program's keys
    // and the header's reactions to them.
    constexpr int F2 = rt::F1Key + 1;
    controller.setup_hook = [] {
        rt::PropertySet(HEADER, rt::Property::Alrt, 1, F2);
        return rt::LevelGoOn;
    };
    controller.event_hook = [] {
        if (rt::CurrentEvent() == rt::EVENT_AlertKey && rt::CurrentKeyCode() == F2) {
            for (int key : {rt::ShiftModifier + 'X', rt::ShiftModifier + 'Y', rt::TabKey}) rt::QueueKeystroke(key);
            return rt::LevelHandled;
        }
        return rt::LevelGoOn;
    };
    screen.then([&](HeadlessBackend& s) {
        window.focus(HEADER);
        s.press(F2);
        s.press("a");
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?HEADER"), "XY");
        EXPECT_EQ(s.focus_name(), "?CHOICE");
        EXPECT_EQ(s.text("?CHOICE"), "a");
        s.click("?OK");
    });
    EXPECT_EQ(controller.RunProcedure(), 1);
}

TEST_F(LoopTest, MessageBoxIsShownThroughTheBackendAndAnswers)
{
    rt::ErrorReporter reporter;
    reporter.setup();
    rt::InstallMessageBoxSink(reporter);
    screen.answer_next_message(rt::BUTTON_NO);
    EXPECT_EQ(rt::MessageDialog("Sure?", "Question", rt::ICON_Question, rt::BUTTON_YES | rt::BUTTON_NO), rt::BUTTON_NO);
    EXPECT_EQ(rt::MessageDialog("Done"), rt::BUTTON_OK);
    reporter.report("No Records", "There are no records available to process.");
    ASSERT_EQ(screen.messages().size(), 3u);
    EXPECT_EQ(screen.messages()[0].request.default_button, rt::BUTTON_YES);
    EXPECT_EQ(screen.messages()[1].request.caption, "Message");
    EXPECT_EQ(screen.messages()[2].request.caption, "No Records");
    EXPECT_EQ(screen.messages()[2].request.text, "There are no records available to process.");
}

TEST_F(LoopTest, BeepAndCursorGoToTheBackend)
{
    rt::MessageBeep(rt::BEEP_Simple);
    rt::MouseCursorSet(rt::Cursor::Hand);
    EXPECT_EQ(screen.cursor(), rt::Cursor::Hand);
    rt::MouseCursorSet(rt::Cursor::Default);
    EXPECT_EQ(screen.cursor(), rt::Cursor::Default);
    EXPECT_THAT(screen.beeps(), ElementsAre(0xFFFFFFFFu));
}

TEST_F(LoopTest, ScaleAllResizesEveryControlWithTheWindow)
{
    rt::LayoutResizer resizer;
    controller.setup_hook = [&] {
        resizer.LayoutResizerSetup(rt::LayoutResizer::ScaleAll, false, false);
        resizer.LayoutResizerApplyControlDefaults();
        controller.WindowControllerSetResizer(resizer);
        return rt::LevelGoOn;
    };
    screen.then([](HeadlessBackend& s) { s.resize(600, 100); });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.control_on_screen("?SALARY").state.at, (rt::Rect{120, 2, 120, 5}));
        EXPECT_EQ(s.control_on_screen("?OK").state.at, (rt::Rect{400, 90, 80, 7}));
        s.click("?OK");
    });
    controller.RunProcedure();
    EXPECT_EQ(controller.only({rt::EVENT_Sized}).size(), 1u);
}

TEST_F(LoopTest, KeepLayoutAnchorsButtonsScalesEntriesStretchesListsAndHoldsTheMinimum)
{
    rt::LayoutResizer resizer;
    controller.setup_hook = [&] {
        resizer.LayoutResizerSetup(rt::LayoutResizer::KeepLayout, true, false);
        resizer.LayoutResizerApplyControlDefaults();
        controller.WindowControllerSetResizer(resizer);
        return rt::LevelGoOn;
    };
    screen.then([](HeadlessBackend& s) { s.resize(400, 260); });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.control_on_screen("?OK").state.at, (rt::Rect{300, 240, 40, 14}));      // right, bottom
        EXPECT_EQ(s.control_on_screen("?AGREE").state.at, (rt::Rect{250, 4, 60, 10}));     // right, top
        EXPECT_EQ(s.control_on_screen("?SALARY").state.at, (rt::Rect{80, 4, 80, 10}));     // scaled across
        EXPECT_EQ(s.control_on_screen("?MEMO").state.at, (rt::Rect{60, 96, 80, 90}));      // stretched down
        EXPECT_EQ(s.control_on_screen("?PANEL").state.at, (rt::Rect{0, 0, 400, 2}));       // stretched across
        // A stretching control stays clear of what stays in place below it and
        // beside it: the list keeps its size above the text boxes.
        EXPECT_EQ(s.control_on_screen("?AGE").state.at, (rt::Rect{60, 52, 60, 30}));
        s.resize(100, 50); // below the design size: held at 300 x 200
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.screen()->state.width, 300);
        EXPECT_EQ(s.screen()->state.height, 200);
        EXPECT_EQ(s.control_on_screen("?OK").state.at, (rt::Rect{200, 180, 40, 14}));
        s.click("?OK");
    });
    controller.RunProcedure();
}

TEST_F(LoopTest, RefreshWindowHonoursAcceptAllUnlessForced)
{
    screen.then([&](HeadlessBackend& s) {
        rt::PropertySet(0, rt::Property::AcceptAll, 1);
        vars.times = 4;
        controller.RefreshWindow();
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?TIMES"), "1");
        controller.RefreshWindow(1);
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?TIMES"), "4");
        s.click("?OK");
    });
    controller.RunProcedure();
}

TEST_F(LoopTest, PlacementIsKeptAcrossClosing)
{
    rt::WindowPlacement p;
    p.x = 10;
    p.y = 20;
    p.width = 320;
    window.set_placement(p);
    window.maximize();
    screen.then([](HeadlessBackend& s) {
        EXPECT_TRUE(s.screen()->state.maximized);
        EXPECT_EQ(s.screen()->state.width, 320);
        s.click("?OK");
    });
    controller.RunProcedure();
    rt::WindowPlacement after = window.placement();
    EXPECT_EQ(after.x, 10);
    EXPECT_EQ(after.y, 20);
    EXPECT_EQ(after.width, 320);
    EXPECT_EQ(after.height, 200);
    EXPECT_EQ(after.maximize, true);
}

// A maximized window keeps its normal size and position apart: the size it
// shows is the one the layout works with, the normal one is its placement
// and the size it gets back when it is restored.
TEST_F(LoopTest, MaximizedWindowKeepsItsNormalPlacement)
{
    rt::WindowPlacement normal;
    normal.x = 10;
    normal.y = 20;
    normal.width = 320;
    normal.height = 210;
    window.set_placement(normal);
    screen.then([](HeadlessBackend& s) {
        s.maximize();
        s.resize(1000, 700); // the screen's size
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_TRUE(s.screen()->state.maximized);
        EXPECT_EQ(s.screen()->state.width, 1000);
        EXPECT_EQ(s.screen()->state.height, 700);
        rt::WindowPlacement p = window.placement();
        EXPECT_EQ(p.maximize, true);
        EXPECT_EQ(p.width, 320);
        EXPECT_EQ(p.height, 210);
        EXPECT_EQ(p.x, 10);
        EXPECT_EQ(p.y, 20);
        s.maximize(false);
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_FALSE(s.screen()->state.maximized);
        EXPECT_EQ(s.screen()->state.width, 320);
        EXPECT_EQ(s.screen()->state.height, 210);
        s.resize(400, 250);
    });
    screen.then([](HeadlessBackend& s) { s.click("?OK"); });
    controller.RunProcedure();
    rt::WindowPlacement after = window.placement();
    EXPECT_EQ(after.maximize, false);
    EXPECT_EQ(after.width, 400);
    EXPECT_EQ(after.height, 250);
    EXPECT_EQ(controller.only({rt::EVENT_Sized}).size(), 4u);
}

// Placements come from a file the user may edit: sizes and positions far out
// of any screen are held to sane values (sizes 1..32767 and at least the
// minimum, positions within +-32767) before the resizer works with them.
TEST_F(LoopTest, WildPlacementsAreHeldToSaneValues)
{
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    struct Case {
        int x, y, width, height;          // read from the file
        int shown_width, shown_height, shown_x, shown_y;
    };
    const Case cases[] = {
        {kLeast, kMost, kMost, kLeast, 32767, 200, -32767, 32767},
        {kMost, kLeast, kLeast, kMost, 300, 32767, 32767, -32767},
        {-5, 7, 0, 40000, 300, 32767, -5, 7},
    };
    for (const Case& c : cases) {
        rt::Window fresh(Description(), vars.table());
        rt::LayoutResizer resizer;
        RecordingController run(fresh);
        run.setup_hook = [&] {
            resizer.LayoutResizerSetup(rt::LayoutResizer::KeepLayout, true, false);
            resizer.LayoutResizerApplyControlDefaults();
            run.WindowControllerSetResizer(resizer);
            rt::WindowPlacement placement;
            placement.x = c.x;
            placement.y = c.y;
            placement.width = c.width;
            placement.height = c.height;
            fresh.set_placement(placement);
            resizer.LayoutResizerResizeNow();
            return rt::LevelGoOn;
        };
        screen.then([&](HeadlessBackend& s) {
            const rt::WindowState& shown = s.screen()->state;
            EXPECT_EQ(shown.width, c.shown_width);
            EXPECT_EQ(shown.height, c.shown_height);
            EXPECT_EQ(shown.x, c.shown_x);
            EXPECT_EQ(shown.y, c.shown_y);
            EXPECT_EQ(s.control_on_screen("?OK").state.at.x, 200 + c.shown_width - 300); // kept at the right edge
            s.resize(kMost, kLeast); // and what a display reports
        });
        screen.then([](HeadlessBackend& s) {
            EXPECT_EQ(s.screen()->state.width, 32767);
            EXPECT_EQ(s.screen()->state.height, 200);
            rt::input::moved(*rt::ActiveWindow(), kLeast, kMost);
        });
        screen.then([](HeadlessBackend& s) {
            EXPECT_EQ(s.screen()->state.x, -32767);
            EXPECT_EQ(s.screen()->state.y, 32767);
            s.click("?OK");
        });
        run.RunProcedure();
    }
}

// A placement read back from the INI file may come from another screen or
// a hand-edited file: it is kept within the screen's available area (a
// size larger than the area is cut to it, a window out of it is moved back
// in), a fixed frame keeps its designed size, and a window opened over
// another one (which waits for it) never comes back minimized, out of
// sight. A placement within the screen is set as it is.
TEST_F(LoopTest, RestoredPlacementsAreKeptWithinTheScreen)
{
    screen.set_available_area(rt::Rect{0, 10, 800, 500});
    constexpr std::nullopt_t none = std::nullopt;
    struct Case {
        const char* name;
        bool resizable;
        bool over_another;
        bool minimize;                                      // stored ...
        std::optional<int> stored_x, stored_y, stored_width, stored_height;
        int x, y, width, height;                            // restored
        bool minimized;
    };
    const Case cases[] = {
        {"a sound placement is kept", true, false, false, 100, 50, 320, 210, 100, 50, 320, 210, false},
        {"far right and above the screen, taller than it", true, false, false, 100000, -5000, none, 999999,
         500, 10, 300, 500, false},
        {"wider than the screen", true, false, false, 600, 20, 1000, none, 0, 20, 800, 200, false},
        {"hanging over the bottom left corner", true, false, false, -50, 400, none, none, 0, 310, 300, 200, false},
        {"a fixed frame keeps its size", false, false, false, 10, 20, 500, 50, 10, 20, 300, 200, false},
        {"minimized on its own", true, false, true, 10, 20, none, none, 10, 20, 300, 200, true},
        {"minimized over another window", true, true, true, 10, 20, none, none, 10, 20, 300, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::WindowDescription description = Description();
        description.resizable = c.resizable;
        rt::Window below(Description(), vars.table());
        if (c.over_another) below.open();
        rt::Window restored(description, vars.table());
        restored.restore_placement({.maximize = none, .minimize = c.minimize, .x = c.stored_x, .y = c.stored_y,
                                    .width = c.stored_width, .height = c.stored_height});
        const rt::WindowPlacement p = restored.placement();
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.minimize, c.minimized);
    }
}

TEST_F(LoopTest, EndedScriptClosesTheWindowsOrReportsTheHang)
{
    EXPECT_EQ(controller.RunProcedure(), 2); // closed through the close box

    RecordingController stubborn(window);
    stubborn.event_hook = [] { return rt::CurrentEvent() == rt::EVENT_CloseWindow ? rt::LevelHandled : 0; };
    EXPECT_THROW(stubborn.RunProcedure(), rt::HeadlessHang);
}

TEST_F(LoopTest, EndedScriptCanThrowInstead)
{
    screen.set_when_script_ends(HeadlessBackend::WhenScriptEnds::Throw);
    EXPECT_THROW(controller.RunProcedure(), rt::HeadlessScriptEnded);
}

TEST_F(LoopTest, ActionsOnUnknownControlsFailLoudly)
{
    screen.then([](HeadlessBackend& s) { s.click("?NOPE"); });
    EXPECT_THROW(controller.RunProcedure(), rt::HeadlessActionError);
}

TEST_F(LoopTest, DumpListsWhatTheWindowShows)
{
    std::string dump;
    screen.then([&](HeadlessBackend& s) {
        dump = s.dump();
        s.click("?OK");
    });
    controller.RunProcedure();
    EXPECT_THAT(dump, ::testing::HasSubstr("window \"Test window\" 300x200"));
    EXPECT_THAT(dump, ::testing::HasSubstr("2 ?SALARY entry \"0.00\" <focus>"));
    EXPECT_THAT(dump, ::testing::HasSubstr("?PERIOD droplist \" Monthly\""));
}

} // namespace
