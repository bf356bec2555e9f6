// The keyboard field navigator on a window of every control kind, driven by
// real keys through the headless backend.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/navigator/field_navigator.h"
#include "backends/headless/headless.h"
#include "platform/runtime/controller.h"
#include "platform/runtime/runtime.h"

namespace {

using quorva::FieldNavigator;
using rt::HeadlessBackend;
using ::testing::ElementsAre;

// Numbers start at 1 and follow the order of controls in Description, so ENTRY is control 1 and
// DONE is 15. The tests pass these where control numbers are expected, for example to PropertyGet
// and in Seen.
enum Control {
    ENTRY = 1, SPIN, LIST, DROP, COMBO, SINGLE, MULTI, BUTTON, RADIO1, RADIO2, CHECK, PROMPT, DROPCOMBO, RICH, DONE
};

// Controls appear in list order, which sets the tab order the tests expect. The left column runs
// from ?ENTRY to ?MULTI and the right column from ?BUTTON to ?DONE. So Shift+Tab from ?BUTTON
// lands on ?MULTI.
rt::WindowDescription Description()
{
    using K = rt::ControlKind;
    return {.title = "Navigator",
            .width = 200,
            .height = 200,
            .controls = {
                {.name = "?ENTRY", .kind = K::Entry, .picture = "s20", .variable = "ENTRY", .at = {4, 4, 80, 10}},
                {.name = "?SPIN", .kind = K::Spin, .picture = "n3", .variable = "SPIN", .at = {4, 16, 30, 10},
                 .range_low = "0", .range_high = "10"},
                {.name = "?LIST", .kind = K::List, .variable = "LIST", .at = {4, 28, 60, 30},
                 .items = {{"one", "1"}, {"two", "2"}, {"three", "3"}}},
                {.name = "?DROP", .kind = K::DropList, .variable = "DROP", .at = {4, 60, 60, 10},
                 .items = {{"X", ""}, {"Y", ""}, {"Z", ""}}},
                {.name = "?COMBO", .kind = K::Combo, .picture = "s10", .variable = "COMBO", .at = {4, 72, 60, 10},
                 .items = {{"p", ""}, {"q", ""}}},
                {.name = "?SINGLE", .kind = K::Text, .picture = "s20", .variable = "SINGLE", .at = {4, 84, 80, 10}},
                {.name = "?MULTI", .kind = K::Text, .picture = "s100", .variable = "MULTI", .at = {4, 96, 80, 30},
                 .single_line = false},
                {.name = "?BUTTON", .kind = K::Button, .text = "Button", .at = {100, 4, 40, 14}},
                {.name = "?RADIO1", .kind = K::Radio, .text = "One", .variable = "RADIO", .at = {100, 20, 40, 10},
                 .value = "1"},
                {.name = "?RADIO2", .kind = K::Radio, .text = "Two", .variable = "RADIO", .at = {100, 32, 40, 10},
                 .value = "2"},
                {.name = "?CHECK", .kind = K::Check, .text = "Check", .variable = "CHECK", .at = {100, 44, 40, 10}},
                {.name = "?PROMPT", .kind = K::Prompt, .text = "Prompt", .at = {100, 56, 40, 10}},
                {.name = "?DROPCOMBO", .kind = K::DropCombo, .picture = "s10", .variable = "DROPCOMBO",
                 .at = {100, 68, 60, 10}, .items = {{"r", ""}}},
                {.name = "?RICH", .kind = K::RichText, .picture = "s100", .variable = "RICH", .at = {100, 80, 80, 30},
                 .single_line = false},
                {.name = "?DONE", .kind = K::Button, .text = "Done", .at = {100, 180, 40, 14}},
            }};
}

// These hold the values behind the controls' variable names. The start values are what tests count
// from: spin 5 becomes 6 after Up, Up, Down, and list 1 becomes 3 after Down, Down.
struct Variables {
    rt::FixedString<20> entry;
    std::int16_t spin = 5;
    std::uint8_t list = 1;
    rt::FixedString<1> drop{"X"};
    rt::FixedString<10> combo;
    rt::FixedString<20> single;
    rt::FixedString<100> multi;
    rt::FixedString<1> radio{"1"};
    std::uint8_t check = 0;
    rt::FixedString<10> dropcombo;
    rt::FixedString<100> rich;

