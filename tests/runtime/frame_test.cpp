// Windows whose control rows name the variables they show, and the frame
// every window procedure is built on: the order of its set-up and shutdown,
// the navigator's life and first look at every event, and its placements.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/error_reporter.h"
#include "platform/ini/ini_settings.h"
#include "platform/runtime/procedure_frame.h"
#include "platform/runtime/runtime.h"
#include "tests/runtime/test_window.h"

namespace {

using ::testing::ElementsAre;
using rt::HeadlessBackend;

// "?NAME" and "?ECHO" show the same variable; "?TOTAL_2" element 2 of an array.
rt::WindowDescription AskName()
{
    using K = rt::ControlKind;
    // TOTAL[2] counts from 1: the test expects it to show total[1], and TOTAL[4], past the three
    // elements, is refused.
    return {.title = "Name",
            .width = 160,
            .height = 60,
            .resizable = true,
            .controls = {
                {.name = "?NAME", .kind = K::Entry, .picture = "s20", .variable = "NAME", .at = {8, 6, 144, 10}},
                {.name = "?ECHO", .kind = K::String, .picture = "s20", .variable = "NAME", .at = {8, 18, 144, 10}},
                {.name = "?TOTAL_2", .kind = K::String, .picture = "n5", .variable = "TOTAL[2]", .at = {8, 30, 40, 10}},
                {.name = "?OK", .kind = K::Button, .text = "&OK", .at = {40, 44, 40, 14}},
                {.name = "?CANCEL", .kind = K::Button, .text = "&Cancel", .at = {84, 44, 40, 14}},
            }};
}

// The table's bindings point at these members, so this struct must outlive any window built from
// table().
struct AskNameVariables {
    rt::FixedString<20> name;
    std::array<std::int16_t, 3> total{1, 2, 3};

    rt::VariableTable table()
    {
        rt::VariableTable variables({{"NAME", rt::Bind(&name)}});
        // Registers TOTAL as an array so that rows can name TOTAL[n].
        variables.add_elements("TOTAL", total);
        return variables;
    }
};

TEST(WindowByName, RowsShowTheVariablesTheyName)
{
    HeadlessBackend screen;
    AskNameVariables v;
    v.name.assign("Ann");
    rt::Window window(AskName(), v.table());
    // Steps queued with then run in order, each time the window waits for input. Typing in ?NAME
    // and pressing Tab writes name, and ?ECHO follows.
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(s.text("?ECHO"), "Ann");
        EXPECT_EQ(s.text("?TOTAL_2"), "2"); // element [1]
        s.type("Bob");
        s.press("Tab");
    });
    screen.then([&](HeadlessBackend& s) {
        EXPECT_EQ(v.name.trimmed(), "Bob");
        EXPECT_EQ(s.text("?ECHO"), "Bob") << "both rows show the one variable";
        s.close();
    });
    // The loop ends when next_event returns false, after the second step closes the window.
    window.open();
    while (window.next_event()) window.finish_event();
}

TEST(WindowByName, MisboundWindowsAreRefusedWhenBuilt)
{
    AskNameVariables v;
    rt::WindowDescription unknown = AskName();
    unknown.controls[2].variable = "TOTAL[4]";
    // An out-of-range element, a duplicate variable name and an unknown control name each throw
    // when met, not later.
    EXPECT_THROW(rt::Window(unknown, v.table()), std::invalid_argument);
    EXPECT_THROW(rt::VariableTable({{"NAME", rt::Bind(&v.name)}, {"NAME", rt::Bind(&v.total[0])}}),
                 std::invalid_argument);
    EXPECT_THROW(rt::Window(AskName(), v.table()).required_control("?NOPE"), std::logic_error);
}

// ---------------------------------------------------------------------------
// The frame

std::vector<std::string>* g_log = nullptr;

// Writes only while a FrameTest has set g_log; otherwise notes are dropped.
void Note(const std::string& what)
{
    if (g_log) g_log->push_back(what);
}

// Takes every accepted event while `taking` is set.
struct LoggingNavigator {
    // Static so that screen steps can switch it without a handle on the navigator the frame makes.
    static inline bool taking = false;
    LoggingNavigator() { Note("navigator made"); }
    ~LoggingNavigator() { Note("navigator ended"); }
    LoggingNavigator(const LoggingNavigator&) = delete;
    LoggingNavigator& operator=(const LoggingNavigator&) = delete;
    void PrepareControls() { Note("navigator prepared"); }
    // Returning true takes the event: neither the registered button nor AfterDispatch sees it.
    bool HandleKey() { return taking && rt::CurrentEvent() == rt::EVENT_Accepted; }
};

class AskNameWindow : public rt::ProcedureFrame<rt::WindowController, LoggingNavigator> {
public:
    AskNameWindow(rt::ProcedureSettings settings, AskNameVariables& v, rt::ErrorReporter& errors)
        : ProcedureFrame(std::move(settings), AskName(), v.table()), errors_(errors)
    {
    }

    // Accepted events seen after the dispatch.
    int accepted_after_dispatch = 0;

private:
    // Gives text such as "open 0, width 160, in ASKNAME": whether the window is open, its width,
    // and the reporter's current procedure.
    std::string state() const
    {
        const rt::WindowState& s = procedure_window().state();
        return "open " + std::to_string(procedure_window().is_open()) + ", width " + std::to_string(s.width) +
               ", in " + errors_.current_procedure();
    }
    void BeforeOpening() override { Note("before opening: " + state()); }
    void AfterOpening() override { Note("after opening: " + state()); }
    void BeforeLeaving() override { Note("before leaving: " + state()); }
    // The comparison adds 0 or 1, counting accepted events.
    void AfterDispatch() override { accepted_after_dispatch += rt::CurrentEvent() == rt::EVENT_Accepted; }

