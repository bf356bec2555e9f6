// The Qt backend with real Qt key and mouse events on a small window: focus
// moves, field completion, refused values, spin arrows, drop lists, nested
// modal windows, hot regions and the cursor, message boxes, the close box,
// dialog-unit layout and tooltips.

#include <cstdlib>
#include <limits>
#include <utility>
#include <tuple>

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QTextDocument>
#include <QTimer>
#include <QWheelEvent>
#include <gmock/gmock.h>

#include "backends/headless/headless.h"
#include "platform/image/image.h"
#include "tests/qt/qt_fixture.h"
#include "tests/qt/test_window.h"

namespace qt_test {
namespace {

using ::testing::ElementsAre;

std::string LineText(QWidget* widget)
{
    auto* line = qobject_cast<QLineEdit*>(widget);
    return line ? line->text().toStdString() : std::string("(not a line edit)");
}

// One key of the navigation walk, with its name for the headless backend.
struct WalkKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// What the window shows after each key: focused control, period, amount.
struct Snapshot {
    std::string focus;
    std::string period;
    std::string amount;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Snapshot& s)
    {
        return out << "{" << s.focus << ", " << s.period << ", " << s.amount << "}";
    }
};

Snapshot Take(const rt::Window& window, const Variables& v)
{
    int f = window.state().focus;
    return {f ? window.control_description(f).name : "(none)", std::string(v.period.view()),
            window.control(AMOUNT).text};
}

const WalkKey kWalk[] = {
    {"Enter", Qt::Key_Return},                         // entry: Enter -> next
    {"Enter", Qt::Key_Return},                         // spin: Enter -> next
    {"Right", Qt::Key_Right},                          // drop list: Right -> next
    {"Enter", Qt::Key_Return},                         // spin -> icon button
    {"Down", Qt::Key_Down},                            // button: Down -> next
    {"Right", Qt::Key_Right},                          // button: Right -> next
    {"Up", Qt::Key_Up},                                // button: Up -> previous (synthesised Shift+Tab)
    {"Left", Qt::Key_Left},                            // button: Left -> previous
    {"Left", Qt::Key_Left},                            // back into the amount spin
    {"Up", Qt::Key_Up},                                // spin keeps Up: one step of 100
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier}, // plain Shift+Tab
    {"Up", Qt::Key_Up},                                // drop list keeps Up: previous item
    {"Left", Qt::Key_Left},                            // drop list: Left -> previous
    {"Down", Qt::Key_Down},                            // spin at its low end: no step
    {"Tab", Qt::Key_Tab},
    {"Down", Qt::Key_Down},                            // drop list: next item
    {"Tab", Qt::Key_Tab},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
    {"Up", Qt::Key_Up},                                // entry: Up -> previous, wraps to the last stop
    {"Down", Qt::Key_Down},                            // button: Down -> next, wraps to the first
};

std::vector<Snapshot> WalkHeadless()
{
    rt::Backend* qt_backend = rt::CurrentBackend();
    std::vector<Snapshot> seen;
    {
        rt::HeadlessBackend screen;
        Variables v;
        rt::Window window(MainDescription(), v.main_bindings());
        MainController controller(window, v);
        for (const WalkKey& key : kWalk) {
            screen.then([&, name = key.name](rt::HeadlessBackend& s) {
                seen.push_back(Take(window, v));
                s.press(name);
            });
        }
        screen.then([&](rt::HeadlessBackend& s) {
            seen.push_back(Take(window, v));
            s.close();
        });
        controller.RunProcedure();
    }
    rt::SetBackend(qt_backend);
    return seen;
}

using QtWindowTest = QtFixture;

TEST_F(QtWindowTest, NavigatorMovesTheFocusAsInTheHeadlessBackend)
{
    const std::vector<Snapshot> headless = WalkHeadless();

    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    std::vector<Snapshot> seen;
    std::vector<std::string> qt_focus_mismatches;
    for (const WalkKey& key : kWalk) {
        then([&, key] {
            seen.push_back(Take(window, v));
            // Qt's keyboard focus is where the runtime has it.
            if (QApplication::focusWidget() != key_widget(focus())) qt_focus_mismatches.push_back(focus_name());
            press(key.key, key.modifiers);
        });
    }
    then([&] { seen.push_back(Take(window, v)); });
    EXPECT_EQ(controller.RunProcedure(), 2); // the close box

    EXPECT_EQ(seen, headless);
    EXPECT_THAT(qt_focus_mismatches, ElementsAre());
    std::vector<std::string> focus;
    for (const Snapshot& s : seen) focus.push_back(s.focus);
    EXPECT_THAT(focus, ElementsAre("?NAME", "?TIMES", "?PERIOD", "?AMOUNT", "?HELP", "?MORE", "?OK", "?MORE",
                                   "?HELP", "?AMOUNT", "?AMOUNT", "?PERIOD", "?PERIOD", "?TIMES", "?TIMES",
                                   "?PERIOD", "?PERIOD", "?AMOUNT", "?PERIOD", "?TIMES", "?NAME", "?CANCEL",
                                   "?NAME"));
    EXPECT_EQ(seen[10].amount, "100.00");
    EXPECT_EQ(seen[12].period, "W");
    EXPECT_EQ(seen[16].period, "M");
}

