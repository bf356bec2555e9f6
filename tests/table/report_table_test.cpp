// RPTMEM with its per-thread managers, used the way the calculator's set-up,
// the Print command and the report use it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "common/program/program_globals.h"
#include "platform/base/last_error.h"
#include "platform/thread/thread.h"
#include "report/table/rptmem.h"
#include "report/table/rptmem_managers.h"
#include "report/table/rptmem_view.h"

namespace quorva {
namespace {

// The years in the order FillLikePrint inserts them, newest first; the view returns rows in this
// same order, so rows[k] lines up with kYears[k].
constexpr std::int16_t kYears[] = {2024, 2023, 2022};

// What Print does: close, reopen for exclusive use, empty, three inserts.
// Returns the last error after the empty.
int FillLikePrint(long long salary_cents)
{
    // Closing first lets the reopen take exclusive access, which the empty needs: on a table open
    // shared, an empty is refused with AccessDenied.
    rt::FileClose(RPTMEM);
    rt::FileOpen(RPTMEM, rt::kReadWriteDenyAll);
    rt::FileEmpty(RPTMEM);
    // Read right after the empty, before the inserts overwrite the last error.
    const int error = rt::LastErrorCode();
    for (int k = 0; k < 3; ++k) {
        RPTMEM_TAXYEAR = kYears[k];
        RPTMEM_AGE = "Under 65";
        RPTMEM_PERIOD = "3 Weeks";
        RPTMEM_SALARY = rt::Money13::from_units(salary_cents);
        // Net income falls by 1000 units per year: with 12345 the three rows hold 12345, 11345 and
        // 10345.
        RPTMEM_NETINCOME = rt::Money13::from_units(salary_cents - 1000 * k);
        // A plain insert keeps a failure on the manager instead of showing it, so a duplicate year
        // here does not reach the reporter.
        rt::FileControllerInsertRecordPlain(*RptMemFileRef);
    }
    return error;
}

// One record as read back through the view: the year and the two money fields as whole units.
struct Row {
    std::int16_t year;
    long long salary;
    long long net;
};

std::vector<Row> ReadThroughTheView()
{
    std::vector<Row> rows;
    // Binds RptMemView to this thread's RPTMEM instance before it is opened.
    PrintReportBindView();
    // Opening the view fails when the table itself is not open.
    EXPECT_TRUE(RptMemView.open());
    RptMemView.set();
    // Clearing the buffer makes sure each value pushed comes from a read, not from the last
    // insert.
    RptMemBuffer = RptMemRecord{};
    while (RptMemView.next()) rows.push_back({RPTMEM_TAXYEAR, RPTMEM_SALARY.units(), RPTMEM_NETINCOME.units()});
    // The loop must end because the records ran out; any other code means a read failed part way.
    EXPECT_EQ(rt::LastErrorCode(), rt::RecordNotAvailable);
    RptMemView.close();
    return rows;
}

// Each test starts with fresh managers and ends with the table closed and destroyed, so records
// never carry over from one test to the next.
class ReportTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramErrorReporter.clear_history();
        // The sink discards errors, so a test can check the history without anything being shown.
        ProgramErrorReporter.set_sink([](const rt::ReportedError&) {});
        // Creates the file and relation managers for RPTMEM; the table itself is not opened yet.
        DictionarySetup();
    }
    void TearDown() override
    {
        DictionaryShutdown();
        // Closing before destroying, since a destroy on an open table is refused.
        rt::FileClose(RPTMEM);
        rt::FileDestroy(RPTMEM);
    }
    static rt::FileController& File() { return *RptMemFileRef; }
    static rt::TableInstance& Table() { return RptMemFileInstance(); }
};

