// The program module's start and end routines and the per-thread state they
// create: every thread gets its own error status, request bytes, report table
// managers and report view, and loses them at its end.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "common/program/program_globals.h"
#include "calculator/program/program_module.h"
#include "common/globals.h"
#include "platform/base/last_error.h"
#include "platform/thread/thread.h"
#include "report/table/rptmem.h"
#include "report/table/rptmem_managers.h"
#include "report/table/rptmem_view.h"

namespace quorva {
namespace {

namespace fs = std::filesystem;

// Leftover values are planted first so that each check proves that setup reset something rather
// than found it already blank.
TEST(ProgramModule, StaticSetupBlanksTheGlobalsAndMakesFreshServices)
{
    G_HEADER1 = "left over";
    G_HEADER2 = "left over";
    G_TAXYEAR = "2024";
    ProgramErrorReporter.report("old", "message");
    ProgramErrorReporter.set_sink([](const rt::ReportedError&) {});
    MainModuleStaticSetup();
    EXPECT_TRUE(G_HEADER1.is_blank());
    EXPECT_TRUE(G_HEADER2.is_blank());
    // The tax year is blanked to four spaces, its full width, rather than emptied.
    EXPECT_EQ(G_TAXYEAR.view(), "    ");
    EXPECT_EQ(G_REPORTYEAR, 0);
    EXPECT_TRUE(ProgramErrorReporter.history().empty());
    EXPECT_FALSE(ProgramSettings.is_open());
}

// What the end probe saw on the ending thread, after the module routines.
struct EndSeen {
    // Stays false unless the probe ran on a thread other than the first.
    bool ran = false;
    bool managers_gone = false;
    bool error_state_gone = false;
};
// Global because EndProbe is a plain function pointer with no captures and must hand its findings
// back to the test.
EndSeen g_end_seen;

void EndProbe()
{
    // The first thread is ignored so that only the started thread's end is recorded.
    if (rt::CurrentThreadNumber() == 1) return;
    g_end_seen.ran = true;
    // The managers must all be null, which holds only if the module's end routine ran before this
    // probe.
    g_end_seen.managers_gone = !RptMemFileObject && !RptMemRelationObject && !RptMemFileRef && !RptMemRelationRef;
    g_end_seen.error_state_gone = !ThreadErrorState.has_value();
}

TEST(ProgramModule, SecondThreadMakesAndDestroysItsOwnState)
{
    RegisterProgramThreadRoutines();
    // Registered after the program routines so that at a thread's end it runs after them and sees
    // what they left.
    rt::RegisterThreadRoutines(nullptr, EndProbe);
    // The first thread, as the process frame and the main routine set it up.
    rt::RunThreadStartRoutines();
    EXPECT_FALSE(RptMemFileObject) << "nothing from the start hook on the first thread";
    // Only this call gives the first thread its managers, and first_file keeps them for comparison
    // later.
    DictionarySetup();
    rt::FileController* const first_file = RptMemFileRef;
    // Nonzero values on the first thread make the zeros seen on the second thread prove that it
    // starts with its own copies.
    ThreadResponse = 2;
    ThreadNavigationRequest = 7;

    int number = 0, status_number = 0, response = -1;
    long long navigation = -1;
    bool own_managers = false, view_bound = false;
    rt::FileLevel opened = rt::FileLevel::Fatal;
    // Captures by reference; join completes before any check reads what the thread wrote.
    rt::StartThread([&] {
        number = rt::CurrentThreadNumber();
        status_number = ThreadErrorState ? ThreadErrorState->thread_number() : 0;
        response = ThreadResponse;
        navigation = ThreadNavigationRequest;
        // The references must point at the objects this thread owns and not at the first thread's
        // file manager.
        own_managers = RptMemFileObject && RptMemRelationRef == RptMemRelationObject.get() &&
                       RptMemFileRef == RptMemFileObject.get() && RptMemFileRef != first_file;
        view_bound = RptMemView.bound() == &RptMemFileInstance();
        // Left open on purpose: the end of the thread must release it.
        opened = rt::RelationControllerOpenFiles(*RptMemRelationRef);
    }).join();

    EXPECT_GT(number, 1);
    EXPECT_EQ(status_number, number);
    EXPECT_EQ(response, 0);
    EXPECT_EQ(navigation, 0);
    EXPECT_TRUE(own_managers);
    EXPECT_TRUE(view_bound);
    EXPECT_EQ(opened, rt::FileLevel::Benign);
    EXPECT_TRUE(g_end_seen.ran);
    EXPECT_TRUE(g_end_seen.managers_gone);
    EXPECT_TRUE(g_end_seen.error_state_gone);

    // The first thread kept its own state, and the table is free again.
    EXPECT_EQ(RptMemFileRef, first_file);
    EXPECT_EQ(ThreadResponse, 2);
    EXPECT_EQ(ThreadErrorState->thread_number(), 1);
    // Opening with deny-all succeeds only if no thread still holds the table, so the file left
    // open above was released at the thread's end.
    EXPECT_TRUE(rt::FileOpen(RPTMEM, rt::kReadWriteDenyAll));

    // Unregistered before the first thread's own end routines run.
    rt::UnregisterThreadRoutines(nullptr, EndProbe);
    rt::FileClose(RPTMEM);
    // Run by hand because the first thread does not end inside the test.
    rt::RunThreadEndRoutines();
    EXPECT_FALSE(RptMemRelationObject) << "the end hook runs on the first thread too";
    EXPECT_FALSE(ThreadErrorState.has_value());
    rt::FileDestroy(RPTMEM);
}

TEST(ProgramModule, ReportThreadShutdownClosesTheViewOnlyWhenTheReportRan)
{
    rt::FileCreate(RPTMEM);
    rt::FileOpen(RPTMEM, rt::kReadWriteDenyNone);
    PrintReportBindView();
    ASSERT_TRUE(RptMemView.open());
    // With the flag at 0 the shutdown leaves the view alone; with 1 it closes it.
    PrintReportViewUsed = 0;
    ReportModuleThreadShutdown();
    EXPECT_TRUE(RptMemView.is_open());
    PrintReportViewUsed = 1;
    ReportModuleThreadShutdown();
    EXPECT_FALSE(RptMemView.is_open());
    rt::FileClose(RPTMEM);
    rt::FileDestroy(RPTMEM);
}

TEST(ProgramModule, StaticShutdownDestroysServicesAndTheTableWithoutWriting)
{
    const fs::path previous = fs::current_path();
    std::string folder = (fs::temp_directory_path() / "program_test.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in folder's buffer in place with a unique name.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    fs::current_path(folder);

    MainModuleStaticSetup();
    ASSERT_TRUE(rt::IniSettingsOpen(ProgramSettings, 0, 0, ".\\Quorva.INI"));
    rt::FileCreate(RPTMEM);
    MainModuleStaticShutdown();
    EXPECT_FALSE(ProgramSettings.is_open());
    // The settings were opened but never closed, so nothing may be written.
    EXPECT_FALSE(fs::exists(fs::path(folder) / "Quorva.INI")) << "only a close writes the file";
    // After static shutdown the table no longer exists, so opening it fails and reports
    // FileNotFound.
    EXPECT_FALSE(rt::FileOpen(RPTMEM, rt::kReadWriteDenyNone));
    EXPECT_EQ(rt::LastErrorCode(), rt::FileNotFound);

    // The old directory is restored before the temporary folder is removed.
    fs::current_path(previous);
    fs::remove_all(folder);
}

} // namespace
} // namespace quorva