// A refused value beeps and flashes the field (a visual bell, since the
// bell is often silent): a framed overlay lies over the spin for a moment,
// takes neither the focus nor the keys, and goes away by itself.
TEST_F(QtWindowTest, TypedSpinValueIsStoredWhenLeftAndARefusedOneBeepsAndFlashes)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    std::string shown_after_refusal;
    bool flash_over_the_spin = false;
    bool flash_ended = false;
    then([&] {
        press(Qt::Key_Tab); // into Times: its whole text is selected
    });
    then([&] {
        ASSERT_EQ(focus(), TIMES);
        EXPECT_EQ(native(window)->findChild<QWidget*>("rt_flash"), nullptr);
        type("50"); // beyond the range 1..11
        press(Qt::Key_Tab);
    });
    then([&] {
        shown_after_refusal = LineText(key_widget(TIMES));
        EXPECT_EQ(focus(), TIMES);
        EXPECT_EQ(QApplication::focusWidget(), key_widget(TIMES));
        if (QWidget* overlay = native(window)->findChild<QWidget*>("rt_flash")) {
            flash_over_the_spin = overlay->isVisible() && overlay->geometry().contains(widget(TIMES)->geometry());
            flash_ended = QTest::qWaitFor([overlay] { return overlay->isHidden(); }, 10000);
        }
        EXPECT_EQ(QApplication::focusWidget(), key_widget(TIMES));
        type("7"); // replaces the text, selected again after the refusal
        press(Qt::Key_Tab);
    });
    then([&] {
        EXPECT_EQ(focus(), PERIOD);
        press(Qt::Key_Tab);
    });
    then([&] {
        ASSERT_EQ(focus(), AMOUNT);
        type("1234.5");
        press(Qt::Key_Return); // the navigator's Enter completes it too
    });
    controller.RunProcedure();

    EXPECT_EQ(shown_after_refusal, "1");
    EXPECT_EQ(v.times, 7);
    EXPECT_EQ(v.amount.to_plain_string(), "1234.50");
    EXPECT_THAT(backend.beeps(), ElementsAre(rt::BEEP_Simple));
    EXPECT_THAT(backend.flashes(), ElementsAre("?TIMES"));
    EXPECT_TRUE(flash_over_the_spin);
    EXPECT_TRUE(flash_ended);
    EXPECT_THAT(controller.only({rt::EVENT_Accepted, rt::EVENT_Rejected}),
                ElementsAre(Seen{rt::EVENT_Rejected, TIMES}, Seen{rt::EVENT_Accepted, TIMES},
                            Seen{rt::EVENT_Accepted, AMOUNT}));
}

TEST_F(QtWindowTest, SpinArrowsStepByTheSpinsStepWithinItsRange)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    auto click_arrow = [&](int control, bool up) {
        QWidget* spin = widget(control);
        QPoint at(spin->width() - 4, up ? spin->height() / 4 : spin->height() * 3 / 4);
        QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, at);
    };
    then([&] { click_arrow(AMOUNT, true); });
    then([&] {
        EXPECT_EQ(focus(), AMOUNT); // a step moves the focus to the spin
        click_arrow(AMOUNT, true);
    });
    then([&] { click_arrow(TIMES, false); }); // at its low end already
    then([&] { click_arrow(TIMES, true); });
    controller.RunProcedure();

    EXPECT_EQ(v.amount.to_plain_string(), "200.00");
    EXPECT_EQ(v.times, 2);
    EXPECT_EQ(window.control(RESULT).text, "200.00"); // the other control on the same variable
}

TEST_F(QtWindowTest, DropListChoiceFromItsPopupIsStored)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    then([&] {
        auto* combo = qobject_cast<QComboBox*>(widget(PERIOD));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText().toStdString(), " Monthly");
        QTest::mouseClick(combo, Qt::LeftButton);
    });
    then([&] {
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        // The popup's list has the keyboard while it is open.
        QAbstractItemView* list = qobject_cast<QComboBox*>(widget(PERIOD))->view();
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Return);
    });
    then([&] {
        EXPECT_EQ(focus(), PERIOD);
        EXPECT_EQ(qobject_cast<QComboBox*>(widget(PERIOD))->currentText().toStdString(), " Daily");
    });
    controller.RunProcedure();

    EXPECT_EQ(v.period.view(), "D");
    EXPECT_THAT(controller.only({rt::EVENT_NewSelection, rt::EVENT_Accepted}),
                ElementsAre(Seen{rt::EVENT_NewSelection, PERIOD}, Seen{rt::EVENT_Accepted, PERIOD}));
}

