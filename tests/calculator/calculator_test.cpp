// Unit tests of the calculator's parts: the shell opener stand-in, the
// report texts, the window's control table and bindings, and the controller
// run in-process on the headless backend.

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/program/program_globals.h"
#include "calculator/program/program_module.h"
#include "calculator/window/income_calc_window.h"
#include "calculator/window/p1_qw.h"
#include "report/table/rptmem_fill.h"
#include "platform/shell/shell.h"
#include "common/globals.h"
#include "platform/base/last_error.h"
#include "backends/headless/headless.h"
#include "platform/runtime/runtime.h"
#include "platform/table/view.h"
#include "platform/thread/thread.h"
#include "report/table/rptmem.h"
#include "report/table/rptmem_managers.h"

namespace fs = std::filesystem;
using namespace quorva;

namespace {

// A missing or unreadable file yields an empty vector, because the stream fails on the first
// getline and no line is added.
std::vector<std::string> Lines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A folder of its own for a test, removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        // mkdtemp rewrites the trailing XXXXXX inside the array itself, so the pattern has to be a
        // writable local array; its result is copied into path_ before the array goes out of
        // scope.
        char pattern[] = "/tmp/qv-calculator-test.XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TemporaryFolder()
    {
        // The error_code overload keeps remove_all from throwing inside the destructor, for
        // example when the folder is already gone.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// ---------------------------------------------------------------------------
// The shell opener stand-in

class ShellOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder_.path() / "bin");
        // work_ has a blank in its name, so every working directory handed to the shell calls also
        // tests that a space survives.
        fs::create_directories(work_);
        // The script records its working directory, its argument count and each argument, one line
        // each, into log_; prepending its folder to PATH makes the shell code find it first.
        const fs::path opener = folder_.path() / "bin" / "xdg-open";
        std::ofstream script(opener);
        // Each value goes through printf's %s, so quotes, $() or backticks in an argument are
        // printed as text and not run; the log path is single-quoted inside the script.
        script << "#!/bin/sh\n{ printf 'cwd=%s\\n' \"$(pwd)\"; printf 'argc=%s\\n' \"$#\"; "
                  "for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; } >> '"
               << log_.string() << "'\n";
        script.close();
        // owner_all gives read, write and execute to the owner only, which is enough for the test
        // process to run the script.
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // An unset PATH is saved as an empty string, and TearDown restores it as that empty
        // string.
        saved_path_ = path ? path : "";
        setenv("PATH", ((folder_.path() / "bin").string() + ":" + saved_path_).c_str(), 1);
        // Clears the recorded calls so ShellExecuteLog holds only the calls of the current test.
        rt::ClearShellExecuteLog();
    }
    void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }

    TemporaryFolder folder_;
    // Members initialise in declaration order, so folder_ already exists when work_ and log_ read
    // its path.
    fs::path work_ = folder_.path() / "work dir";
    fs::path log_ = folder_.path() / "opener.log";
    std::string saved_path_;
};

TEST_F(ShellOpenerTest, HandsEachAddressOverAsOneArgumentAndRunsNothingElse)
{
    const std::vector<std::string> addresses = {
        "www.dorvanel.example",
        "mailto:info@dorvanel.example",
        "mailto:a\"; touch PWNED; echo \"",
        "mailto:$(touch PWNED)",
        "mailto:`touch PWNED`",
        "x' && touch PWNED && echo '",
        "a b; touch PWNED | cat > PWNED2",
        "with\nline break",
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        std::error_code ignored;
        // Removing the log before each call means the lines read back belong to this call alone.
        fs::remove(log_, ignored);
        // A result above 32 is the success value these tests check; the owner value 7 is recorded
        // in the call log unchanged.
        EXPECT_GT(rt::ShellExecuteA(7, "open", address, "", work_.string(), 1), 32);
        // Openers run as child processes, so the test waits for them to finish before reading what
        // they wrote.
        ASSERT_TRUE(rt::WaitForShellOpeners(std::chrono::seconds(10)));
        std::vector<std::string> expected = {"cwd=" + work_.string(), "argc=1"};
        // The recording script writes one line per printf: an address with a
        // line break comes back as two lines of the one argument.
        // A bare web address opens as a web page, as on Windows.
        std::string arg = "arg=" + (address.rfind("www.", 0) == 0 ? "http://" + address : address);
        // Splits the expected argument line at each line break: "with\nline break" becomes
        // "arg=with" followed by "line break".
        std::size_t start = 0;
        for (std::size_t at = arg.find('\n'); at != std::string::npos; at = arg.find('\n', start)) {
            expected.push_back(arg.substr(start, at - start));
            start = at + 1;
        }
        expected.push_back(arg.substr(start));
        EXPECT_EQ(Lines(log_), expected);
        // None of the commands embedded in the addresses may have run, neither in the opener's
        // working directory nor in the test's own.
        EXPECT_FALSE(fs::exists(work_ / "PWNED"));
        EXPECT_FALSE(fs::exists(work_ / "PWNED2"));
        EXPECT_FALSE(fs::exists(fs::current_path() / "PWNED"));
    }
    std::vector<rt::ShellExecuteCall> log = rt::ShellExecuteLog();
    // Every address is logged, one entry per call, including those holding shell characters; entry
    // 1 shows the arguments are recorded exactly as given.
    ASSERT_EQ(log.size(), addresses.size());
    EXPECT_EQ(log[1], (rt::ShellExecuteCall{7, "open", "mailto:info@dorvanel.example", "", work_.string(), 1}));
}

