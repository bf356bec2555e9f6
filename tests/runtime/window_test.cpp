// Windows driven through the headless backend by real input: typing, keys,
// clicks, list choices and spin steps, checked against the variables, the
// events the controller saw and what the screen shows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/runtime/test_window.h"

namespace {

using namespace testing_window;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using rt::HeadlessBackend;

// Members are built in declaration order: vars before window, whose table binds vars' addresses,
// and window before controller, which holds a reference to it.
class WindowTest : public ::testing::Test {
protected:
    // Steps queued with then() play in order while run() drives the window, so checks inside them
    // see the open window.
    HeadlessBackend screen;
    Variables vars;
    rt::Window window{Description(), vars.table()};
    RecordingController controller{window};

    // Runs the procedure; the steps given end with a click on OK.
    int run() { return controller.RunProcedure(); }
    // Queues an OK click as the last step so that run() can return.
    void finish() { screen.then([](HeadlessBackend& s) { s.click("?OK"); }); }
};

TEST_F(WindowTest, OpensWithTheVariablesShownAndTheFirstFieldFocused)
{
    // Units are hundredths: 123456 shows as "1,234.56" under N14.2, and paye 1234.5 shows as
    // "1,234.50" under n12.2.
    vars.salary = rt::Money11::from_units(123456);
    vars.paye = 1234.5;
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.title(), "Test window");
        EXPECT_EQ(s.text("?SALARY"), "1,234.56");
        EXPECT_EQ(s.text("?TIMES"), "1");
        EXPECT_EQ(s.text("?PERIOD"), " Monthly");
        EXPECT_EQ(s.text("?AGE"), " Under 65");
        EXPECT_EQ(s.text("?PAYE"), "1,234.50");
        EXPECT_TRUE(s.checked("?COLOUR:RED"));
        EXPECT_FALSE(s.checked("?COLOUR:BLUE"));
        EXPECT_EQ(s.focus_name(), "?SALARY");
        EXPECT_EQ(s.selection(), (std::pair{1, 8})); // the whole text
        s.click("?OK");
    });
    EXPECT_EQ(run(), 1);
    // OpenWindow is the first event, at window level and with no key.
    EXPECT_EQ(controller.seen.front(), (Seen{rt::EVENT_OpenWindow, 0, 0}));
}

TEST_F(WindowTest, TabStoresTheTypedTextThroughThePictureAndMovesOn)
{
    screen.then([](HeadlessBackend& s) {
        s.type("1234.5");
        s.press("Tab");
    });
    screen.then([&](HeadlessBackend& s) {
        // The typed "1234.5" is stored with two decimals and redrawn with grouping.
        EXPECT_EQ(vars.salary.to_plain_string(), "1234.50");
        EXPECT_EQ(s.text("?SALARY"), "1,234.50");
        EXPECT_EQ(s.focus_name(), "?TIMES");
        s.click("?OK");
    });
    controller.forget();
    run();
    // Accepted and Rejected are read together, so a refusal of the salary would show as the first
    // entry.
    std::vector<Seen> field = controller.only({rt::EVENT_Accepted, rt::EVENT_Rejected});
    ASSERT_GE(field.size(), 1u);
    EXPECT_EQ(field[0], (Seen{rt::EVENT_Accepted, SALARY, rt::TabKey}));
    // Accepted of the field left comes before Selected of the field entered.
    auto accepted = std::find(controller.seen.begin(), controller.seen.end(), Seen{rt::EVENT_Accepted, SALARY, 9});
    // The Selected for TIMES carries no key, even though Tab moved the focus.
    auto selected = std::find(controller.seen.begin(), controller.seen.end(), Seen{rt::EVENT_Selected, TIMES, 0});
    EXPECT_LT(accepted, selected);
}

TEST_F(WindowTest, LeavingAnUneditedFieldRaisesNoAccepted)
{
    // Tab and Shift+Tab with nothing typed move the focus away from ?SALARY and back.
    screen.then([](HeadlessBackend& s) { s.press("Tab"); });
    screen.then([](HeadlessBackend& s) { s.press("Shift+Tab"); });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?SALARY");
        s.press("Escape");
    });
    finish();
    run();
    // The only Accepted is the OK click, so neither leaving ?SALARY nor returning to it accepted
    // anything.
    EXPECT_THAT(controller.only({rt::EVENT_Accepted}), ElementsAre(Seen{rt::EVENT_Accepted, OK, 0}));
}