// A click on a drop list completes the field left first; when that refuses
// its value, the focus stays and the list does not open, so the correction
// typed next goes into the field.
TEST_F(QtWindowTest, ClickOnADropListAfterARefusedValueLeavesTheListShut)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    bool popup_opened = false;
    then([&] { press(Qt::Key_Tab); });
    then([&] {
        ASSERT_EQ(focus(), TIMES);
        type("50"); // beyond the range 1..11
        QTest::mouseClick(widget(PERIOD), Qt::LeftButton);
    });
    then([&] {
        popup_opened = QApplication::activePopupWidget() != nullptr;
        EXPECT_EQ(focus(), TIMES);
        type("5");
        press(Qt::Key_Tab);
    });
    controller.RunProcedure();

    EXPECT_FALSE(popup_opened);
    EXPECT_EQ(v.times, 5);
    EXPECT_THAT(backend.beeps(), ElementsAre(rt::BEEP_Simple));
}

TEST_F(QtWindowTest, ClickIntoAFieldCompletesTheFieldLeftAndMovesTheFocus)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    then([&] {
        type("Ann");
        QTest::mouseClick(key_widget(AMOUNT), Qt::LeftButton);
    });
    then([&] {
        EXPECT_EQ(focus(), AMOUNT);
        EXPECT_EQ(QApplication::focusWidget(), key_widget(AMOUNT));
    });
    controller.RunProcedure();

    EXPECT_EQ(v.name.view(), "Ann                 ");
    EXPECT_THAT(controller.only({rt::EVENT_Accepted, rt::EVENT_Selected}),
                ElementsAre(Seen{rt::EVENT_Selected, NAME}, Seen{rt::EVENT_Accepted, NAME},
                            Seen{rt::EVENT_Selected, AMOUNT}));
}

TEST_F(QtWindowTest, ClickIntoAnotherFieldSelectsItsWholeTextSoTypingReplacesIt)
{
    Variables v;
    v.amount = rt::Money11::from_units(25000);
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    std::string selected;
    then([&] {
        // The centre of the right-aligned amount: Qt puts its caret before the text.
        QTest::mouseClick(key_widget(AMOUNT), Qt::LeftButton);
    });
    then([&] {
        ASSERT_EQ(focus(), AMOUNT);
        selected = qobject_cast<QLineEdit*>(key_widget(AMOUNT))->selectedText().toStdString();
        type("7");
        press(Qt::Key_Tab);
    });
    controller.RunProcedure();

    EXPECT_EQ(selected, "250.00");
    EXPECT_EQ(v.amount.to_plain_string(), "7.00");
}

TEST_F(QtWindowTest, KeyboardFocusIsShownOnButtonsDropListsAndSpinFrames)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    // The regions of the spin's own widget painted since the last step.
    struct PaintRecorder : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } recorder;
    auto focus_cue = [&](int control) {
        QStyleOption option;
        option.initFrom(widget(control));
        return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    };
    const QPoint frame_corner(1, 1);
    bool frame_painted_on_arrival = false;
    bool frame_painted_on_leaving = false;
    then([&] {
        widget(TIMES)->installEventFilter(&recorder);
        press(Qt::Key_Tab); // into Times
    });
    then([&] {
        ASSERT_EQ(focus(), TIMES);
        frame_painted_on_arrival = recorder.painted.contains(frame_corner);
        recorder.painted = QRegion();
        press(Qt::Key_Tab); // on to the drop list
    });
    then([&] {
        ASSERT_EQ(focus(), PERIOD);
        frame_painted_on_leaving = recorder.painted.contains(frame_corner);
        EXPECT_TRUE(focus_cue(PERIOD));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        press(Qt::Key_Backtab, Qt::ShiftModifier); // wraps to the last button
    });
    then([&] {
        ASSERT_EQ(focus(), CANCEL);
        EXPECT_TRUE(focus_cue(CANCEL));
        widget(TIMES)->removeEventFilter(&recorder);
    });
    controller.RunProcedure();

    EXPECT_TRUE(frame_painted_on_arrival);
    EXPECT_TRUE(frame_painted_on_leaving);
}

TEST_F(QtWindowTest, TypingInTheMiddleKeepsTheCursorWhereTheUserPutIt)
{
    Variables v;
    v.name.assign("Jon");
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    then([&] {
        press(Qt::Key_End);
        press(Qt::Key_Left);
        type("h");
    });
    then([&] {
        auto* line = qobject_cast<QLineEdit*>(key_widget(NAME));
        EXPECT_EQ(line->text().toStdString(), "John");
        EXPECT_EQ(line->cursorPosition(), 3);
        EXPECT_EQ(active().state().selection_start, 4);
        EXPECT_EQ(active().state().selection_end, 3);
        press(Qt::Key_Tab);
    });
    controller.RunProcedure();

    EXPECT_EQ(v.name.view(), "John                ");
}