    // Binds the members' addresses, so this object must outlive any Window built from the table.
    // In the fixture, vars is declared before window for that reason.
    rt::VariableTable table()
    {
        return rt::VariableTable({{"ENTRY", rt::Bind(&entry)},
                                 {"SPIN", rt::Bind(&spin)},
                                 {"LIST", rt::Bind(&list)},
                                 {"DROP", rt::Bind(&drop)},
                                 {"COMBO", rt::Bind(&combo)},
                                 {"SINGLE", rt::Bind(&single)},
                                 {"MULTI", rt::Bind(&multi)},
                                 {"RADIO", rt::Bind(&radio)},
                                 {"CHECK", rt::Bind(&check)},
                                 {"DROPCOMBO", rt::Bind(&dropcombo)},
                                 {"RICH", rt::Bind(&rich)}});
    }
};

// One event as the window saw it. The defaulted == lets ElementsAre compare whole records, and
// operator<< below prints them on failure.
struct Seen {
    rt::Event event;
    int control;
    int key;
    friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << rt::EventName(s.event) << "(" << s.control << ", " << s.key << ")";
}

// A procedure's controller as the program writes it: the navigator is
// prepared last in Setup and offered every event first.
class NavigatedWindow : public rt::WindowController {
public:
    // Holds references only, so the window and navigator must outlive the controller, as they do
    // in the fixture's member order.
    NavigatedWindow(rt::Window& window, FieldNavigator& navigator) : window_(window), navigator_(navigator) {}

    // Passed to FieldNavigatorPrepareControls. In the slot table, flag 1 leaves lists and drop
    // lists only their middle slot.
    std::uint8_t flag = 0;
    // When false, Setup skips preparing, and BeforePreparingItTakesNothing uses that.
    bool prepare = true;
    std::vector<Seen> dispatched; // events the navigator left to the window

    // A nonzero level from the base Setup is returned at once. The window is opened and its alert
    // keys registered before the navigator prepares, so the navigator's slot placement comes last.
    // DONE is registered with 1, the value RunProcedure returns when Done is clicked.
    int Setup() override
    {
        if (int level = WindowController::Setup()) return level;
        FIRSTFIELD = 1;
        WindowControllerRegisterButton(DONE, 1);
        OpenWindow(window_);
        RegisterAlertKeys();
        if (prepare) navigator_.FieldNavigatorPrepareControls(flag);
        return rt::LevelGoOn;
    }
    // The navigator sees each event first. An event it handles returns LevelHandled without being
    // recorded, so dispatched holds only what the window itself received.
    int OnEvent() override
    {
        if (navigator_.FieldNavigatorHandleKey()) return rt::LevelHandled;
        dispatched.push_back({rt::CurrentEvent(), rt::EventControl(), rt::CurrentKeyCode()});
        return WindowController::OnEvent();
    }
    // Keeps the order in which the events arrived.
    std::vector<Seen> only(rt::Event event) const
    {
        std::vector<Seen> out;
        for (const Seen& s : dispatched)
            if (s.event == event) out.push_back(s);
        return out;
    }

private:
    rt::Window& window_;
    FieldNavigator& navigator_;
};

// Member order matters: window is built from vars.table(), and controller takes references to
// window and navigator, so each is declared after what it uses. Construct and Destruct are paired
// over the fixture's lifetime.
class NavigatorTest : public ::testing::Test {
protected:
    NavigatorTest() { navigator.FieldNavigatorConstruct(); }
    ~NavigatorTest() override { navigator.FieldNavigatorDestruct(); }

    HeadlessBackend screen;
    Variables vars;
    FieldNavigator navigator;
    rt::Window window{Description(), vars.table()};
    NavigatedWindow controller{window, navigator};

