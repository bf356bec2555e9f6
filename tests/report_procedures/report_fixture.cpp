/*
 * Builds the process state the report tests start from. SetUp makes a temporary folder named by
 * process id and test name, and readies the error reporter with a sink that drops every error. It
 * then opens the INI file in that folder, sets up the dictionary and report view, opens RPTMEM's
 * relation files, fills RPTMEM with the 2024, 2023 and 2022 records, and sets the globals the
 * report reads. TearDown checks that every scripted screen step ran and that no procedure is left
 * on the reporter's stack, then closes everything and resets the globals. WhenPreviewOpens and
 * ExpectNoPreview install screen scripts that write the flag preview_opened() reads.
 */
#include "tests/report_procedures/report_fixture.h"

#include <unistd.h>

#include "common/program/program_globals.h"
#include "common/globals.h"
#include "platform/picture/picture.h"
#include "platform/table/file_controller.h"
#include "platform/table/table.h"
#include "report/table/rptmem.h"
#include "report/table/rptmem_managers.h"
#include "report/table/rptmem_view.h"

namespace reportprocs {
namespace {

// Fields follow YearFigures order, from year through net. In 2022 the fringe benefits and vehicle
// amounts are zero, and the UIF is 17712 in every year.
const YearFigures kFigures[] = {
    {2024, 2500000, 150050, 75025, 20000, 1000000, 300000, 45000099, 187500, 50000, 123456, 3787525, -98765,
     812345, 17712, -36400, 12345678912},
    {2023, 2400000, 140000, 70000, 10000, 900000, 200000, 30000000, 180000, 40000, 110000, 3600000, -88800,
     780000, 17712, -34700, 11122233344},
    {2022, 2300000, 130000, 60000, 0, 800000, 100000, 0, 170000, 30000, 100000, 3400000, -77700, 750000, 17712,
     -33200, 10000000001},
};

// Builds a Money13 from a count of cents, so 2500000 is the amount Shown writes as "25,000.00".
rt::Money13 Cents(long long cents) { return rt::Money13::from_units(cents); }

} // namespace

// Linear search over kFigures. An unknown year throws instead of giving a default, so a test that
// asks for a year with no figures fails at once.
const YearFigures& FiguresOf(std::int16_t year)
{
    for (const YearFigures& f : kFigures)
        if (f.year == year) return f;
    throw std::invalid_argument("no figures for " + std::to_string(year));
}

std::string Shown(long long cents)
{
    // Formats through the same picture the report uses; the picture is parsed again on every call.
    return rt::FormatNumber(*rt::Picture::parse("n-18.2"), Cents(cents).to_plain_string());
}

void ReportProcedureTest::SetUp()
{
    using namespace quorva;
    // The process id and test name keep parallel runs and consecutive tests apart. The remove_all
    // that follows clears anything a crashed run with the same name left behind.
    folder = std::filesystem::temp_directory_path() /
             ("reportprocs_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    ProgramErrorReporter.setup();
    ProgramErrorReporter.clear_history();
    ProgramErrorReporter.set_sink([](const rt::ReportedError&) {});
    // A failed ASSERT returns from SetUp, so nothing below runs.
    ASSERT_TRUE(rt::IniSettingsOpen(ProgramSettings, 0, 0, (folder / "Quorva.INI").string()));
    DictionarySetup();
    PrintReportBindView();
    rt::RelationControllerOpenFiles(*RptMemRelationRef); // as the calculator's set-up does
    // Inserts the records in the order 2024, 2023, 2022.
    Fill({2024, 2023, 2022});

    G_TAXYEAR = "2024";
    G_HEADER1 = "ACME Payroll Services";
    G_HEADER2 = "Salary advice for March";
    G_REPORTYEAR = 2024;
    // Reset to 0 so a test can see that the procedure set it to 1.
    ThreadResponse = 0;
    log = reporttest::InstallRecordingPrintTarget();
}

void ReportProcedureTest::TearDown()
{
    using namespace quorva;
    EXPECT_EQ(screen.steps_left(), 0u) << "a scripted step never ran";
    EXPECT_TRUE(ProgramErrorReporter.procedure_stack().empty());
    reporttest::RemovePrintTarget();
    // Guarded because SetUp may have stopped before the relation was set up.
    if (RptMemRelationRef) rt::RelationControllerCloseFiles(*RptMemRelationRef);
    DictionaryShutdown();
    rt::FileClose(RptMemView);
    rt::FileDestroy(RPTMEM);
    rt::IniSettingsClose(ProgramSettings);
    std::filesystem::remove_all(folder);
    G_HEADER1 = "";
    G_HEADER2 = "";
    G_TAXYEAR = "";
    G_REPORTYEAR = 0;
}

void ReportProcedureTest::Fill(const std::vector<std::int16_t>& years)
{
    using namespace quorva;
    // Close, reopen read-write with others denied, then empty, so only the records inserted below
    // remain.
    rt::FileClose(RPTMEM);
    rt::FileOpen(RPTMEM, rt::kReadWriteDenyAll);
    rt::FileEmpty(RPTMEM);
    for (std::int16_t year : years) {
        const YearFigures& f = FiguresOf(year);
        // A fresh buffer per year keeps fields not assigned here from carrying over the previous
        // year's values.
        RptMemBuffer = RptMemRecord{};
        RPTMEM_TAXYEAR = f.year;
        RPTMEM_AGE = "Under 65";
        RPTMEM_PERIOD = "1 Month";
        RPTMEM_SALARY = Cents(f.salary);
        RPTMEM_COMMISSION = Cents(f.commission);
        RPTMEM_OVERTIME = Cents(f.overtime);
        RPTMEM_FRINGEBENEFITS = Cents(f.fringe);
        RPTMEM_BONUS = Cents(f.bonus);
        RPTMEM_TRAVEL = Cents(f.travel);
        RPTMEM_VEHICLE = Cents(f.vehicle);
        RPTMEM_PENSION = Cents(f.pension);
        RPTMEM_RETIREMENT = Cents(f.retirement);
        RPTMEM_MEDICAL = Cents(f.medical);
        RPTMEM_TAXABLEINCOME = Cents(f.taxable);
        RPTMEM_DEDUCTIONS = Cents(f.deductions);
        RPTMEM_PAYE = Cents(f.paye);
        RPTMEM_UIF = Cents(f.uif);
        RPTMEM_TAXCREDIT = Cents(f.credit);
        RPTMEM_NETINCOME = Cents(f.net);
        rt::FileControllerInsertRecordPlain(*RptMemFileRef);
    }
    // Cleared afterwards so the buffer holds no year's figures when a test begins.
    RptMemBuffer = RptMemRecord{};
}

void ReportProcedureTest::WhenPreviewOpens(std::function<void(rt::HeadlessBackend&)> act)
{
    // The lambda holds its own copy of the shared flag, so it writes what preview_opened() reads.
    // The mutable done makes act run only on the first preview it sees, and true is returned only
    // from that call.
    screen.set_script([act, seen = preview_seen_, done = false](rt::HeadlessBackend& s) mutable {
        if (s.title() != "Print Preview") return false;
        *seen = true;
        if (done) return false;
        done = true;
        act(s);
        return true;
    });
}

void ReportProcedureTest::ExpectNoPreview()
{
    // Each sighting of the preview marks the flag and adds a non-fatal failure; the script always
    // returns false.
    screen.set_script([seen = preview_seen_](rt::HeadlessBackend& s) {
        if (s.title() == "Print Preview") {
            *seen = true;
            ADD_FAILURE() << "the print preview opened";
        }
        return false;
    });
}

} // namespace reportprocs