// The line edit shows the runtime's editing: after Delete the caret stays
// where it was (it does not jump to the end), and a selection made leftwards
// has its caret at the left.
TEST_F(QtWindowTest, LineEditShowsTheCaretAndSelectionTheRuntimeKeeps)
{
    Variables v;
    v.name.assign("Jon");
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    then([&] {
        press(Qt::Key_Home);
        press(Qt::Key_Delete);
        type("R");
    });
    then([&] {
        auto* line = qobject_cast<QLineEdit*>(key_widget(NAME));
        EXPECT_EQ(line->text().toStdString(), "Ron");
        EXPECT_EQ(line->cursorPosition(), 1);
        press(Qt::Key_End);
        press(Qt::Key_Left, Qt::ShiftModifier);
        press(Qt::Key_Left, Qt::ShiftModifier);
    });
    then([&] {
        auto* line = qobject_cast<QLineEdit*>(key_widget(NAME));
        EXPECT_EQ(line->selectedText().toStdString(), "on");
        EXPECT_EQ(line->cursorPosition(), 1);
        press(Qt::Key_Tab);
    });
    controller.RunProcedure();

    EXPECT_EQ(v.name.view(), "Ron                 ");
}

// Alt with a letter no caption underlines is a command chord, not typing:
// the field keeps its text (the keyboard still reports the letter's text).
TEST_F(QtWindowTest, AltWithALetterNoCaptionUnderlinesTypesNothing)
{
    Variables v;
    v.name.assign("Jon");
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    then([&] {
        press(Qt::Key_End);
        press(Qt::Key_P, Qt::AltModifier);
        press(Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier);
        type("n");
    });
    then([&] {
        auto* line = qobject_cast<QLineEdit*>(key_widget(NAME));
        EXPECT_EQ(line->text().toStdString(), "Jonn");
        press(Qt::Key_Tab);
    });
    controller.RunProcedure();

    EXPECT_EQ(v.name.view(), "Jonn                ");
}

TEST_F(QtWindowTest, ModalWindowOpenedFromAcceptedReturnsToItsOwner)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    QWidget* outer = nullptr;
    then([&] {
        outer = native(window);
        QTest::mouseClick(widget(MORE), Qt::LeftButton);
    });
    then([&] {
        ASSERT_NE(&active(), &window);
        EXPECT_EQ(active().description().title, "Nested");
        EXPECT_TRUE(outer->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), native(active()));
        // Keys on the owner are not taken while the nested window is open.
        QTest::keyClick(outer->windowHandle(), Qt::Key_Tab);
        type("Header");
        press(Qt::Key_Return); // Enter in the entry moves to OK
    });
    then([&] {
        EXPECT_EQ(focus_name(), "?OK");
        EXPECT_EQ(window.state().focus, MORE);
        press(Qt::Key_Return); // Enter on a button presses it
    });
    then([&] {
        EXPECT_EQ(&active(), &window);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(focus(), MORE);
        EXPECT_EQ(QApplication::focusWidget(), key_widget(MORE));
        press(Qt::Key_Tab); // the owner takes keys again
    });
    then([&] { EXPECT_EQ(focus(), OK); });
    controller.RunProcedure();

    EXPECT_THAT(controller.inner_responses, ElementsAre(1));
    EXPECT_EQ(v.header.view(), "Header              ");
    EXPECT_THAT(controller.only({rt::EVENT_GainFocus}), ElementsAre(Seen{rt::EVENT_GainFocus, 0}));
}

TEST_F(QtWindowTest, HotRegionUnderItsTextTurnsTheCursorToAHandAndTakesClicks)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    rt::Cursor over_link = rt::Cursor::Default;
    Qt::CursorShape shape_over_link = Qt::ArrowCursor;
    then([&] {
        // Over the link text, which lies above the region.
        QTest::mouseMove(handle(), centre_of(LINK_TEXT));
    });
    then([&] {
        over_link = backend.cursor();
        if (const QCursor* cursor = QGuiApplication::overrideCursor()) shape_over_link = cursor->shape();
        QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, centre_of(LINK));
    });
    then([&] { QTest::mouseMove(handle(), centre_of(MORE)); });
    controller.RunProcedure();

    EXPECT_EQ(over_link, rt::Cursor::Hand);
    EXPECT_EQ(shape_over_link, Qt::PointingHandCursor);
    EXPECT_EQ(backend.cursor(), rt::Cursor::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_THAT(controller.only({rt::EVENT_MouseIn, rt::EVENT_MouseOut, rt::EVENT_MouseUp, rt::EVENT_Accepted}),
                ElementsAre(Seen{rt::EVENT_MouseIn, LINK}, Seen{rt::EVENT_MouseUp, LINK},
                            Seen{rt::EVENT_Accepted, LINK}, Seen{rt::EVENT_MouseOut, LINK}));
}

TEST_F(QtWindowTest, MessageBoxShowsTheRequestAndReturnsTheButtonChosen)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    int answer = 0;
    std::string caption;
    bool had_warning_icon = false;
    then([&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle().toStdString();
            had_warning_icon = box->icon() == QMessageBox::Warning;
            box->button(QMessageBox::No)->click();
        });
        answer = rt::MessageDialog("Save the changes?", "Question time", rt::ICON_Exclamation,
                                   rt::BUTTON_YES | rt::BUTTON_NO, rt::BUTTON_YES);
    });
    controller.RunProcedure();

    EXPECT_EQ(answer, rt::BUTTON_NO);
    EXPECT_EQ(caption, "Question time");
    EXPECT_TRUE(had_warning_icon);
    ASSERT_EQ(backend.messages().size(), 1u);
    EXPECT_EQ(backend.messages()[0].text, "Save the changes?");
}