    // Presses `key` on `from` and returns the name of the control focused afterwards.
    void expect_move(const char* from, const char* key, const char* to)
    {
        // The first step focuses `from` and presses the key, and the second step checks the focus
        // afterwards. Since each call queues its own steps, many moves can run in one run().
        screen.then([=, this](HeadlessBackend& s) {
            rt::ControlFocus(window.control_number(from), 0, 0);
            s.press(key);
        });
        screen.then([=](HeadlessBackend& s) {
            EXPECT_EQ(s.focus_name(), to) << key << " on " << from;
        });
    }
    // Queues a click on ?DONE after everything already queued, then runs the procedure. As
    // EnterOnAButtonPressesIt shows, steps queued after that click are not reached.
    int run()
    {
        screen.then([](HeadlessBackend& s) { s.click("?DONE"); });
        return controller.RunProcedure();
    }
};

// Alert slots 251..255 after preparing, by control kind.
struct SlotCase {
    const char* name;
    Control control;
    std::uint8_t flag;
    // Expected values of slots 251..255 in that order; index 0 is slot 251.
    std::array<int, 5> slots; // 251..255
};

class SlotTable : public NavigatorTest, public ::testing::WithParamInterface<SlotCase> {};

// The reading happens in a queued step, so it sees the slots after Setup has prepared the
// controls.
TEST_P(SlotTable, PlacesTheKeysOfTheKind)
{
    const SlotCase& c = GetParam();
    controller.flag = c.flag;
    screen.then([&](HeadlessBackend&) {
        // slot - 251 maps slots 251..255 onto indices 0..4.
        std::array<int, 5> got{};
        for (int slot = 251; slot <= 255; ++slot)
            got[static_cast<std::size_t>(slot - 251)] = static_cast<int>(rt::PropertyGet(c.control, rt::Property::Alrt, slot).number());
        EXPECT_EQ(got, c.slots);
        // With both lists empty, Tab and Shift+Tab are never alerted.
        EXPECT_EQ(rt::PropertyGet(c.control, rt::Property::Alrt, 249).number(), 0);
        EXPECT_EQ(rt::PropertyGet(c.control, rt::Property::Alrt, 250).number(), 0);
    });
    run();
    EXPECT_EQ(navigator.INITED, 1);
}

// Each case is named by its name field. From the table, a prompt gets nothing placed, a radio
// button only slot 251, and combos only slot 255.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SlotTable,
    ::testing::Values(SlotCase{"entry", ENTRY, 0, {0, 0, 40, 13, 38}},
                      SlotCase{"spin", SPIN, 0, {0, 0, 0, 13, 0}},
                      SlotCase{"single_line_text", SINGLE, 0, {0, 0, 40, 13, 38}},
                      SlotCase{"multi_line_text", MULTI, 0, {0, 0, 0, 13, 0}},
                      SlotCase{"kind_40_multi_line", RICH, 0, {0, 0, 0, 13, 0}},
                      SlotCase{"list", LIST, 0, {0, 0, 13, 39, 37}},
                      SlotCase{"list_with_flag", LIST, 1, {0, 0, 13, 0, 0}},
                      SlotCase{"drop_list", DROP, 0, {0, 0, 13, 39, 37}},
                      SlotCase{"drop_list_with_flag", DROP, 1, {0, 0, 13, 0, 0}},
                      SlotCase{"combo", COMBO, 0, {0, 0, 0, 0, 13}},
                      SlotCase{"drop_combo", DROPCOMBO, 0, {0, 0, 0, 0, 13}},
                      SlotCase{"button", BUTTON, 0, {0, 38, 40, 39, 37}},
                      SlotCase{"radio", RADIO1, 0, {13, 0, 0, 0, 0}},
                      SlotCase{"check", CHECK, 0, {13, 38, 40, 39, 37}},
                      SlotCase{"prompt", PROMPT, 0, {0, 0, 0, 0, 0}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// From the rows, Enter, Down and Right move forward like Tab, and Up and Left move back like
// Shift+Tab. Keys a kind keeps, such as Up on a spin, leave the focus where it is. Up on ?ENTRY,
// the first stop, wraps to ?DONE.
TEST_F(NavigatorTest, EnterAndArrowsMoveTheFocusAsTabAndShiftTab)
{
    expect_move("?ENTRY", "Enter", "?SPIN");
    expect_move("?ENTRY", "Down", "?SPIN");
    expect_move("?SPIN", "Up", "?SPIN"); // a spin keeps Up: it steps
    expect_move("?SPIN", "Enter", "?LIST");
    expect_move("?LIST", "Enter", "?DROP");
    expect_move("?LIST", "Right", "?DROP");
    expect_move("?LIST", "Left", "?SPIN");
    expect_move("?DROP", "Enter", "?COMBO");
    expect_move("?COMBO", "Enter", "?SINGLE");
    expect_move("?SINGLE", "Up", "?COMBO");
    expect_move("?BUTTON", "Down", "?RADIO1");
    expect_move("?BUTTON", "Right", "?RADIO1");
    expect_move("?BUTTON", "Up", "?MULTI");
    expect_move("?BUTTON", "Left", "?MULTI");
    expect_move("?RADIO1", "Enter", "?RADIO2");
    expect_move("?CHECK", "Enter", "?DROPCOMBO");
    expect_move("?CHECK", "Up", "?RADIO2");
    expect_move("?DROPCOMBO", "Enter", "?RICH");
    expect_move("?ENTRY", "Up", "?DONE"); // Shift+Tab wraps to the last tab stop
    run();
}

TEST_F(NavigatorTest, UpAndDownKeepTheirMeaningInSpinsListsAndRadioButtons)
{
    // Spin 5 goes Up, Up, Down to 6, and list 1 goes Down, Down to 3. Down on ?RADIO1 selects and
    // focuses ?RADIO2, setting radio to "2".
    screen.then([](HeadlessBackend& s) {
        s.click("?SPIN");
        s.press("Up");
        s.press("Up");
        s.press("Down");
        s.click("?LIST");
        s.press("Down");
        s.press("Down");
        s.click("?RADIO1");
        s.press("Down");
    });
    screen.then([&](HeadlessBackend& s) { EXPECT_EQ(s.focus_name(), "?RADIO2"); });
    run();
    EXPECT_EQ(vars.spin, 6);
    EXPECT_EQ(vars.list, 3);
    EXPECT_EQ(vars.radio.trimmed(), "2");
    // The window received five NewSelection events in all.
    EXPECT_EQ(controller.only(rt::EVENT_NewSelection).size(), 5u);
}

TEST_F(NavigatorTest, EnterOnAButtonPressesIt)
{
    screen.then([](HeadlessBackend& s) {
        s.click("?DONE");
    });
    screen.then([](HeadlessBackend&) { ADD_FAILURE() << "Done did not close the window"; });
    // A result of 1 is the value registered for DONE in Setup. The second step fails the test if
    // it is ever reached.
    EXPECT_EQ(controller.RunProcedure(), 1);
}

TEST_F(NavigatorTest, EnterCompletesTheFieldThroughTheTabItSends)
{
    // No click comes first, so the typing goes to ?ENTRY, which holds the focus after opening
    // (FIRSTFIELD = 1).
    screen.then([](HeadlessBackend& s) {
        s.type("hello");
        s.press("Enter");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(vars.entry.trimmed(), "hello");
        EXPECT_EQ(s.focus_name(), "?SPIN");
    });
    run();
    // The alert-key event itself never reached the window; the Tab's events did.
    EXPECT_TRUE(controller.only(rt::EVENT_AlertKey).empty());
    // The Tab the navigator sends completes ?ENTRY with TabKey. The second Accepted comes from
    // run()'s click on ?DONE, with key 0.
    EXPECT_THAT(controller.only(rt::EVENT_Accepted),
                ElementsAre(Seen{rt::EVENT_Accepted, ENTRY, rt::TabKey}, Seen{rt::EVENT_Accepted, DONE, 0}));
}

TEST_F(NavigatorTest, ShiftTabIsSentAsFourKeyTransitions)
{
    // Clearing first makes the log hold only this test's key calls.
    rt::ClearKeybdEventLog();
    expect_move("?COMBO", "Up", "?COMBO"); // combos keep Up: not alerted
    expect_move("?DROP", "Left", "?LIST");
    run();
    // Only the Left on ?DROP sends keys. The second pair repeats the first two codes with 2 in the
    // third field.
    EXPECT_THAT(rt::KeybdEventLog(),
                ElementsAre(rt::KeybdEventCall{0x10, 0, 0, 0}, rt::KeybdEventCall{0x09, 0, 0, 0},
                            rt::KeybdEventCall{0x09, 0, 2, 0}, rt::KeybdEventCall{0x10, 0, 2, 0}));
}

TEST_F(NavigatorTest, EnterInAMultiLineBoxSendsShiftEnterAndShiftButNoTab)
{
    screen.then([](HeadlessBackend& s) {
        s.click("?MULTI");
        s.type("a");
        s.press("Enter");
    });
    screen.then([](HeadlessBackend& s) { s.press("B"); });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?MULTI");
        EXPECT_EQ(s.text("?MULTI"), "a\nb"); // Shift+Enter made the line break
        s.press("Tab");
    });
    run();
    EXPECT_EQ(vars.multi.trimmed(), "a\nb");
    std::vector<std::pair<int, int>> handed_back = screen.delivered_keys();
    // delivered_keys lists (control, key) pairs handed back to controls. Here the Enter yields two
    // codes, both at ?MULTI and no Tab, then the 'B'.
    EXPECT_THAT(handed_back, ElementsAre(std::pair{MULTI, 269}, std::pair{MULTI, 272}, std::pair{MULTI, 'B'}));
}

TEST_F(NavigatorTest, SingleLineEnterSendsTabThenShiftEnterAndShift)
{
    screen.then([](HeadlessBackend& s) {
        s.click("?SINGLE");
        s.press("Enter");
    });
    run();
    // The Tab moved the focus first, so both keys went to the next field.
    EXPECT_THAT(screen.delivered_keys(), ElementsAre(std::pair{MULTI, 269}, std::pair{MULTI, 272}));
    // ?ENTRY is selected on opening, ?SINGLE by the click, ?MULTI by the sent Tab, and ?DONE by
    // run()'s click.
    EXPECT_THAT(controller.only(rt::EVENT_Selected),
                ElementsAre(Seen{rt::EVENT_Selected, ENTRY, 0}, Seen{rt::EVENT_Selected, SINGLE, 0},
                            Seen{rt::EVENT_Selected, MULTI, 0}, Seen{rt::EVENT_Selected, DONE, 0}));
}

TEST_F(NavigatorTest, ExcludedControlsGetNoKeysAndTheirAlertsAreLeftAlone)
{
    // 65536 + 1 = 65537, and the uint16_t cast keeps its low 16 bits, which give 1, the ENTRY
    // number.
    navigator.EXCLUDEDCONTROL->buffer.CT = static_cast<std::uint16_t>(65536 + ENTRY); // low 16 bits count
    navigator.EXCLUDEDCONTROL->append();
    screen.then([&](HeadlessBackend& s) {
        // The excluded control gets no slot 254 from preparing. The owner then sets it itself, so
        // the Enter reaches the window as an AlertKey, and the focus stays.
        EXPECT_EQ(rt::PropertyGet(ENTRY, rt::Property::Alrt, 254).number(), 0);
        rt::PropertySet(ENTRY, rt::Property::Alrt, 254, rt::EnterKey); // alerted by the owner
        s.press("Enter");
    });
    screen.then([&](HeadlessBackend& s) { EXPECT_EQ(s.focus_name(), "?ENTRY"); });
    run();
    EXPECT_THAT(controller.only(rt::EVENT_AlertKey), ElementsAre(Seen{rt::EVENT_AlertKey, ENTRY, rt::EnterKey}));
}

TEST_F(NavigatorTest, TabPairsSendTheFocusToTheirPartner)
{
    // Pairs ?ENTRY with ?CHECK. Preparing then puts 9 in ?ENTRY's slot 249 and 265 in ?CHECK's
    // slot 250, as the first step checks.
    navigator.NEXTTABSTOPCONTROLQ->buffer = {ENTRY, CHECK};
    navigator.NEXTTABSTOPCONTROLQ->append();
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(rt::PropertyGet(ENTRY, rt::Property::Alrt, 249).number(), 9);
        EXPECT_EQ(rt::PropertyGet(CHECK, rt::Property::Alrt, 250).number(), 265);
        s.type("typed");
        s.press("Tab");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?CHECK");
        EXPECT_EQ(vars.entry.trimmed(), "typed"); // leaving the field completed it
        s.press("Shift+Tab");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?ENTRY");
        s.press("Enter"); // the Tab it sends comes back alerted and takes the pair's road
    });
    screen.then([&](HeadlessBackend& s) { EXPECT_EQ(s.focus_name(), "?CHECK"); });
    run();
}