    rt::ErrorReporter& errors_;
};

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the XXXXXX in place, so pattern then holds the name of the folder it
        // created.
        std::string pattern = (std::filesystem::temp_directory_path() / "frame_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ASSERT_TRUE(settings.open(0, 0, (folder / "frame.ini").string()));
        rt::WindowPlacement stored;
        stored.width = 200;
        // A stored width of 200 against the description's 160 shows whether and when the placement
        // was restored.
        ASSERT_TRUE(settings.save_window("ASKNAME", stored));
        g_log = &log;
        // Reset so a value left by the previous test does not carry over.
        LoggingNavigator::taking = false;
    }
    void TearDown() override
    {
        // Cleared before the log member is destroyed, so later notes cannot reach it.
        g_log = nullptr;
        settings.close();
        std::filesystem::remove_all(folder);
    }

    rt::ProcedureSettings Settings(rt::PlacementRestore restore)
    {
        // Focus starts on ?CANCEL, and RunProcedure returns 1 for OK and 2 for Cancel.
        return {.procedure = "ASKNAME",
                .errors = &errors,
                .first_field = "?CANCEL",
                .buttons = {{"?OK", 1}, {"?CANCEL", 2}},
                .settings = &settings,
                .placement_section = "ASKNAME",
                .restore = restore};
    }

    HeadlessBackend screen;
    std::filesystem::path folder;
    rt::IniSettings settings;
    rt::ErrorReporter errors;
    AskNameVariables variables;
    std::vector<std::string> log;
};

TEST_F(FrameTest, SetsUpAndShutsDownInOrderAroundTheNavigatorsLife)
{
    {
        // Made in an inner block so the frame, and with it the navigator, is gone before the log
        // is checked.
        AskNameWindow frame(Settings(rt::PlacementRestore::AfterOpening), variables, errors);
        screen.then([](HeadlessBackend& s) {
            EXPECT_EQ(s.focus_name(), "?CANCEL");
            EXPECT_EQ(s.screen()->state.width, 200) << "placement restored";
            s.resize(220, 70);
            s.click("?OK");
        });
        EXPECT_EQ(frame.RunProcedure(), 1);
        // The hooks saw ASKNAME, and after the run the current procedure is empty again.
        EXPECT_EQ(errors.current_procedure(), "");
    }
    // With AfterOpening both opening hooks still see the description's 160. BeforeLeaving sees the
    // window already closed at the resized 220, which is the width saved.
    EXPECT_THAT(log, ElementsAre("navigator made", "before opening: open 0, width 160, in ASKNAME",
                                 "after opening: open 1, width 160, in ASKNAME", "navigator prepared",
                                 "before leaving: open 0, width 220, in ASKNAME", "navigator ended"));
    rt::WindowPlacement saved;
    ASSERT_TRUE(settings.restore_window("ASKNAME", saved));
    EXPECT_EQ(saved.width, 220);
}

TEST_F(FrameTest, PlacementCanBeRestoredBeforeTheWindowOpens)
{
    AskNameWindow frame(Settings(rt::PlacementRestore::BeforeOpening), variables, errors);
    screen.then([](HeadlessBackend& s) { s.click("?CANCEL"); });
    EXPECT_EQ(frame.RunProcedure(), 2);
    // Index 0 is "navigator made", so index 1 is the opening hook, which here already sees 200.
    EXPECT_EQ(log.at(1), "before opening: open 0, width 200, in ASKNAME");
}

TEST_F(FrameTest, NavigatorSeesEveryEventFirstAndTheProcedureWhatItLeavesAfterTheDispatch)
{
    AskNameWindow frame(Settings(rt::PlacementRestore::AfterOpening), variables, errors);
    screen.then([](HeadlessBackend& s) {
        LoggingNavigator::taking = true;
        s.click("?OK"); // taken: the registered button never sees it
    });
    bool still_open = false;
    // This step runs only because the taken OK left the window open.
    screen.then([&](HeadlessBackend& s) {
        still_open = true;
        EXPECT_EQ(frame.accepted_after_dispatch, 0);
        LoggingNavigator::taking = false;
        s.click("?OK");
    });
    EXPECT_EQ(frame.RunProcedure(), 1);
    EXPECT_TRUE(still_open);
    // The count of 1 is the second OK, which closed the window.
    EXPECT_EQ(frame.accepted_after_dispatch, 1); // the closing event too
}

TEST_F(FrameTest, ControlsTheWindowLacksAreRefusedWhenMade)
{
    rt::ProcedureSettings no_field = Settings(rt::PlacementRestore::AfterOpening);
    no_field.first_field = "?NOPE";
    rt::ProcedureSettings no_button = Settings(rt::PlacementRestore::AfterOpening);
    no_button.buttons.push_back({"?HELP", 3});
    // A first field or a button control that the window lacks throws when the frame is made.
    EXPECT_THROW(AskNameWindow(no_field, variables, errors), std::logic_error);
    EXPECT_THROW(AskNameWindow(no_button, variables, errors), std::logic_error);
}

} // namespace