// For a driver without a user: boxes are recorded and answered at once with
// their default button (the first offered when they name none), none shown.
TEST_F(QtWindowTest, MessageBoxesCanBeAnsweredWithoutAUser)
{
    backend.set_answer_message_boxes(true);
    struct Case {
        int buttons, default_button, answer;
    };
    const Case cases[] = {
        {rt::BUTTON_YES | rt::BUTTON_NO, rt::BUTTON_NO, rt::BUTTON_NO},
        {rt::BUTTON_OK | rt::BUTTON_CANCEL, 0, rt::BUTTON_OK},
        {rt::BUTTON_RETRY | rt::BUTTON_CANCEL, rt::BUTTON_HELP, rt::BUTTON_RETRY},
    };
    for (const Case& c : cases) {
        rt::MessageBoxRequest request;
        request.text = "Go on?";
        request.caption = "Question time";
        request.buttons = c.buttons;
        request.default_button = c.default_button;
        EXPECT_EQ(backend.message_box(request), c.answer);
    }
    EXPECT_EQ(rt::MessageDialog("Save the changes?", "", rt::ICON_Question, rt::BUTTON_YES | rt::BUTTON_NO,
                                rt::BUTTON_NO),
              rt::BUTTON_NO);
    ASSERT_EQ(backend.messages().size(), 4u);
    EXPECT_EQ(backend.messages()[3].text, "Save the changes?");
}

// The desktop session ends (Qt hears it from the session manager and asks
// the application to quit) while a message box waits: the box goes as with
// Escape and the window closes through EVENT_CloseDown.
TEST_F(QtWindowTest, SessionEndClosesAWaitingMessageBoxAndTheWindow)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    int answer = 0;
    then([&] {
        QTimer::singleShot(0, [] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
        });
        answer = rt::MessageDialog("Save the changes?", "Question time", rt::ICON_Question,
                                   rt::BUTTON_YES | rt::BUTTON_NO | rt::BUTTON_CANCEL, rt::BUTTON_YES);
    });
    EXPECT_EQ(controller.RunProcedure(), 2);
    EXPECT_EQ(answer, rt::BUTTON_CANCEL);
    EXPECT_THAT(controller.only({rt::EVENT_CloseDown, rt::EVENT_CloseWindow}), ElementsAre(Seen{rt::EVENT_CloseDown, 0}));
    EXPECT_EQ(close_presses, 0);
}

TEST_F(QtWindowTest, CloseBoxIsAskedOfTheRuntimeAndRegisteredButtonsCloseWithTheirResponse)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    {
        MainController controller(window, v);
        then([&] { QTest::mouseClick(widget(OK), Qt::LeftButton); });
        EXPECT_EQ(controller.RunProcedure(), 1);
        EXPECT_EQ(backend.native_window(window), nullptr);
    }
    {
        MainController controller(window, v);
        then([&] { native(window)->close(); });
        EXPECT_EQ(controller.RunProcedure(), 2);
        EXPECT_THAT(controller.only({rt::EVENT_CloseWindow}), ElementsAre(Seen{rt::EVENT_CloseWindow, 0}));
    }
}

TEST_F(QtWindowTest, ResizingAResizableWindowReachesTheRuntime)
{
    Variables v;
    rt::WindowDescription description = MainDescription();
    description.resizable = true;
    rt::Window window(description, v.main_bindings());
    MainController controller(window, v);
    int width_before = 0;
    then([&] {
        width_before = native(window)->width();
        native(window)->resize(width_before + 90, native(window)->height());
    });
    controller.RunProcedure();

    EXPECT_EQ(window.state().width, 240 + 45); // 90 pixels; Arial 10 has 8 per 4 units
    EXPECT_THAT(controller.only({rt::EVENT_Sized}), ElementsAre(Seen{rt::EVENT_Sized, 0}));
}

TEST_F(QtWindowTest, TheKeyboardIsNotTakenBackFromAnotherApplication)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    bool active_before = false;
    QWidget* active_after = nullptr;
    QWidget elsewhere; // stands for another program's window
    then([&] {
        active_before = QApplication::activeWindow() == native(window);
        // The user goes to another program: no window of this one is active.
        elsewhere.show();
        QCoreApplication::processEvents();
        elsewhere.hide();
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), nullptr);
        QTest::mouseMove(handle(), centre_of(LINK_TEXT)); // and the mouse passes over the link
    });
    then([] {}); // Qt carries out what the program asked of it
    then([&] { active_after = QApplication::activeWindow(); });
    controller.RunProcedure();

    EXPECT_TRUE(active_before);
    EXPECT_EQ(active_after, nullptr);
    EXPECT_THAT(controller.only({rt::EVENT_MouseIn}), ElementsAre(Seen{rt::EVENT_MouseIn, LINK}));
}