TEST_F(NavigatorTest, AlertedTabWithoutAPairGoesToTheFirstTabStop)
{
    screen.then([&](HeadlessBackend& s) {
        // Tab and Shift+Tab are alerted by hand on a control that is in no pair. The steps below
        // show Tab going to ?ENTRY and Shift+Tab to ?DONE.
        rt::PropertySet(COMBO, rt::Property::Alrt, 249, rt::TabKey);
        rt::PropertySet(COMBO, rt::Property::Alrt, 250, rt::ShiftTab);
        rt::ControlFocus(COMBO, 0, 0);
        s.press("Tab");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?ENTRY");
        rt::ControlFocus(COMBO, 0, 0);
        s.press("Shift+Tab");
    });
    screen.then([&](HeadlessBackend& s) { EXPECT_EQ(s.focus_name(), "?DONE"); });
    run();
}

TEST_F(NavigatorTest, ExcludedControlInAPairKeepsItsTabAlertButTheWindowGetsIt)
{
    // Here ENTRY is both excluded and paired. Its slot 249 still gets 9, but the navigator leaves
    // the Tab to the window, so the focus stays on ?ENTRY.
    navigator.EXCLUDEDCONTROL->buffer.CT = ENTRY;
    navigator.EXCLUDEDCONTROL->append();
    navigator.NEXTTABSTOPCONTROLQ->buffer = {ENTRY, CHECK};
    navigator.NEXTTABSTOPCONTROLQ->append();
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(rt::PropertyGet(ENTRY, rt::Property::Alrt, 249).number(), 9);
        s.press("Tab");
    });
    screen.then([&](HeadlessBackend& s) { EXPECT_EQ(s.focus_name(), "?ENTRY"); });
    run();
    EXPECT_THAT(controller.only(rt::EVENT_AlertKey), ElementsAre(Seen{rt::EVENT_AlertKey, ENTRY, rt::TabKey}));
}