// Text the picture refuses, or a value outside the range, is rejected: the
// variable keeps its value, the base controller beeps, shows the old value
// again and keeps the focus on the field.
struct RefusedCase {
    // Becomes the test name's suffix through the lambda in the instantiation.
    const char* name;
    const char* control;
    const char* typed;
    // Text the field shows after the refusal: the old value, redrawn through its picture.
    const char* shown_after;
};

class RefusedText : public WindowTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedText, BeepsAndKeepsTheOldValue)
{
    const RefusedCase& c = GetParam();
    // 50000 hundredths is 500.00, shown without a group separator because it is under a thousand;
    // times starts at 3, inside its range.
    vars.salary = rt::Money11::from_units(50000);
    vars.times = 3;
    screen.then([&](HeadlessBackend& s) {
        s.click(c.control);
        s.type(c.typed);
        s.press("Tab");
    });
    screen.then([&](HeadlessBackend& s) {
        // Exactly one beep for the one refused Tab.
        EXPECT_EQ(s.beeps().size(), 1u);
        EXPECT_EQ(s.text(c.control), c.shown_after);
        EXPECT_EQ(s.focus_name(), c.control);
        s.click("?OK");
    });
    controller.forget();
    run();
    EXPECT_EQ(vars.salary.to_plain_string(), "500.00");
    EXPECT_EQ(vars.times, 3);
    // Looks up the control number by name, so one check serves both fields.
    int control = window.control_number(c.control);
    EXPECT_THAT(controller.only({rt::EVENT_Rejected}), ElementsAre(Seen{rt::EVENT_Rejected, control, rt::TabKey}));
}