TEST_F(QtWindowTest, TimerEventsArriveWhileTheBackendWaitsForInput)
{
    Variables v;
    rt::WindowDescription description = MainDescription();
    description.timer = 2; // hundredths of a second
    rt::Window window(description, v.main_bindings());
    MainController controller(window, v);
    int timer_events = 0;
    controller.on_event = [&] {
        if (rt::CurrentEvent() == rt::EVENT_Timer && ++timer_events == 3) rt::PostEvent(rt::EVENT_CloseWindow);
    };
    wait_when_done = true; // no input at all: only the timer can end the wait
    EXPECT_EQ(controller.RunProcedure(), 2);
    EXPECT_EQ(timer_events, 3);
}

TEST_F(QtWindowTest, LaterDeletionsOfQtObjectsAreCarriedOutByTheWait)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    bool deleted = false;
    then([&] {
        auto* part = new QObject;
        QObject::connect(part, &QObject::destroyed, [&] { deleted = true; });
        part->deleteLater(); // as a hidden tooltip does
    });
    then([] {});
    controller.RunProcedure();

    EXPECT_TRUE(deleted);
}

TEST_F(QtWindowTest, QueuedKeystrokesAreTypedIntoTheFocusedField)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    then([&] {
        // Keys that no Qt event carried: the widget gets the key press that types them.
        for (int code : {0x141, 0x4E, 0x4E, 0x31, 0x1BD, 0x32}) rt::QueueKeystroke(code);
    });
    then([&] {
        EXPECT_EQ(LineText(key_widget(NAME)), "Ann1_2");
        rt::QueueKeystroke(rt::TabKey);
    });
    then([&] { EXPECT_EQ(focus(), TIMES); });
    controller.RunProcedure();

    EXPECT_EQ(v.name.view(), "Ann1_2              ");
}

TEST_F(QtWindowTest, PlacementGoesBothWaysAndHiddenOrDisabledControlsFollowTheRuntime)
{
    Variables v;
    rt::WindowDescription description = MainDescription();
    description.resizable = true;
    rt::Window window(description, v.main_bindings());
    MainController controller(window, v);
    bool maximized_shown = false;
    then([&] {
        rt::WindowPlacement placement;
        placement.x = 20;
        placement.y = 16;
        placement.width = 260;
        placement.height = 130;
        window.set_placement(placement);
        rt::PropertySet(NAME, rt::Property::Enabled, 0);
        rt::PropertySet(LINK_TEXT, rt::Property::Visible, 0);
        rt::PostEvent(rt::EVENT_Timer); // something to wake the loop, so the changes are shown
    });
    then([&] {
        QWidget* shown = native(window);
        // Arial 10: 8 x 15 pixels per 4 x 8 units. The position is that of
        // the client area, whatever frame the window system puts around it.
        EXPECT_EQ(shown->geometry(), QRect(40, 30, 520, 244));
        EXPECT_FALSE(widget(NAME)->isEnabled());
        EXPECT_FALSE(widget(LINK_TEXT)->isVisible());
        shown->setGeometry(QRect(QPoint(80, 48), shown->size())); // the user moves it
    });
    then([&] {
        EXPECT_EQ(window.placement().x, 40);
        EXPECT_EQ(window.placement().y, 26); // 48 pixels are 25.6 units
        window.maximize(true);
        rt::PostEvent(rt::EVENT_Timer);
    });
    then([&] { maximized_shown = native(window)->isMaximized(); });
    controller.RunProcedure();

    EXPECT_TRUE(maximized_shown);
}