TEST_F(NavigatorTest, BeforePreparingItTakesNothing)
{
    // Without FieldNavigatorPrepareControls, INITED stays 0 and the navigator handles nothing. The
    // alert the owner sets reaches the window untouched.
    controller.prepare = false;
    screen.then([&](HeadlessBackend& s) {
        rt::PropertySet(ENTRY, rt::Property::Alrt, 254, rt::EnterKey);
        s.press("Enter");
    });
    screen.then([&](HeadlessBackend& s) { EXPECT_EQ(s.focus_name(), "?ENTRY"); });
    run();
    EXPECT_EQ(navigator.INITED, 0);
    EXPECT_THAT(controller.only(rt::EVENT_AlertKey), ElementsAre(Seen{rt::EVENT_AlertKey, ENTRY, rt::EnterKey}));
    // Every event went to the window.
    EXPECT_EQ(controller.dispatched.front(), (Seen{rt::EVENT_OpenWindow, 0, 0}));
}

TEST_F(NavigatorTest, DestructRemovesBothQueues)
{
    // Adds one record so that the reconstructed queue can be checked as empty.
    navigator.EXCLUDEDCONTROL->append();
    navigator.FieldNavigatorDestruct();
    EXPECT_EQ(navigator.EXCLUDEDCONTROL, nullptr);
    EXPECT_EQ(navigator.NEXTTABSTOPCONTROLQ, nullptr);
    // Construct gives fresh queues, so the record appended before Destruct is not there, and the
    // fixture's destructor has queues to remove.
    navigator.FieldNavigatorConstruct(); // for the fixture's own destruct
    EXPECT_EQ(navigator.EXCLUDEDCONTROL->count(), 0u);
}