// Both "0" and "-1" fall below TIMES's low end of 1, and "12" is above its high end of 11.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedText,
    ::testing::Values(RefusedCase{"letters_in_an_amount", "?SALARY", "12x", "500.00"},
                      RefusedCase{"amount_too_wide_for_the_picture", "?SALARY", "1000000000", "500.00"},
                      RefusedCase{"above_the_range", "?TIMES", "12", "3"},
                      RefusedCase{"below_the_range", "?TIMES", "0", "3"},
                      RefusedCase{"negative_under_the_range", "?TIMES", "-1", "3"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(WindowTest, ClickingElsewhereCompletesTheField)
{
    screen.then([](HeadlessBackend& s) {
        s.type("42");
        // A click on another field completes the salary just as Tab would.
        s.click("?HEADER");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(vars.salary.to_plain_string(), "42.00");
        EXPECT_EQ(s.focus_name(), "?HEADER");
        s.type("hello");
    });
    finish(); // the click on OK completes ?HEADER first
    controller.forget();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(vars.header.trimmed(), "hello");
    // Each Accepted here carries key 0, since clicks, not keys, completed the fields.
    EXPECT_THAT(controller.only({rt::EVENT_Accepted}),
                ElementsAre(Seen{rt::EVENT_Accepted, SALARY, 0}, Seen{rt::EVENT_Accepted, HEADER, 0},
                            Seen{rt::EVENT_Accepted, OK, 0}));
}

TEST_F(WindowTest, ImmediateFieldRaisesNewSelectionWhileTyping)
{
    // Set before run(), so it is in force from the moment the window opens.
    window.set(NOTE, rt::Property::Imm, true);
    screen.then([](HeadlessBackend& s) {
        s.click("?NOTE");
        s.type("a");
        s.click("?TIMES");
        s.type("2"); // not immediate: nothing until it is left
    });
    finish();
    controller.forget();
    run();
    // Only NOTE appears, once for its one typed character; the "2" typed in TIMES raises no
    // NewSelection.
    EXPECT_THAT(controller.only({rt::EVENT_NewSelection}), ElementsAre(Seen{rt::EVENT_NewSelection, NOTE, 0}));
}

// A field stops taking characters at the length of its picture: what was
// typed before stays, the characters beyond it beep.
TEST_F(WindowTest, FieldStopsTakingCharactersAtThePicturesLength)
{
    screen.then([](HeadlessBackend& s) {
        s.click("?HEADER");
        // "eleven char" has 11 characters, one more than s10 holds. The field keeps "eleven cha",
        // the final "r" beeps, and the extra "s" beeps again.
        s.type("eleven char");
        s.press("s");
        s.press("Tab");
    });
    finish();
    controller.forget();
    run();
    EXPECT_EQ(vars.header.view(), "eleven cha");
    // The overflow is refused keystroke by keystroke, so completing the field raises no Rejected.
    EXPECT_TRUE(controller.only({rt::EVENT_Rejected}).empty());
    EXPECT_EQ(screen.beeps().size(), 2u);
}

// Text the widget put in itself (a paste) is held to the field's length too.
TEST_F(WindowTest, PastedTextIsHeldToThePicturesLength)
{
    screen.then([](HeadlessBackend& s) {
        s.click("?HEADER");
        // Puts 13 characters into the widget at once, as a paste would; only the first 10 are
        // kept.
        rt::input::text_edited(*rt::ActiveWindow(), s.control("?HEADER"), "a pasted line");
        s.press("Tab");
    });
    finish();
    controller.forget();
    run();
    EXPECT_EQ(vars.header.view(), "a pasted l");
    EXPECT_TRUE(controller.only({rt::EVENT_Rejected}).empty());
    // The whole paste costs one beep, not one per dropped character.
    EXPECT_EQ(screen.beeps().size(), 1u);
}

TEST_F(WindowTest, SpinStepsWithinItsRangeAndAStepThatChangesNothingRaisesNothing)
{
    // Starts at 9 so that two steps up reach the range end of 11.
    vars.times = 9;
    screen.then([](HeadlessBackend& s) {
        s.click("?TIMES");
        s.press("Up");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(vars.times, 10);
        EXPECT_EQ(s.text("?TIMES"), "10");
        // A step through the widget's arrows carries no key code, unlike the Up key.
        s.step("?TIMES", rt::SpinDirection::Up);
        s.step("?TIMES", rt::SpinDirection::Up); // at 11 already: nothing
        s.press("Up");                          // nothing either
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(vars.times, 11);
        s.press("Down");
    });
    finish();
    controller.forget();
    run();
    EXPECT_EQ(vars.times, 10);
    // One NewSelection per change: the press to 10, the step to 11 and the press back to 10. The
    // steps that did nothing at 11 raise none, and the spin raises no Accepted.
    EXPECT_THAT(controller.only({rt::EVENT_NewSelection, rt::EVENT_Accepted}),
                ElementsAre(Seen{rt::EVENT_NewSelection, TIMES, rt::UpKey}, Seen{rt::EVENT_NewSelection, TIMES, 0},
                            Seen{rt::EVENT_NewSelection, TIMES, rt::DownKey}, Seen{rt::EVENT_Accepted, OK, 0}));
}

TEST_F(WindowTest, SpinStepStopsAtTheRangeEndWhenTheStepIsLarger)
{
    // A step of 5 that would pass a range end stops at that end instead of being refused.
    window.set(TIMES, rt::Property::Step, 5);
    vars.times = 8;
    screen.then([](HeadlessBackend& s) {
        s.step("?TIMES", rt::SpinDirection::Up);
        s.step("?TIMES", rt::SpinDirection::Down);
        s.step("?TIMES", rt::SpinDirection::Down);
        s.step("?TIMES", rt::SpinDirection::Down);
    });
    finish();
    run();
    EXPECT_EQ(vars.times, 1); // 8 -> 11 -> 6 -> 1 -> (stays)
}

TEST_F(WindowTest, SpinStepCompletesTypedTextFirst)
{
    screen.then([](HeadlessBackend& s) {
        s.click("?TIMES");
        s.type("4");
        s.press("Up");
    });
    finish();
    controller.forget();
    run();
    EXPECT_EQ(vars.times, 5);
    // The typed "4" is accepted first, with the Up key that completed it, and the step then takes
    // 4 to 5.
    EXPECT_THAT(controller.only({rt::EVENT_NewSelection, rt::EVENT_Accepted}),
                ElementsAre(Seen{rt::EVENT_Accepted, TIMES, rt::UpKey}, Seen{rt::EVENT_NewSelection, TIMES, rt::UpKey},
                            Seen{rt::EVENT_Accepted, OK, 0}));
}

// A byte spin holds 0 to 255: a typed value outside that range is refused
// (beep and flash, the value kept, the focus stays) and a step down at 0
// does nothing.
struct ByteCase {
    const char* name;
    int start;
    const char* typed; // nullptr: one step down instead
    // The value expected afterwards, both in the variable and in the field.
    int expected;
    // Whether a beep, a flash of the field and a Rejected are expected.
    bool refused;
};

class ByteSpin : public WindowTest, public ::testing::WithParamInterface<ByteCase> {};

TEST_P(ByteSpin, NeverWrapsAroundTheByte)
{
    const ByteCase& c = GetParam();
    // start fits a byte in every case, so the cast keeps it.
    vars.dependants = static_cast<std::uint8_t>(c.start);
    screen.then([&](HeadlessBackend& s) {
        s.click("?DEPENDANTS");
        if (c.typed) {
            s.type(c.typed);
            s.press("Tab");
        } else {
            s.press("Down");
        }
    });
    screen.then([&](HeadlessBackend& s) {
        // A refusal or an arrow key leaves the focus on the spin; an accepted Tab moves it to
        // ?PERIOD, the next control that takes the focus.
        EXPECT_EQ(s.focus_name(), c.refused || !c.typed ? "?DEPENDANTS" : "?PERIOD");
        EXPECT_EQ(s.text("?DEPENDANTS"), std::to_string(c.expected));
    });
    finish();
    controller.forget();
    run();
    EXPECT_EQ(vars.dependants, c.expected);
    EXPECT_EQ(controller.only({rt::EVENT_Rejected}).size(), c.refused ? 1u : 0u);
    EXPECT_EQ(screen.beeps().size(), c.refused ? 1u : 0u);
    // flashes() lists the names of the controls flashed, here at most the spin.
    EXPECT_EQ(screen.flashes(), c.refused ? std::vector<std::string>{"?DEPENDANTS"} : std::vector<std::string>{});
    if (!c.typed) {
        // A step down from 0 changes nothing, so nothing is raised.
        EXPECT_THAT(controller.only({rt::EVENT_NewSelection}), IsEmpty());
    }
}

// 255 is the largest byte and is taken; 256, 300 and 999 are above it and -1 is below it. Two
// cases start from nonzero values, so a kept value can be told apart from a wrapped one, such as
// 256 becoming 0.
INSTANTIATE_TEST_SUITE_P(Cases, ByteSpin,
                         ::testing::Values(ByteCase{"step_down_from_zero", 0, nullptr, 0, false},
                                           ByteCase{"typed_255", 0, "255", 255, false},
                                           ByteCase{"typed_256", 7, "256", 7, true},
                                           ByteCase{"typed_300", 0, "300", 0, true},
                                           ByteCase{"typed_negative", 5, "-1", 5, true},
                                           ByteCase{"typed_999", 0, "999", 0, true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(WindowTest, DropListChoiceStoresItsValueAndRaisesUserEventsOnlyForAChange)
{
    screen.then([](HeadlessBackend& s) {
        s.choose("?PERIOD", "Monthly"); // already shown: nothing
        // Weekly changes the value, so it raises NewSelection then Accepted, both with key 0.
        s.choose("?PERIOD", "Weekly");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(vars.period.trimmed(), "W");
        // The shown text is the item's own, leading space included, while the variable gets the
        // item's value.
        EXPECT_EQ(s.text("?PERIOD"), " Weekly");
        s.press("Down"); // Monthly
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(vars.period.trimmed(), "M");
        // Setting the variable by code and redisplaying raises nothing.
        vars.period = "D";
        rt::ControlsRefresh(0, 0);
    });
    screen.then([](HeadlessBackend& s) { EXPECT_EQ(s.text("?PERIOD"), " Daily"); });
    finish();
    controller.forget();
    run();
    // Each real change yields NewSelection then Accepted, and the Down key's pair carries DownKey;
    // choosing the Monthly already shown added nothing.
    EXPECT_THAT(controller.only({rt::EVENT_NewSelection, rt::EVENT_Accepted}),
                ElementsAre(Seen{rt::EVENT_NewSelection, PERIOD, 0}, Seen{rt::EVENT_Accepted, PERIOD, 0},
                            Seen{rt::EVENT_NewSelection, PERIOD, rt::DownKey},
                            Seen{rt::EVENT_Accepted, PERIOD, rt::DownKey}, Seen{rt::EVENT_Accepted, OK, 0}));
}

TEST_F(WindowTest, ListMovesWithUpAndDownAndStopsAtItsEnds)
{
    screen.then([](HeadlessBackend& s) {
        // AGE starts at 1, so two Downs reach 3, the last item.
        s.click("?AGE");
        s.press("Down");
        s.press("Down");
        s.press("Down"); // already on the last: nothing
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(vars.age, 3);
        EXPECT_EQ(s.text("?AGE"), " 75 or Older");
        s.press("Up");
    });
    finish();
    controller.forget();
    run();
    EXPECT_EQ(vars.age, 2);
    // Two Downs and one Up changed the value, and the third Down at the end raised nothing; the
    // list itself raised no Accepted.
    EXPECT_EQ(controller.only({rt::EVENT_NewSelection}).size(), 3u);
    EXPECT_THAT(controller.only({rt::EVENT_Accepted}), ElementsAre(Seen{rt::EVENT_Accepted, OK, 0}));
}

TEST_F(WindowTest, ComboTakesTypedTextOrAChosenItem)
{
    screen.then([](HeadlessBackend& s) {
        s.click("?CHOICE");
        // Gamma is not among the items and is still stored as typed.
        s.type("Gamma");
        s.press("Tab");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(vars.choice.trimmed(), "Gamma");
        s.choose("?CHOICE", "beta");
    });
    finish();
    run();
    // Choosing "beta" stores the item's own text, "Beta", because combo items carry no separate
    // value.
    EXPECT_EQ(vars.choice.trimmed(), "Beta");
}

TEST_F(WindowTest, ButtonsAcceptOnClickSpaceAndEnter)
{
    int presses = 0;
    controller.accepted_hook = [&] {
        // AcceptedControl is read after the base OnAccepted has run, since the hook is called only
        // then.
        if (rt::AcceptedControl() == CANCEL) ++presses;
    };
    // Cancel would close the window: unregister it by closing through OK at the end.
    controller.setup_hook = [&] {
        controller.BUTTONS->delete_all();
        controller.WindowControllerRegisterButton(OK, 1);
        return rt::LevelGoOn;
    };
    screen.then([](HeadlessBackend& s) {
        s.click("?CANCEL");
        s.press("Space");
        s.press("Enter");
    });
    // The click leaves the focus on ?CANCEL, so Space and Enter press it again.
    screen.then([](HeadlessBackend& s) { EXPECT_EQ(s.focus_name(), "?CANCEL"); });
    finish();
    EXPECT_EQ(run(), 1);
    // One Accepted each for the click, Space and Enter.
    EXPECT_EQ(presses, 3);
}

// Alt with a letter that a caption underlines: a button or check box acts
// as if clicked, a prompt hands the focus to the field after it.
TEST(WindowMnemonics, AltWithAnUnderlinedLetter)
{
    // Builds its own objects because the description must be edited before the window is built;
    // the declaration order keeps vars and window alive for the controller.
    HeadlessBackend screen;
    Variables vars;
    rt::WindowDescription description = Description();
    // controls[N - 1] is control N, so these lines add the underlines to the prompt and the check
    // box.
    description.controls[PROMPT - 1].text = "&Salary :";
    description.controls[AGREE - 1].text = "&Agree";
    rt::Window window(description, vars.table());
    RecordingController controller(window);
    screen.then([](HeadlessBackend& s) {
        s.type("12");
        s.press("Alt+A"); // completes the salary, ticks the box
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?AGREE");
        s.press("Alt+X"); // underlined nowhere
        s.press("Alt+S");
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?SALARY");
        // OK's caption "&OK" makes Alt+O act like a click, so the run ends with 1.
        s.press("Alt+O");
    });
    EXPECT_EQ(controller.RunProcedure(), 1);
    EXPECT_EQ(vars.salary.to_plain_string(), "12.00");
    EXPECT_EQ(vars.agree, 1);
    // Alt+A both completed the salary and accepted the check box, while Alt+X and Alt+S accepted
    // nothing.
    EXPECT_THAT(controller.only({rt::EVENT_Accepted}),
                ElementsAre(Seen{rt::EVENT_Accepted, SALARY, 0}, Seen{rt::EVENT_Accepted, AGREE, 0},
                            Seen{rt::EVENT_Accepted, OK, 0}));
}

TEST_F(WindowTest, CheckBoxAndRadioButtons)
{
    screen.then([](HeadlessBackend& s) {
        // Clicking AGREE sets it to 1, and clicking Blue stores "B" in the shared COLOUR, which
        // unchecks Red.
        s.click("?AGREE");
        s.click("?COLOUR:BLUE");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(vars.agree, 1);
        EXPECT_TRUE(s.checked("?AGREE"));
        EXPECT_EQ(vars.colour.trimmed(), "B");
        EXPECT_TRUE(s.checked("?COLOUR:BLUE"));
        EXPECT_FALSE(s.checked("?COLOUR:RED"));
        s.press("Up"); // radio buttons keep their arrow keys
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(vars.colour.trimmed(), "R");
        EXPECT_EQ(s.focus_name(), "?COLOUR:RED");
        s.click("?AGREE");
        s.press("Space");
        s.press("Space");
    });
    finish();
    run();
    EXPECT_EQ(vars.agree, 0); // on, then off, on, off
}

TEST_F(WindowTest, EnterInAMultiLineBoxIsALineBreakAndInASingleLineBoxCompletesIt)
{
    screen.then([](HeadlessBackend& s) {
        s.click("?MEMO");
        s.type("one");
        s.press("Enter");
        // Key names without Shift give lower case, so "T" adds "t" and "Shift+W" adds "W".
        s.press("T");
        s.press("Shift+W");
        s.press("o");
        s.press("Tab");
    });
    screen.then([&](HeadlessBackend& s) {
        // Enter put a line break into the memo, and Tab stored the text.
        EXPECT_EQ(vars.memo.trimmed(), "one\ntWo");
        s.click("?NOTE");
        s.type("note");
        // In the single-line box, Enter stores the text but leaves the focus in place.
        s.press("Enter");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(vars.note.trimmed(), "note");
        EXPECT_EQ(s.focus_name(), "?NOTE");
    });
    finish();
    run();
}

TEST_F(WindowTest, AnAlertedKeyArrivesAsAlertKeyInsteadOfItsAction)
{
    // Marks Up as an alert key for TIMES; reading the same property back returns the key.
    window.set(TIMES, rt::Property::Alrt, 200, rt::UpKey);
    EXPECT_EQ(window.get(TIMES, rt::Property::Alrt, 200).number(), rt::UpKey);
    screen.then([](HeadlessBackend& s) {
        s.click("?TIMES");
        s.press("Up");
        s.press("Down"); // not alerted: steps
    });
    finish();
    // Set after the steps are queued but before run(), so the window opens showing 5.
    vars.times = 5;
    controller.forget();
    run();
    EXPECT_EQ(vars.times, 4);
    // Up arrives only as AlertKey and steps nothing, while Down steps 5 to 4.
    EXPECT_THAT(controller.only({rt::EVENT_AlertKey, rt::EVENT_NewSelection}),
                ElementsAre(Seen{rt::EVENT_AlertKey, TIMES, rt::UpKey},
                            Seen{rt::EVENT_NewSelection, TIMES, rt::DownKey}));
}

TEST_F(WindowTest, AlertKeyDoesNotCompleteTheField)
{
    // With Enter alerted, pressing it neither stores nor redraws the typed text.
    window.set(SALARY, rt::Property::Alrt, 254, rt::EnterKey);
    screen.then([](HeadlessBackend& s) {
        s.type("77");
        s.press("Enter");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_TRUE(vars.salary.is_zero());
        EXPECT_EQ(s.text("?SALARY"), "77"); // still being edited
        s.press("Tab");
    });
    finish();
    run();
    // Tab completes the field that the alert key left untouched.
    EXPECT_EQ(vars.salary.to_plain_string(), "77.00");
}

TEST_F(WindowTest, TabOrderSkipsWhatCannotTakeTheFocusAndWraps)
{
    // The disabled TIMES and the hidden DEPENDANTS must be skipped.
    window.set(TIMES, rt::Property::Enabled, false);
    window.set(DEPENDANTS, rt::Property::Visible, false);
    std::vector<std::string> visited;
    // Called for each step: it records the focus and presses Tab until 16 names are held, then
    // returns false.
    screen.set_script([&](HeadlessBackend& s) {
        visited.push_back(s.focus_name());
        if (visited.size() > 15) return false;
        s.press("Tab");
        return true;
    });
    // Once the script ends, the backend closes the windows, so run() returns without an OK click.
    screen.set_when_script_ends(HeadlessBackend::WhenScriptEnds::CloseWindows);
    run();
    // Twelve stops, then a wrap back to ?SALARY; PROMPT, PAYE, LINK, PANEL and PROGRESS never take
    // the focus.
    EXPECT_THAT(visited, ElementsAre("?SALARY", "?PERIOD", "?AGE", "?NOTE", "?MEMO", "?AGREE", "?COLOUR:RED",
                                     "?COLOUR:BLUE", "?OK", "?CANCEL", "?HEADER", "?CHOICE", "?SALARY", "?PERIOD",
                                     "?AGE", "?NOTE"));
}

TEST_F(WindowTest, WindowLevelTabStopQueries)
{
    // Opens the window without running a procedure, which is enough for property queries.
    window.open();
    // With no control given, the next stop is the first and the previous stop is the last; from
    // SALARY, the previous stop wraps to CHOICE.
    EXPECT_EQ(window.get(0, rt::Property::NextTabStop).number(), SALARY);
    EXPECT_EQ(window.get(0, rt::Property::PrevTabStop).number(), CHOICE);
    EXPECT_EQ(window.get(0, rt::Property::NextTabStop, SALARY).number(), TIMES);
    EXPECT_EQ(window.get(0, rt::Property::PrevTabStop, SALARY).number(), CHOICE);
    window.set(SALARY, rt::Property::Enabled, false);
    window.set(CHOICE, rt::Property::Visible, false);
    // Disabling SALARY and hiding CHOICE moves the first stop to TIMES and the last to HEADER.
    EXPECT_EQ(rt::PropertyGet(0, rt::Property::NextTabStop).number(), TIMES);
    EXPECT_EQ(rt::PropertyGet(0, rt::Property::PrevTabStop).number(), HEADER);
    EXPECT_EQ(rt::FirstControlNumber(), 1);
    EXPECT_EQ(rt::LastControlNumber(), LAST);
}

TEST_F(WindowTest, ControlFocusSelectsAndRaisesSelectedOnlyOnAMove)
{
    vars.salary = rt::Money11::from_units(100);
    screen.then([](HeadlessBackend& s) {
        rt::ControlFocus(SALARY, 1, 1); // already focused: the selection only
        EXPECT_EQ(rt::ActiveWindow()->state().selection_start, 1);
        rt::ControlFocus(PANEL, 0, 0); // cannot take the focus
        rt::ControlFocus(HEADER, 0, 0);
    });
    screen.then([](HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?HEADER");
        EXPECT_EQ(s.selection(), (std::pair{0, 0})); // empty text
    });
    finish();
    controller.forget();
    run();
    // Selected came for SALARY when the window opened, for HEADER on the move and for OK on the
    // click. The repeat on SALARY and the PANEL call raised none.
    EXPECT_THAT(controller.only({rt::EVENT_Selected}),
                ElementsAre(Seen{rt::EVENT_Selected, SALARY, 0}, Seen{rt::EVENT_Selected, HEADER, 0},
                            Seen{rt::EVENT_Selected, OK, 0}));
}

TEST_F(WindowTest, RefreshShowsNewValuesButKeepsTextBeingTyped)
{
    // The "99" stays in the editor and is not yet stored.
    screen.then([&](HeadlessBackend& s) { s.type("99"); });
    screen.then([&](HeadlessBackend& s) {
        vars.salary = rt::Money11::from_units(100);
        vars.times = 7;
        vars.paye = -12.345;
        // The field being edited keeps "99", while the other fields show the new values, with
        // -12.345 rounded to "-12.35" by n12.2.
        rt::ControlsRefresh(0, 0);
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?SALARY"), "99");
        EXPECT_EQ(s.text("?TIMES"), "7");
        EXPECT_EQ(s.text("?PAYE"), "-12.35");
        s.press("Tab");
    });
    finish();
    run();
    // Tab then stores the typed 99, replacing the 1.00 set by code.
    EXPECT_EQ(vars.salary.to_plain_string(), "99.00");
}

TEST_F(WindowTest, OverflowedAmountShowsHashes)
{
    // An amount this large overflows Money11.
    vars.salary = rt::Money11::from_decimal(*rt::Decimal::parse("1000000000"));
    ASSERT_TRUE(vars.salary.overflow());
    vars.paye = 1e15;
    screen.then([](HeadlessBackend& s) {
        // Values too large for their picture show as a row of #.
        EXPECT_EQ(s.text("?SALARY"), "##############");
        EXPECT_EQ(s.text("?PAYE"), "############");
    });
    finish();
    run();
}

TEST_F(WindowTest, RegionReportsMouseAndClicks)
{
    screen.then([](HeadlessBackend& s) {
        // hover and leave give MouseIn and MouseOut, and the click gives MouseUp then Accepted,
        // all with key 0.
        s.hover("?LINK");
        s.leave();
        s.click("?LINK");
        s.hover("?PANEL"); // not a region: nothing
    });
    finish();
    controller.forget();
    run();
    EXPECT_THAT(controller.only({rt::EVENT_MouseIn, rt::EVENT_MouseOut, rt::EVENT_MouseUp, rt::EVENT_Accepted}),
                ElementsAre(Seen{rt::EVENT_MouseIn, LINK, 0}, Seen{rt::EVENT_MouseOut, LINK, 0},
                            Seen{rt::EVENT_MouseUp, LINK, 0}, Seen{rt::EVENT_Accepted, LINK, 0},
                            Seen{rt::EVENT_Accepted, OK, 0}));
}

TEST_F(WindowTest, PropertiesReadAndWrite)
{
    window.open();
    EXPECT_EQ(window.get(SALARY, rt::Property::Type).number(), 8);
    EXPECT_EQ(window.get(TIMES, rt::Property::Type).number(), 16);
    EXPECT_EQ(window.get(PERIOD, rt::Property::Type).number(), 33);
    EXPECT_TRUE(window.get(NOTE, rt::Property::Single).truth());
    EXPECT_FALSE(window.get(MEMO, rt::Property::Single).truth());
    // The range given as text in the description reads back as "11", and a number set later reads
    // back as text too.
    EXPECT_EQ(window.get(TIMES, rt::Property::RangeHigh).text(), "11");
    window.set(TIMES, rt::Property::RangeHigh, 365);
    EXPECT_EQ(window.get(TIMES, rt::Property::RangeHigh).text(), "365");
    window.set(PROMPT, rt::Property::Text, "Pay :");
    EXPECT_EQ(window.get(PROMPT, rt::Property::Text).text(), "Pay :");
    window.set(0, rt::Property::Text, "Renamed");
    EXPECT_EQ(window.state().title, "Renamed");
    window.set(0, rt::Property::Buffer, 1);
    EXPECT_EQ(window.get(0, rt::Property::Buffer).number(), 1);
    EXPECT_NE(window.get(0, rt::Property::Handle).number(), 0);
    // Only PROMPT appears among the control changes; the RangeHigh set on TIMES is not listed.
    rt::WindowChanges changes = window.take_changes();
    EXPECT_EQ(changes.window & rt::ChangedTitle, rt::ChangedTitle);
    ASSERT_EQ(changes.controls.size(), 1u);
    EXPECT_EQ(changes.controls[0], (std::pair<int, unsigned>{PROMPT, rt::ChangedText}));
    // Names match without regard to case, and an unknown name gives 0.
    EXPECT_EQ(window.control_number("?colour:blue"), BLUE);
    EXPECT_EQ(window.control_number("?NOPE"), 0);
}

TEST_F(WindowTest, ProgressBarShowsItsVariable)
{
    screen.then([&](HeadlessBackend& s) {
        vars.progress = 66;
        // Refreshes only PROGRESS, whose screen state then holds the variable's 66.
        rt::ControlsRefresh(PROGRESS, PROGRESS);
    });
    screen.then([](HeadlessBackend& s) { EXPECT_EQ(s.control_on_screen("?PROGRESS").state.progress, 66); });
    finish();
    run();
}

TEST(WindowBuild, EveryBoundControlMustFindItsVariable)
{
    Variables vars;
    rt::VariableTable table({{"SALARY", rt::Bind(&vars.salary)}});
    // Only SALARY is bound, so the other bound controls find no variable and the constructor
    // throws.
    EXPECT_THROW(rt::Window(Description(), table), std::invalid_argument);
}

} // namespace