// Maximized by the user, or reopened maximized from its saved placement: the
// runtime works with the size shown, the placement keeps the normal size and
// position, and restoring the window gives it that size and position back.
TEST_F(QtWindowTest, MaximizedWindowKeepsItsNormalPlacementAndIsRestoredToIt)
{
    Variables v;
    rt::WindowDescription description = MainDescription();
    description.resizable = true;
    // Arial 10: 8 x 15 pixels per 4 x 8 units.
    auto units = [](QSize pixels) { return std::pair{(pixels.width() * 4 + 4) / 8, (pixels.height() * 8 * 2 + 15) / 30}; };
    auto normal_of = [](const rt::Window& w) {
        rt::WindowPlacement p = w.placement();
        return std::tuple{p.maximize.value_or(false), p.x.value_or(-1), p.y.value_or(-1), p.width.value_or(0),
                          p.height.value_or(0)};
    };
    {
        rt::Window window(description, v.main_bindings());
        rt::WindowPlacement normal;
        normal.x = 20;
        normal.y = 16;
        window.set_placement(normal);
        MainController controller(window, v);
        then([&] { native(window)->showMaximized(); }); // the user maximizes it
        then([&] {
            QWidget* shown = native(window);
            EXPECT_TRUE(shown->isMaximized());
            EXPECT_TRUE(window.state().maximized);
            EXPECT_EQ(std::pair(window.state().width, window.state().height), units(shown->size()));
            EXPECT_GT(window.state().width, 240);
            EXPECT_EQ(normal_of(window), std::tuple(true, 20, 16, 240, 120));
            shown->showNormal(); // and restores it
        });
        then([&] {
            EXPECT_EQ(native(window)->geometry(), QRect(40, 30, 480, 225));
            EXPECT_EQ(normal_of(window), std::tuple(false, 20, 16, 240, 120));
            EXPECT_EQ(window.state().width, 240);
        });
        controller.RunProcedure();
    }
    {
        rt::Window window(description, v.main_bindings());
        rt::WindowPlacement saved;
        saved.maximize = true;
        saved.x = 20;
        saved.y = 16;
        saved.width = 260;
        saved.height = 130;
        window.set_placement(saved);
        MainController controller(window, v);
        then([&] {
            QWidget* shown = native(window);
            EXPECT_TRUE(shown->isMaximized());
            EXPECT_EQ(std::pair(window.state().width, window.state().height), units(shown->size()));
            EXPECT_EQ(normal_of(window), std::tuple(true, 20, 16, 260, 130));
            shown->showNormal();
        });
        then([&] {
            EXPECT_EQ(native(window)->geometry(), QRect(40, 30, 520, 244));
            EXPECT_EQ(normal_of(window), std::tuple(false, 20, 16, 260, 130));
        });
        controller.RunProcedure();
    }
}

// A placement from a hand-edited file reaches Qt only as sane pixels, and a
// window placed far off every screen comes back onto one.
TEST_F(QtWindowTest, WildPlacementIsHeldToSaneValuesAndKeepsTheWindowOnTheScreen)
{
    Variables v;
    rt::WindowDescription description = MainDescription();
    description.resizable = true;
    rt::Window window(description, v.main_bindings());
    rt::WindowPlacement wild;
    wild.x = std::numeric_limits<int>::max();
    wild.y = std::numeric_limits<int>::min();
    wild.width = std::numeric_limits<int>::max();
    wild.height = std::numeric_limits<int>::max();
    window.set_placement(wild);
    MainController controller(window, v);
    QRect shown;
    QRect screen;
    then([&] {
        shown = native(window)->geometry();
        screen = native(window)->screen()->availableGeometry();
    });
    controller.RunProcedure();

    // No larger than the screen, and on it (a window frame may move it by a few pixels).
    EXPECT_LE(shown.width(), screen.width());
    EXPECT_LE(shown.height(), screen.height());
    EXPECT_TRUE(screen.contains(shown.topLeft())) << shown.x() << "," << shown.y();
    EXPECT_EQ(window.placement().width, (screen.width() * 4 + 4) / 8);
}

// A restored placement is held within the screen by the runtime, with the
// area the backend gives (less the frame it gave the window already shown):
// Qt shows it as it stands and reports no other size back (which would be
// saved).
TEST_F(QtWindowTest, RestoredPlacementIsKeptWithinTheScreenBeforeQtShowsIt)
{
    Variables v;
    rt::Window below(MainDescription(), v.main_bindings());
    below.open();
    rt::WindowDescription description = MainDescription();
    description.resizable = true;
    rt::Window window(description, v.main_bindings());
    rt::WindowPlacement wild;
    wild.x = 100000;
    wild.y = -5000;
    wild.height = 999999;
    window.restore_placement(wild);
    const rt::WindowPlacement restored = window.placement();
    const std::optional<rt::Rect> area = backend.available_area(window, std::nullopt);
    ASSERT_TRUE(area);
    EXPECT_EQ(restored.y, area->y);
    EXPECT_EQ(restored.height, area->height);
    EXPECT_EQ(*restored.x + *restored.width, area->x + area->width);
    MainController controller(window, v);
    QRect shown;
    QRect screen;
    then([&] {
        shown = native(window)->geometry();
        screen = native(window)->screen()->availableGeometry();
    });
    controller.RunProcedure();
    EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_EQ(window.placement().height, restored.height);
    EXPECT_EQ(window.placement().x, restored.x);
}

TEST_F(QtWindowTest, ImageControlShowsAPictureMadeByTheProgramAtItsOwnSize)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    window.open();
    auto red = std::make_shared<rt::Image>();
    red->width = 8;
    red->height = 6;
    for (int i = 0; i < red->width * red->height; ++i) red->rgba.insert(red->rgba.end(), {255, 0, 0, 255});
    auto pixel = [&](QPoint at) { return widget(IMAGE)->grab().toImage().pixelColor(at); };
    const QPoint centre = widget(IMAGE)->rect().center();
    const QColor logo_centre = pixel(centre);

    window.set_picture(IMAGE, red);
    backend.update_window(window, window.take_changes());
    EXPECT_EQ(pixel(centre), QColor(255, 0, 0));
    EXPECT_NE(pixel(QPoint(1, 1)), QColor(255, 0, 0)); // not stretched over the control

    window.set_picture(IMAGE, nullptr);
    backend.update_window(window, window.take_changes());
    EXPECT_EQ(pixel(centre), logo_centre);
    window.close();
}