TEST_F(NavigatorTest, OtherEventsAndKeysAreLeftToTheWindow)
{
    screen.then([&](HeadlessBackend& s) {
        // A key alerted in slot 200 is left to the window as an AlertKey. The typing and the Tab
        // that follow reach the window too.
        rt::PropertySet(ENTRY, rt::Property::Alrt, 200, rt::F1Key);
        s.press("F1");
        s.type("x");
        s.press("Tab");
    });
    run();
    EXPECT_THAT(controller.only(rt::EVENT_AlertKey), ElementsAre(Seen{rt::EVENT_AlertKey, ENTRY, rt::F1Key}));
    EXPECT_EQ(controller.dispatched.front(), (Seen{rt::EVENT_OpenWindow, 0, 0}));
    EXPECT_EQ(controller.only(rt::EVENT_Accepted).front(), (Seen{rt::EVENT_Accepted, ENTRY, rt::TabKey}));
}

// Built without the fixture, so the window is opened by hand and Construct and Destruct are paired
// here. With no controls, First and LastControlNumber are both 0, and HandleKey returns 0, so
// nothing is taken.
TEST(NavigatorEmptyWindow, VisitsOnlyNumberZeroAndPlacesNothing)
{
    HeadlessBackend screen;
    rt::Window window(rt::WindowDescription{.title = "Empty", .width = 50, .height = 20}, rt::VariableTable({}));
    window.open();
    FieldNavigator navigator;
    navigator.FieldNavigatorConstruct();
    navigator.FieldNavigatorPrepareControls(0);
    EXPECT_EQ(navigator.INITED, 1);
    EXPECT_EQ(rt::FirstControlNumber(), 0);
    EXPECT_EQ(rt::LastControlNumber(), 0);
    EXPECT_EQ(navigator.FieldNavigatorHandleKey(), 0);
    navigator.FieldNavigatorDestruct();
}

} // namespace