TEST_F(ReportTable, SetUpAndFirstUseGiveTheManagersTheirSettings)
{
    ASSERT_TRUE(RptMemFileObject && RptMemRelationObject);
    EXPECT_EQ(RptMemFileRef, RptMemFileObject.get());
    EXPECT_EQ(RptMemRelationRef, RptMemRelationObject.get());
    EXPECT_EQ(RptMemRelationObject->DEFERRED, 0);
    EXPECT_EQ(RptMemRelationObject->file(), RptMemFileRef);
    EXPECT_EQ(File().FILE, &RPTMEM);
    EXPECT_EQ(File().BUFFER, &RptMemBuffer);
    EXPECT_EQ(File().FILENAMEVALUE, "RPTMEM");
    EXPECT_EQ(File().ERRORS, &ProgramErrorReporter);
    EXPECT_EQ(File().LAZYOPEN, 0);
    EXPECT_EQ(File().INITIALIZED, 0) << "the first-use set-up waits for the first use";
    EXPECT_FALSE(Table().is_open());

    // The first open through the relation runs the file manager's first-use set-up, which fills in
    // the flags checked below.
    rt::RelationControllerOpenFiles(*RptMemRelationRef);
    EXPECT_EQ(File().INITIALIZED, 1);
    EXPECT_EQ(File().INUSEFILE, 1);
    EXPECT_EQ(File().CREATE, 1);
    // Ten is the value sent to the table as "Recover=10" before a refused open is tried again.
    EXPECT_EQ(File().LOCKRECOVER, 10);
    EXPECT_EQ(File().OPENMODE, 0x42u);
    // A second open must not register the tax-year key a second time.
    rt::RelationControllerOpenFiles(*RptMemRelationRef);
    ASSERT_EQ(File().keys().size(), 1u) << "the key is registered once";
    EXPECT_EQ(File().keys()[0].key, &RPTMEM_TAXYEARKEY);
    EXPECT_EQ(File().keys()[0].description, "RPTMEM:TAXYEARKEY");
    EXPECT_EQ(File().keys()[0].auto_number, rt::AutoNumber::No);
    EXPECT_TRUE(RPTMEM_TAXYEARKEY.unique());

    // Shutdown releases both managers and clears both plain pointers.
    DictionaryShutdown();
    EXPECT_FALSE(RptMemFileObject || RptMemRelationObject || RptMemFileRef || RptMemRelationRef);
    EXPECT_FALSE(Table().is_open()) << "the managers' shutdown releases the table";

    ThreadStartHook();
    EXPECT_FALSE(RptMemRelationObject) << "the first thread's managers come from the main routine";
    EXPECT_TRUE(ProgramErrorReporter.history().empty());
}

TEST_F(ReportTable, OnlyTheCalculatorsOpenAndCloseReallyOpenAndClose)
{
    rt::RelationControllerOpenFiles(*RptMemRelationRef); // calculator set-up
    EXPECT_EQ(File().OPENED, 1);
    EXPECT_EQ(Table().access_code(), rt::kReadWriteDenyNone);

    // FillLikePrint's own close and open go straight to the table, so the count is not touched and
    // the table now has exclusive access.
    EXPECT_EQ(FillLikePrint(100), rt::NoError);
    EXPECT_EQ(File().OPENED, 1) << "direct close, open and empty leave the count alone";
    EXPECT_EQ(Table().access_code(), rt::kReadWriteDenyAll);

    rt::RelationControllerOpenFiles(*RptMemRelationRef); // report set-up
    // The nested open only counts; the table keeps the exclusive access code from the fill.
    EXPECT_EQ(File().OPENED, 2);
    EXPECT_EQ(Table().access_code(), rt::kReadWriteDenyAll) << "not reopened";
    rt::RelationControllerCloseFiles(*RptMemRelationRef); // report shutdown
    EXPECT_EQ(File().OPENED, 1);
    EXPECT_TRUE(Table().is_open());

    // Only when the count falls to zero is the table really closed.
    rt::RelationControllerCloseFiles(*RptMemRelationRef); // calculator shutdown
    EXPECT_EQ(File().OPENED, 0);
    EXPECT_FALSE(Table().is_open());
    EXPECT_TRUE(ProgramErrorReporter.history().empty());
}