TEST_F(ShellOpenerTest, AWebAddressOpensAsAWebPageButAnExistingFileStaysAFile)
{
    std::ofstream(work_ / "www.notes.txt") << "x";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"www.dorvanel.example", "http://www.dorvanel.example"},
        {"https://www.dorvanel.example", "https://www.dorvanel.example"},
        {"www.notes.txt", "www.notes.txt"},
    };
    for (const auto& [file, opened] : cases) {
        SCOPED_TRACE(file);
        std::error_code ignored;
        fs::remove(log_, ignored);
        rt::ShellExecuteA(0, "open", file, "", work_.string(), 1);
        ASSERT_TRUE(rt::WaitForShellOpeners(std::chrono::seconds(10)));
        EXPECT_EQ(Lines(log_), (std::vector<std::string>{"cwd=" + work_.string(), "argc=1", "arg=" + opened}));
    }
}

TEST_F(ShellOpenerTest, LeavesNoChildBehind)
{
    // Starts five openers at once; after the wait, waitpid(-1, WNOHANG) failing with ECHILD shows
    // that every child was reaped and none is left over.
    for (int i = 0; i < 5; ++i) rt::ShellExecuteA(0, "open", "www.dorvanel.example", "", work_.string(), 1);
    ASSERT_TRUE(rt::WaitForShellOpeners(std::chrono::seconds(10)));
    // errno is zeroed first, so the ECHILD check reads the value this waitpid set.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ShellOpenerTest, StartsNothingForAnotherOperationOrAMissingDirectory)
{
    // Only "open" is carried out: "print" gives SHELL_SE_ERR_NOASSOC and a working directory that
    // does not exist gives SHELL_ERROR_FILE_NOT_FOUND; neither starts the opener, yet both calls
    // are logged.
    EXPECT_EQ(rt::ShellExecuteA(0, "print", "www.dorvanel.example", "", work_.string(), 1), rt::SHELL_SE_ERR_NOASSOC);
    EXPECT_EQ(rt::ShellExecuteA(0, "open", "www.dorvanel.example", "", (work_ / "missing").string(), 1),
              rt::SHELL_ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(rt::WaitForShellOpeners(std::chrono::seconds(10)));
    EXPECT_FALSE(fs::exists(log_));
    EXPECT_EQ(rt::ShellExecuteLog().size(), 2u);
}

// An empty or relative PATH entry names a folder relative to the working
// directory: an opener planted there never runs, only the one found in an
// absolute entry does.
TEST_F(ShellOpenerTest, LooksTheOpenerUpInAbsolutePathEntriesOnly)
{
    const fs::path planted_log = folder_.path() / "planted.log";
    // Plants openers in work_ and work_/bin, which the relative entries "." and "bin" would reach
    // from the working directory the opener is given.
    for (const fs::path& folder : {work_, work_ / "bin"}) {
        fs::create_directories(folder);
        std::ofstream(folder / "xdg-open") << "#!/bin/sh\necho planted >> '" << planted_log.string() << "'\n";
        fs::permissions(folder / "xdg-open", fs::perms::owner_all);
    }
    const std::string absolute = (folder_.path() / "bin").string();
    const std::vector<std::pair<std::string, bool>> cases = {
        {":" + absolute, true},       // an empty entry first
        {absolute + ":", true},       // an empty entry last
        {".:" + absolute, true},
        {"bin:" + absolute, true},
        {"bin:.:", false},            // no absolute entry: nothing runs
    };
    for (const auto& [path, found] : cases) {
        SCOPED_TRACE("PATH=" + path);
        std::error_code ignored;
        fs::remove(log_, ignored);
        // PATH is overwritten for each case; TearDown restores the saved value afterwards.
        setenv("PATH", path.c_str(), 1);
        const std::intptr_t result = rt::ShellExecuteA(0, "open", "mailto:a@b.example", "", work_.string(), 1);
        ASSERT_TRUE(rt::WaitForShellOpeners(std::chrono::seconds(10)));
        // The planted log must never appear, even in the cases where the real opener runs.
        EXPECT_FALSE(fs::exists(planted_log));
        if (found) {
            EXPECT_GT(result, 32);
            EXPECT_EQ(Lines(log_),
                      (std::vector<std::string>{"cwd=" + work_.string(), "argc=1", "arg=mailto:a@b.example"}));
        } else {
            EXPECT_EQ(result, rt::SHELL_ERROR_FILE_NOT_FOUND);
            EXPECT_FALSE(fs::exists(log_));
        }
    }
}

// Linux has no short names to keep a deep current directory within the 255
// characters the links hand over, so the working directory arrives cut
// short and names no folder: the opener still runs, in the current
// directory, and the recorded call keeps the cut directory.
TEST_F(ShellOpenerTest, RunsTheOpenerInTheCurrentDirectoryWhenItArrivesCutShort)
{
    fs::path deep = work_;
    while (deep.string().size() <= 300) deep /= std::string(40, 'd');
    fs::create_directories(deep);
    const fs::path saved = fs::current_path();
    // Restores the original current directory on every exit from the test, including an early
    // return from a failed ASSERT.
    struct Restore {
        const fs::path& saved;
        ~Restore() { fs::current_path(saved); }
    } restore{saved};
    fs::current_path(deep);

    // ShortPathOf("") gives the current directory, here the deep one; its first 255 characters end
    // partway through a component, which the next line checks names no folder.
    const std::string cut = rt::ShortPathOf("").substr(0, 255);
    ASSERT_FALSE(fs::is_directory(cut));
    EXPECT_GT(rt::ShellExecuteA(7, "open", "mailto:a@b.example", "", cut, 1), 32);
    ASSERT_TRUE(rt::WaitForShellOpeners(std::chrono::seconds(10)));
    // The opener runs in deep, the process's current directory, while the call log keeps the cut
    // string exactly as it was passed.
    EXPECT_EQ(Lines(log_), (std::vector<std::string>{"cwd=" + deep.string(), "argc=1", "arg=mailto:a@b.example"}));
    EXPECT_EQ(rt::ShellExecuteLog(), (std::vector<rt::ShellExecuteCall>{{7, "open", "mailto:a@b.example", "", cut, 1}}));
}

TEST(ShortPath, IsThePathItselfAndTheCurrentDirectoryForAnEmptyOne)
{
    // On Linux a path comes back unchanged, blanks included.
    EXPECT_EQ(rt::ShortPathOf(""), fs::current_path().string());
    EXPECT_EQ(rt::ShortPathOf("/home/someone/Long Folder Name"), "/home/someone/Long Folder Name");
}

// ---------------------------------------------------------------------------
// Texts of the report records

TEST(ReportTexts, PeriodAndAgeBand)
{
    struct Case {
        char type;
        int times;
        const char* text;
    };
    const Case cases[] = {
        {'M', 1, "1 Month"}, {'M', 11, "11 Months"}, {'W', 1, "1 Week"},  {'W', 2, "2 Weeks"},
        {'D', 1, "1 Day"},   {'D', 365, "365 Days"}, {'A', 1, "1 Year"},
    };
    // A count of 1 gives the singular and anything else the plural; the types are M, W, D and A.
    for (const Case& c : cases) EXPECT_EQ(PeriodText(c.type, c.times), c.text) << c.type << c.times;
    EXPECT_EQ(AgeText(1), "Under 65");
    EXPECT_EQ(AgeText(2), "Over 65");
    EXPECT_EQ(AgeText(3), "Over 75");
    // Age range 0 reads as "Over 75", like 3.
    EXPECT_EQ(AgeText(0), "Over 75");
    // The highest times value for each period type: 365 days, 52 weeks, 11 months and 1 year.
    EXPECT_EQ(TimesUpperBound('D'), 365);
    EXPECT_EQ(TimesUpperBound('W'), 52);
    EXPECT_EQ(TimesUpperBound('M'), 11);
    EXPECT_EQ(TimesUpperBound('A'), 1);
}

// ---------------------------------------------------------------------------
// The window's control table

TEST(CalculatorWindowTable, NamesAreUniqueAndTheColumnsRunFromOldestToNewest)
{
    const rt::WindowDescription& d = P1_QW();
    // kP1QWControlCount and kP1QWBoundCount pin the table's size and its number of bound controls,
    // so adding a control means updating both.
    ASSERT_EQ(static_cast<int>(d.controls.size()), kP1QWControlCount);
    std::set<std::string> names;
    int bound = 0;
    for (const rt::ControlDescription& c : d.controls) {
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        // A control counts as bound when its variable name is not empty.
        bound += c.variable.empty() ? 0 : 1;
    }
    EXPECT_EQ(bound, kP1QWBoundCount);

    // Returns the x position of the named control; an unknown name records a failure and returns
    // 0, so the remaining ordering checks still run.
    auto x_of = [&](const std::string& name) {
        for (const rt::ControlDescription& c : d.controls)
            if (c.name == name) return c.at.x;
        ADD_FAILURE() << name;
        return 0;
    };
    EXPECT_LT(x_of("?STRING21"), x_of("?STRING21:2"));   // 2022 | 2023
    EXPECT_LT(x_of("?STRING21:2"), x_of("?STRING21:3")); // 2023 | 2024
    for (const char* row : {"?L:TAXABLEINCOME", "?TAX:CALC:PAYABLE:MONTHLY", "?L:UIF", "?L:NETTINCOME",
                            "?L:TAXCREDITPERIOD"}) {
        const std::string r = row;
        // Result rows run _3, _2, _1 from left to right, while the headings run 2022, 2023, 2024,
        // so suffix _1 is the newest year's column.
        EXPECT_LT(x_of(r + "_3"), x_of(r + "_2")) << row;
        EXPECT_LT(x_of(r + "_2"), x_of(r + "_1")) << row;
    }
}

// Every bound control shows the variable it belongs to: distinct values in
// the variables, read back from the built window.
TEST(CalculatorWindowTable, EachBoundControlShowsItsVariable)
{
    rt::HeadlessBackend screen;
    IncomeCalcVariables v;
    v.L_PERIODTYPE = "W";
    // Every input gets a distinct value, so a control bound to the wrong variable shows the wrong
    // number.
    v.L_AGERANGE = 3;
    v.L_PERIODCALC = 17;
    CalculatorInputs& in = v.inputs;
    in.L_DEPENDANTS = 4;
    rt::Money11 CalculatorInputs::*amounts[] = {
        &CalculatorInputs::L_MONTHLYSALARY,   &CalculatorInputs::L_OTHERTAXABLE,    &CalculatorInputs::L_OVERTIME,
        &CalculatorInputs::L_FRINGEBENEFITS,  &CalculatorInputs::L_ALLOTHER,        &CalculatorInputs::L_ALLTRAVEL,
        &CalculatorInputs::L_PROVIDEDVEHICLE, &CalculatorInputs::L_CONTRPENSION,    &CalculatorInputs::L_CONTRRETIREMENT,
        &CalculatorInputs::L_CONTRMEDEMPE};
    long long units = 101;
    // The ten amounts get 101 to 110 units in list order; the check below expects from_units(101 +
    // i) for the i-th control name, so both lists must stay in the same order.
    for (auto amount : amounts) in.*amount = rt::Money11::from_units(units++);
    v.L_ALLDEDUCTIONS = rt::Money11::from_units(201);
    // Column k gets values such as 301 + k units, shown as 3.01, 3.02 and 3.03; the monthly tax is
    // a double, 4.01 + 0.01 * k.
    for (int k = 0; k < kTaxYearColumns; ++k) {
        v.L_TAXABLEINCOME[k] = rt::Money11::from_units(301 + k);
        v.TAX_CALC_PAYABLE_MONTHLY[k] = 4.01 + 0.01 * k;
        v.L_UIF[k] = rt::Money11::from_units(501 + k);
        v.L_TAXCREDITPERIOD[k] = rt::Money11::from_units(601 + k);
        v.L_NETTINCOME[k] = rt::Money11::from_units(701 + k);
        v.L_NETTCASHINCOME[k] = rt::Money11::from_units(801 + k);
    }

    // The window is built over these variables, opened and refreshed, so each control's text
    // reflects its variable.
    rt::Window window(P1_QW(), P1_QWVariables(v));
    window.open();
    window.refresh(0, 0);
    auto shown = [&](const char* name) { return window.control(window.control_number(name)).text; };
    // Type "W" shows as " Weekly" and age range 3 as " 75 or Older", each with a leading blank.
    EXPECT_EQ(shown("?L:PERIODTYPE"), " Weekly");
    EXPECT_EQ(shown("?L:AGERANGE"), " 75 or Older");
    EXPECT_EQ(shown("?L:DEPENDANTS"), "4");
    EXPECT_EQ(shown("?L:PERIODCALC"), "17");
    const char* amount_names[] = {"?L:MONTHLYSALARY", "?L:OTHERTAXABLE", "?L:OVERTIME", "?L:FRINGEBENEFITS",
                                  "?L:ALLOTHER", "?L:ALLTRAVEL", "?L:PROVIDEDVEHICLE", "?L:CONTRPENSION",
                                  "?L:CONTRRETIREMENT", "?L:CONTRMEDEMPE"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(shown(amount_names[i]), rt::Money11::from_units(101 + i).to_plain_string()) << amount_names[i];
    // L_ALLDEDUCTIONS is shown by three controls, each reading its 201 units as 2.01.
    for (const char* name : {"?L:ALLDEDUCTIONS", "?L:ALLDEDUCTIONS:2", "?L:ALLDEDUCTIONS:3"})
        EXPECT_EQ(shown(name), "2.01") << name;
    // The :2 to :4 copies of CONTRMEDEMPE show its 110 units as 1.10.
    for (const char* name : {"?L:CONTRMEDEMPE:2", "?L:CONTRMEDEMPE:3", "?L:CONTRMEDEMPE:4"})
        EXPECT_EQ(shown(name), "1.10") << name;
    const char* rows[][2] = {{"?L:TAXABLEINCOME_", "3.0"}, {"?TAX:CALC:PAYABLE:MONTHLY_", "4.0"},
                             {"?L:UIF_", "5.0"},           {"?L:TAXCREDITPERIOD_", "6.0"},
                             {"?L:NETTINCOME_", "7.0"}};
    for (const auto& row : rows) {
        // Suffix k shows column k - 1: ?L:UIF_1 shows 5.01 from L_UIF[0], and ?L:UIF_3 shows 5.03
        // from L_UIF[2].
        for (int k = 1; k <= 3; ++k) {
            const std::string name = std::string(row[0]) + std::to_string(k);
            EXPECT_EQ(shown(name.c_str()), row[1] + std::to_string(k)) << name;
        }
    }
    for (int k = 1; k <= 3; ++k) {
        // Net cash income is shown in the :2 copies of the NETTCASHINCOME controls, 8.01 to 8.03.
        const std::string name = "?L:NETTCASHINCOME_" + std::to_string(k) + ":2";
        EXPECT_EQ(shown(name.c_str()), "8.0" + std::to_string(k)) << name;
    }
}

// ---------------------------------------------------------------------------
// The controller, run in-process on the headless backend

// Records every event the controller handles, the level it gave and whether
// a result column still held a planted value afterwards (it does only when
// no recalculation ran for the event).
class ObservedIncomeCalcWindow : public IncomeCalcWindow {
public:
    struct Seen {
        rt::Event event;
        int control;
        int level;
        bool recalculated;
    };
    int OnEvent() override
    {
        // A negative amount is planted in the first UIF column before each event; if it differs
        // after the base handler, a recalculation overwrote it.
        const rt::Money11 planted = rt::Money11::from_units(-424242);
        variables().L_UIF[0] = planted;
        const int level = IncomeCalcWindow::OnEvent();
        rt::Window& w = procedure_window();
        // Records the event and control the procedure window reports for this call, with the level
        // the base handler returned.
        seen.push_back({w.current_event(), w.event_control(), level, variables().L_UIF[0] != planted});
        return level;
    }
    std::vector<Seen> seen;
};

class CalculatorControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MainModuleStaticSetup();
        RegisterProgramThreadRoutines();
        rt::RunThreadStartRoutines();
        // The error reporter is set up before DictionarySetup, since RptMemFileSetup attaches the
        // file manager to it.
        ProgramErrorReporter.setup();
        DictionarySetup();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the thread end routines first, then the module's static
        // shutdown.
        rt::RunThreadEndRoutines();
        MainModuleStaticShutdown();
    }

    // Closes the report filter window when Print opened one.
    static void CancelFilterWindow(rt::HeadlessBackend& s)
    {
        rt::Window* active = rt::ActiveWindow();
        // Any active window other than the calculator's P1$QW is treated as the filter window and
        // closed; with none open, nothing happens.
        if (active && active->description().name != "P1$QW") s.close();
    }

    static std::vector<RptMemRecord> ReadReportTable()
    {
        std::vector<RptMemRecord> records;
        // An empty field list; each next() still fills the whole RptMemBuffer, which is copied
        // into the result.
        rt::View view(RPTMEM, {});
        view.bind(RptMemFileInstance());
        // A table that cannot be opened gives no records, so the caller's size check fails instead
        // of the helper throwing.
        if (!view.open()) return records;
        view.set();
        while (view.next()) records.push_back(RptMemBuffer);
        view.close();
        return records;
    }

    // screen is declared before controller, so it already exists when the controller's window
    // opens and is destroyed after it.
    rt::HeadlessBackend screen;
    ObservedIncomeCalcWindow controller;
};

TEST_F(CalculatorControllerTest, OpensWithTheSalaryFocusedAndSelectedAndTheYearsSet)
{
    std::vector<std::string> stack_while_open;
    // Queued steps run in the order they were queued while RunProcedure's event loop is active.
    screen.then([&](rt::HeadlessBackend& s) {
        EXPECT_EQ(s.focus_name(), "?L:MONTHLYSALARY");
        EXPECT_EQ(s.selection(), (std::pair<int, int>{1, 4})); // all of "0.00"
        EXPECT_EQ(controller.procedure_window().get(0, rt::Property::Buffer).number(), 1);
        EXPECT_EQ(G_TAXYEAR.str(), "2024");
        // The three tax years run newest first from G_TAXYEAR: 2024, 2023, 2022.
        EXPECT_EQ(controller.variables().L_TAXYEARS, (std::array<std::int16_t, 3>{2024, 2023, 2022}));
        stack_while_open = ProgramErrorReporter.procedure_stack();
        s.click("?CLOSE");
    });
    // Closing through the Close button returns 1; closing the window itself, as later tests do,
    // returns 2.
    EXPECT_EQ(controller.RunProcedure(), 1);
    // Opening the window is an event like any other: it is recalculated.
    ASSERT_FALSE(controller.seen.empty());
    EXPECT_EQ(controller.seen.front().event, rt::EVENT_OpenWindow);
    EXPECT_TRUE(controller.seen.front().recalculated);
    // While the window is open the reporter's procedure stack holds only INCOMECALC, and it is
    // empty again once RunProcedure returns.
    EXPECT_EQ(stack_while_open, std::vector<std::string>{"INCOMECALC"});
    EXPECT_TRUE(ProgramErrorReporter.procedure_stack().empty());
    // A second shutdown does nothing: no second close, no name left again.
    ProgramErrorReporter.track_procedure("OUTER", rt::Track::Enter);
    EXPECT_EQ(controller.Shutdown(), rt::LevelHandled);
    EXPECT_EQ(ProgramErrorReporter.procedure_stack(), std::vector<std::string>{"OUTER"});
}

TEST_F(CalculatorControllerTest, EnterIsTakenByTheNavigatorWithoutARecalculation)
{
    // Typing and pressing Enter are separate steps, and seen is cleared between them, so the first
    // recorded event belongs to Enter.
    screen.then([](rt::HeadlessBackend& s) { s.type("20000"); });
    screen.then([&](rt::HeadlessBackend& s) {
        controller.seen.clear();
        s.press("Enter");
    });
    screen.then([&](rt::HeadlessBackend& s) {
        ASSERT_FALSE(controller.seen.empty());
        const auto& alert = controller.seen.front();
        EXPECT_EQ(alert.event, rt::EVENT_AlertKey);
        EXPECT_EQ(alert.level, rt::LevelHandled);
        EXPECT_FALSE(alert.recalculated);
        // The Tab the navigator queued completes the field: that event, and
        // every other one, is followed by a recalculation.
        for (std::size_t i = 1; i < controller.seen.size(); ++i) {
            EXPECT_TRUE(controller.seen[i].recalculated) << rt::EventName(controller.seen[i].event);
        }
        EXPECT_EQ(s.focus_name(), "?L:OTHERTAXABLE");
        // The newest year's taxable income follows the typed salary: 20000 shows as 20,000.00.
        EXPECT_EQ(s.text("?L:TAXABLEINCOME_1"), "20,000.00");
        s.click("?CLOSE");
    });
    EXPECT_EQ(controller.RunProcedure(), 1);
    // Closing still recalculates: for the Close button's Accepted (level 5)
    // and for the closing CloseWindow.
    ASSERT_GE(controller.seen.size(), 2u);
    // The last two events are the Close button's Accepted and the window's CloseWindow.
    const auto& accepted = controller.seen[controller.seen.size() - 2];
    const auto& closing = controller.seen.back();
    EXPECT_EQ(accepted.event, rt::EVENT_Accepted);
    EXPECT_EQ(accepted.level, rt::LevelHandled);
    EXPECT_TRUE(accepted.recalculated);
    EXPECT_EQ(closing.event, rt::EVENT_CloseWindow);
    EXPECT_TRUE(closing.recalculated);
}

TEST_F(CalculatorControllerTest, EveryEventOfTheVehicleFieldPostsAcceptedToItsHelpButton)
{
    screen.then([&](rt::HeadlessBackend& s) {
        controller.seen.clear();
        s.click("?L:PROVIDEDVEHICLE"); // focus by the mouse: Selected
    });
    screen.then([&](rt::HeadlessBackend& s) {
        // Counts Accepted events posted to the vehicle help button; a single mouse focus on the
        // vehicle field must post exactly one.
        const int help = controller.controls().vehicleHelp;
        int posted = 0;
        for (const auto& e : controller.seen) posted += e.event == rt::EVENT_Accepted && e.control == help;
        EXPECT_EQ(posted, 1);
        EXPECT_EQ(s.focus_name(), "?L:PROVIDEDVEHICLE");
        s.close();
    });
    EXPECT_EQ(controller.RunProcedure(), 2);
}

TEST_F(CalculatorControllerTest, PrintWritesOneRecordPerTaxYearWithTheReportsTexts)
{
    struct Case {
        const char* type;
        std::int16_t times;
        std::uint8_t age;
        const char* period;
        const char* ageText;
    };
    const Case cases[] = {
        {"M", 1, 1, "1 Month", "Under 65"}, {"W", 2, 2, "2 Weeks", "Over 65"}, {"D", 1, 3, "1 Day", "Over 75"},
        {"D", 365, 1, "365 Days", "Under 65"}, {"A", 1, 2, "1 Year", "Over 65"},
    };
    for (const Case& c : cases) {
        // Each step copies the case because it runs after the loop has moved on; controller is
        // taken by reference since it outlives every step.
        screen.then([&controller = controller, c](rt::HeadlessBackend& s) {
            IncomeCalcVariables& v = controller.variables();
            v.L_PERIODTYPE = c.type;
            v.L_PERIODCALC = c.times;
            v.L_AGERANGE = c.age;
            // A salary of 2000000 units and a vehicle of 50000 units; the vehicle makes net cash
            // income differ from net income.
            v.inputs.L_MONTHLYSALARY = rt::Money11::from_units(2000000);
            v.inputs.L_PROVIDEDVEHICLE = rt::Money11::from_units(50000);
            s.click("?BUTTON3"); // any event: the columns follow the new inputs
        });
        // ?BUTTON1:2 is Print; the next step closes any filter window it opened, and the one after
        // reads the table.
        screen.then([](rt::HeadlessBackend& s) { s.click("?BUTTON1:2"); });
        screen.then(CancelFilterWindow);
        screen.then([&controller = controller, c](rt::HeadlessBackend&) {
            SCOPED_TRACE(c.period);
            const IncomeCalcVariables& v = controller.variables();
            std::vector<RptMemRecord> records = ReadReportTable();
            // Print writes one record per tax year, newest first: record 0 holds 2024 and record 2
            // holds 2022.
            ASSERT_EQ(records.size(), 3u);
            for (int k = 0; k < 3; ++k) {
                const RptMemRecord& r = records[static_cast<std::size_t>(k)];
                EXPECT_EQ(r.TAXYEAR, 2024 - k);
                EXPECT_EQ(r.AGE.trimmed(), c.ageText);
                EXPECT_EQ(r.PERIOD.trimmed(), c.period);
                EXPECT_EQ(r.SALARY, rt::Money13::from_units(2000000));
                EXPECT_EQ(r.VEHICLE, rt::Money13::from_units(50000)); // the full value, not its 80 %
                EXPECT_EQ(r.TAXABLEINCOME, rt::Money13(v.L_TAXABLEINCOME[k]));
                EXPECT_EQ(r.PAYE, rt::Money13(v.L_PAYEROUNDED[k]));
                // PAYE must equal both the rounded PAYE and the monthly tax converted from its
                // double, so those two must agree in every case.
                EXPECT_EQ(r.PAYE, rt::Money13::from_double(v.TAX_CALC_PAYABLE_MONTHLY[k]));
                EXPECT_EQ(r.NETINCOME, rt::Money13(v.L_NETTCASHINCOME[k]));
                EXPECT_NE(r.NETINCOME, rt::Money13(v.L_NETTINCOME[k])); // the vehicle makes them differ
            }
        });
    }
    screen.then([](rt::HeadlessBackend& s) { s.close(); });
    EXPECT_EQ(controller.RunProcedure(), 2);
    // No message box was shown during any of the five prints.
    EXPECT_TRUE(screen.messages().empty());
}

// When the report table cannot be prepared (here another thread holds it
// open), the runtime's error text is shown and the calculator goes on.
TEST_F(CalculatorControllerTest, AFailedPreparationOfTheReportTableIsShownAndPrintGoesOn)
{
    // opened tells the main thread that the holder has the file open; done keeps the holder
    // waiting until the test ends.
    std::latch opened(1);
    std::latch done(1);
    std::jthread holder;
    // Declared after holder, so it is destroyed first: counting done down lets the holder thread
    // finish before jthread's destructor joins it, whereas in the reverse order the join would
    // wait forever.
    struct ReleaseHolder {
        std::latch& done;
        ~ReleaseHolder() { done.count_down(); } // before the holder is joined
    } release{done};
    screen.then([&](rt::HeadlessBackend& s) {
        holder = std::jthread([&] {
            // Opens RPTMEM read-write with deny-none on the holder thread and keeps it open while
            // Print runs on the main thread.
            EXPECT_TRUE(RptMemFileInstance().open(rt::kReadWrite | rt::kDenyNone));
            opened.count_down();
            done.wait();
        });
        opened.wait();
        s.click("?BUTTON1:2");
    });
    screen.then(CancelFilterWindow);
    screen.then([&](rt::HeadlessBackend& s) {
        // Exactly one message with the runtime's non-empty text, and focus is back on the Print
        // button.
        ASSERT_EQ(s.messages().size(), 1u);
        EXPECT_FALSE(s.messages()[0].request.text.empty());
        EXPECT_EQ(s.focus_name(), "?BUTTON1:2");
        s.click("?CLOSE");
    });
    EXPECT_EQ(controller.RunProcedure(), 1);
}

// The website opens on the mouse button's release over its region, the
// e-mail address on its region's click; both shell calls name the window as
// owner, "open", no parameters, the current directory and show command 1.
// The file is the label's text without trailing blanks, cut at 255.
TEST_F(CalculatorControllerTest, ContactLinksHandTheLabelsToTheShell)
{
    // PATH holds only an empty folder, so no opener is found; the shell calls are still logged and
    // checked.
    TemporaryFolder no_opener; // an empty PATH folder: nothing is started
    const char* path = std::getenv("PATH");
    const std::string saved_path = path ? path : "";
    setenv("PATH", no_opener.path().c_str(), 1);
    rt::ClearShellExecuteLog();
    // 254 w's, a blank and 40 x's make 295 characters; the cut at 255 keeps the w's and the blank
    // and drops every x.
    const std::string long_address = std::string(254, 'w') + " " + std::string(40, 'x');
    long long handle = 0;
    screen.then([&](rt::HeadlessBackend&) {
        rt::Window& w = controller.procedure_window();
        handle = w.get(0, rt::Property::Handle).number();
        rt::input::mouse_up(w, controller.controls().emailRegion); // the e-mail link ignores this
        rt::input::mouse_up(w, controller.controls().websiteRegion);
    });
    screen.then([&](rt::HeadlessBackend& s) {
        // The three trailing blanks are stripped, so the shell receives mailto: followed by the
        // bare address.
        controller.procedure_window().set(controller.controls().email, rt::Property::Text, "me@dorvanel.example   ");
        s.click("?REGION1");
    });
    screen.then([&](rt::HeadlessBackend&) {
        controller.procedure_window().set(controller.controls().website, rt::Property::Text, long_address);
        // The website label now holds the long text, and this mouse-up hands over its first 255
        // characters.
        rt::input::mouse_up(controller.procedure_window(), controller.controls().websiteRegion);
    });
    screen.then([](rt::HeadlessBackend& s) { s.close(); });
    EXPECT_EQ(controller.RunProcedure(), 2);
    // PATH is restored only after RunProcedure, once every shell call has been made.
    setenv("PATH", saved_path.c_str(), 1);

    const std::string here = fs::current_path().string();
    EXPECT_NE(handle, 0);
    // Expected order: the website from the first mouse-up, the e-mail from the REGION1 click, then
    // the cut long address; the e-mail region's mouse-up adds no entry.
    const std::vector<rt::ShellExecuteCall> expected = {
        {handle, "open", "www.dorvanel.example", "", here, 1},
        {handle, "open", "mailto:me@dorvanel.example", "", here, 1},
        {handle, "open", long_address.substr(0, 255), "", here, 1},
    };
    EXPECT_EQ(rt::ShellExecuteLog(), expected);
    EXPECT_EQ(expected[2].file.back(), ' '); // the cut falls just after a blank
}

TEST_F(CalculatorControllerTest, ClearResetsTheInputsAndGivesTimesTheMonthlyBound)
{
    screen.then([&](rt::HeadlessBackend& s) {
        IncomeCalcVariables& v = controller.variables();
        v.inputs.L_DEPENDANTS = 3;
        // Every amount behind a spin control, the dependants and the loan repayment are moved away
        // from zero before Clear.
        for (const AmountSpinControl& spin : controller.controls().amountSpins)
            v.inputs.*(spin.amount) = rt::Money11::from_units(12345);
        v.inputs.L_LOANREPAY = rt::Money11::from_units(1);
        v.L_PERIODTYPE = "D";
        v.L_AGERANGE = 3;
        v.L_PERIODCALC = 5;
        // The times spinner's high bound is raised to the daily 365, so Clear must bring it back
        // to the monthly 11.
        controller.procedure_window().set(controller.controls().periodCalc, rt::Property::RangeHigh, 365);
        // ?BUTTON1 is Clear; the next step checks every reset value and the redrawn controls.
        s.click("?BUTTON1");
    });
    screen.then([&](rt::HeadlessBackend& s) {
        const IncomeCalcVariables& v = controller.variables();
        EXPECT_EQ(v.inputs.L_DEPENDANTS, 0);
        for (const AmountSpinControl& spin : controller.controls().amountSpins)
            EXPECT_TRUE((v.inputs.*(spin.amount)).is_zero());
        EXPECT_TRUE(v.inputs.L_LOANREPAY.is_zero());
        EXPECT_EQ(v.L_PERIODTYPE.str(), "M");
        EXPECT_EQ(v.L_AGERANGE, 1);
        EXPECT_EQ(v.L_PERIODCALC, 5); // within the monthly bound: kept
        EXPECT_EQ(controller.procedure_window().get(controller.controls().periodCalc, rt::Property::RangeHigh).number(), 11);
        EXPECT_EQ(s.text("?L:PERIODTYPE"), " Monthly");
        EXPECT_EQ(s.text("?L:MONTHLYSALARY"), "0.00");
        s.close();
    });
    EXPECT_EQ(controller.RunProcedure(), 2);
}

} // namespace