// A picture larger than its control scrolls with the mouse wheel as far a
// notch as a QScrollArea scrolls its widget, across and down.
TEST_F(QtWindowTest, WheelNotchScrollsAPictureAsFarAsAQtScrollArea)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    MainController controller(window, v);
    // Room enough that a notch moves less than a page (the most one notch moves).
    window.set_control_rect(IMAGE, {0, 0, 240, 120});
    auto large = std::make_shared<rt::Image>();
    large->width = 2000;
    large->height = 3000;
    large->rgba.assign(static_cast<std::size_t>(large->width) * large->height * 4, 255);
    window.set_picture(IMAGE, large);

    QScrollArea reference;
    reference.setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setFixedSize(large->width, large->height);
    reference.setWidget(content);

    // One notch (angle 120) on `area`; the wheel of the program's own view
    // goes through the runtime's input like all input, and is applied when
    // the runtime takes it.
    auto position = [](QAbstractScrollArea& area) {
        return std::pair(area.horizontalScrollBar()->value(), area.verticalScrollBar()->value());
    };
    auto notch = [](QAbstractScrollArea& area, QPoint angle) {
        const QPointF at = QPointF(area.viewport()->rect().center());
        QWheelEvent wheel(at, area.viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area.viewport(), &wheel);
    };
    auto view = [&] { return qobject_cast<QAbstractScrollArea*>(widget(IMAGE)); };
    const QPoint angles[] = {QPoint(0, -120), QPoint(-120, 0), QPoint(0, 120)};
    std::vector<std::pair<int, int>> expected;
    std::vector<std::pair<int, int>> moved;
    std::pair<int, int> before;
    for (const QPoint angle : angles) {
        then([&, angle] {
            ASSERT_NE(view(), nullptr);
            if (expected.empty()) {
                reference.resize(view()->size());
                reference.show();
                QCoreApplication::processEvents();
                for (const QPoint a : angles) {
                    const std::pair<int, int> at = position(reference);
                    notch(reference, a);
                    expected.emplace_back(position(reference).first - at.first, position(reference).second - at.second);
                    ASSERT_GT(std::abs(expected.back().first) + std::abs(expected.back().second), 3)
                        << "the reference did not scroll";
                }
            }
            before = position(*view());
            notch(*view(), angle);
        });
        then([&] {
            moved.emplace_back(position(*view()).first - before.first, position(*view()).second - before.second);
        });
    }
    controller.RunProcedure();
    EXPECT_EQ(moved, expected);
}

TEST_F(QtWindowTest, LayoutIsInDialogUnitsOfTheWindowFont)
{
    Variables v;
    rt::Window window(MainDescription(), v.main_bindings());
    window.open();
    QWidget* shown = native(window);
    // Arial 10 (Liberation Sans): letters average 8 pixels across, lines are 15 high.
    QFontMetrics metrics(shown->font());
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int base_x = (letters / 26 + 1) / 2;
    const int base_y = metrics.height();
    auto px_x = [&](int units) { return static_cast<int>(std::lround(units * base_x / 4.0)); };
    auto px_y = [&](int units) { return static_cast<int>(std::lround(units * base_y / 8.0)); };
    EXPECT_EQ(QFontInfo(shown->font()).family().toStdString(), "Liberation Sans");
    EXPECT_EQ(shown->size(), QSize(px_x(240), px_y(120)));
    EXPECT_EQ(shown->minimumSize(), shown->maximumSize()); // a fixed frame
    EXPECT_EQ(widget(AMOUNT)->geometry(), QRect(px_x(140), px_y(20), px_x(64), px_y(10)));
    EXPECT_EQ(shown->windowTitle().toStdString(), "Qt backend test");
    EXPECT_FALSE(shown->windowIcon().isNull());

    // Panels lie behind the controls that come before them in the table, and
    // static texts let the mouse through to the region under them.
    EXPECT_EQ(shown->childAt(centre_of(LINK_TEXT)), widget(LINK));
    EXPECT_EQ(shown->childAt(centre_of(NAME)), key_widget(NAME));
    EXPECT_EQ(shown->children().indexOf(widget(PANEL)), 0);

    // The icon-only button's tooltip keeps its three lines and their leading blanks.
    QTextDocument tip;
    tip.setHtml(widget(HELP)->toolTip());
    EXPECT_EQ(tip.toPlainText().toStdString(), "The value is calculated at :\n"
                                               "     3.25% per month with a plan\n"
                                               "     3.5% per month without a plan");
    EXPECT_TRUE(qobject_cast<QPushButton*>(widget(HELP))->text().isEmpty());
    EXPECT_FALSE(qobject_cast<QPushButton*>(widget(HELP))->icon().isNull());
    EXPECT_EQ(widget(MORE)->toolTip().toStdString(), "");
    window.close();
}

} // namespace
} // namespace qt_test