TEST_F(ReportTable, SecondFillReplacesTheThreeRecords)
{
    rt::RelationControllerOpenFiles(*RptMemRelationRef);
    FillLikePrint(100);
    FillLikePrint(250);
    // Three, not six: the second fill empties the table before its inserts.
    EXPECT_EQ(rt::FileRecords(RPTMEM), 3u);
    const auto rows = ReadThroughTheView();
    ASSERT_EQ(rows.size(), 3u);
    for (const Row& row : rows) EXPECT_EQ(row.salary, 250);
}

TEST_F(ReportTable, DuplicateTaxYearIsRefusedSilently)
{
    rt::RelationControllerOpenFiles(*RptMemRelationRef);
    FillLikePrint(100);
    // 2023 is already stored by the fill, so this insert breaks the unique tax-year key.
    RPTMEM_TAXYEAR = 2023;
    RPTMEM_SALARY = rt::Money13::from_units(999);
    EXPECT_EQ(rt::FileControllerInsertRecordPlain(*RptMemFileRef), rt::FileLevel::Notify);
    EXPECT_EQ(File().last_error().code, rt::CreatesDuplicateKey);
    EXPECT_EQ(File().last_error().text, "Creates Duplicate Key");
    EXPECT_EQ(File().last_error().key, "RPTMEM:TAXYEARKEY");
    EXPECT_TRUE(ProgramErrorReporter.history().empty()) << "nothing is shown";
    const auto rows = ReadThroughTheView();
    ASSERT_EQ(rows.size(), 3u);
    // rows[1] is 2023 because the view reads in insertion order.
    EXPECT_EQ(rows[1].salary, 100) << "the stored 2023 record is unchanged";
}

TEST_F(ReportTable, ViewReadsTheYearsInInsertionOrderWithTheWholeRecord)
{
    EXPECT_EQ(RptMemViewFields.size(), 18u);
    // Field number 1 is TAXYEAR; though the view leaves it out, the rows below still carry the
    // year, since a read fills the whole record.
    EXPECT_EQ(std::count(RptMemViewFields.begin(), RptMemViewFields.end(), 1), 0) << "TAXYEAR is not projected";
    EXPECT_EQ(RPTMEM.field_name(RptMemViewFields.front()), "RPTMEM:AGE");
    EXPECT_EQ(RPTMEM.field_name(RptMemViewFields.back()), "RPTMEM:VEHICLE");

    rt::RelationControllerOpenFiles(*RptMemRelationRef);
    // Two opens, as the calculator and the report each make.
    rt::RelationControllerOpenFiles(*RptMemRelationRef);
    rt::RelationControllerQuickScanMode(*RptMemRelationRef, true, true);
    EXPECT_TRUE(Table().quick_scan());
    FillLikePrint(12345);
    const auto rows = ReadThroughTheView();
    EXPECT_EQ(RptMemView.bound(), &RptMemFileInstance());
    ASSERT_EQ(rows.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rows[k].year, kYears[k]);
        EXPECT_EQ(rows[k].net, 12345 - 1000 * k);
    }
    // Every stored record has "3 Weeks", so the buffer still shows it after the last read.
    EXPECT_EQ(RPTMEM_PERIOD.trimmed(), "3 Weeks");
}

TEST_F(ReportTable, FailedOpenIsReportedThroughTheProgramsReporter)
{
    // The table must exist so the open fails on access, not on a missing file.
    rt::FileCreate(RPTMEM);
    std::atomic<bool> held{false}, done{false};
    // The holder keeps RPTMEM open exclusively until done is set, so the relation's open is
    // refused.
    std::thread holder([&] {
        rt::FileOpen(RPTMEM, rt::kReadWriteDenyAll);
        held = true;
        while (!done) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    EXPECT_EQ(rt::RelationControllerOpenFiles(*RptMemRelationRef), rt::FileLevel::Notify);
    done = true;
    holder.join();
    // A refused open is not counted, so no close is owed for it.
    EXPECT_EQ(File().OPENED, 0);
    ASSERT_EQ(ProgramErrorReporter.history().size(), 1u);
    EXPECT_EQ(ProgramErrorReporter.history()[0].text, "Could not open RPTMEM: Access Denied (error 5).");
}

} // namespace
} // namespace quorva
