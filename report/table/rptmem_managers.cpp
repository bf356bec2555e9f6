/*
 * Creates, sets up and tears down each thread's RPTMEM file manager and relation manager, and
 * publishes them through thread-local pointers. DictionarySetup makes both objects; the relation's
 * Setup then runs the file manager's Setup, which sets RptMemFileRef, before attaching the
 * relation to that file. BeforeUse runs a one-time set-up that registers the file and its key on
 * the first use of any kind. Teardown runs in reverse: the relation's Shutdown shuts the file
 * down, clears RptMemRelationRef and frees the file manager, and DictionaryDestroyObjects then
 * frees the relation itself. ThreadStartHook skips thread number 1, while ThreadEndHook tears down
 * on every thread.
 */
#include "rptmem_managers.h"

#include "common/program/program_globals.h"
#include "platform/thread/thread.h"
#include "report/table/rptmem.h"

namespace quorva {

thread_local std::unique_ptr<RptMemFileController> RptMemFileObject;
thread_local std::unique_ptr<RptMemRelationController> RptMemRelationObject;
thread_local rt::FileController* RptMemFileRef = nullptr;
thread_local rt::RelationController* RptMemRelationRef = nullptr;

void RptMemFileController::Setup() { RptMemFileSetup(*this); }
void RptMemFileController::Shutdown() { RptMemFileShutdown(*this); }
rt::FileLevel RptMemFileController::BeforeUse(rt::UseKind kind) { return RptMemBeforeUse(*this, kind); }

void RptMemRelationController::Setup() { RptMemRelationSetup(*this); }
void RptMemRelationController::Shutdown() { RptMemRelationShutdown(*this); }

void RptMemFileSetup(RptMemFileController& manager)
{
    manager.INITIALIZED = 0;
    manager.BUFFER = &RptMemBuffer;
    manager.FILENAMEVALUE = "RPTMEM";
    manager.AttachErrors(ProgramErrorReporter);
    manager.FILE = &RPTMEM;
    manager.rt::FileController::Setup();
    RptMemFileRef = &manager;
    manager.LAZYOPEN = 0;
}

rt::FileLevel RptMemBeforeUse(RptMemFileController& manager, rt::UseKind kind)
{
    // Any other kind first recurses with FirstUse, so the one-time set-up below has run before the
    // base BeforeUse sees the real kind; the recursive call also runs the base BeforeUse once for
    // FirstUse.
    if (kind != rt::UseKind::FirstUse) {
        RptMemBeforeUse(manager, rt::UseKind::FirstUse);
    } else if (manager.INITIALIZED == 0) {
        manager.INUSEFILE = 1;
        manager.SetupWithFile(RPTMEM, ProgramErrorReporter);
        manager.CREATE = 1;
        manager.LOCKRECOVER = 10;
        manager.RegisterKey(RPTMEM_TAXYEARKEY, "RPTMEM:TAXYEARKEY", rt::AutoNumber::No);
    }
    return manager.rt::FileController::BeforeUse(kind);
}

void RptMemFileShutdown(RptMemFileController& manager)
{
    manager.rt::FileController::Shutdown();
    RptMemFileRef = nullptr;
}

void RptMemRelationSetup(RptMemRelationController& relation)
{
    RptMemFileObject->Setup();
    // Relies on RptMemFileRef having just been set by the file manager's Setup on the line above;
    // swapping the two calls would pass a null reference.
    relation.rt::RelationController::Setup(*RptMemFileRef, 1);
}

void RptMemRelationShutdown(RptMemRelationController& relation)
{
    if (RptMemFileObject) RptMemFileObject->Shutdown();
    relation.rt::RelationController::Shutdown();
    RptMemRelationRef = nullptr;
    RptMemFileObject.reset();
}

void DictionaryCreateObjects()
{
    RptMemFileObject = std::make_unique<RptMemFileController>();
    RptMemRelationObject = std::make_unique<RptMemRelationController>();
    RptMemRelationObject->ClearDeferred();
    RptMemRelationRef = RptMemRelationObject.get();
}

void DictionarySetupRelations() { RptMemRelationObject->Setup(); }

void DictionarySetup()
{
    DictionaryCreateObjects();
    DictionarySetupRelations();
}

void DictionaryDestroyObjects()
{
    // A thread whose managers were never made (or are gone already) has
    // nothing to destroy.
    if (!RptMemRelationObject) return;
    RptMemRelationObject->Shutdown();
    // The relation manager holds nothing more after its Shutdown, so freeing
    // it is all that is left.
    RptMemRelationObject.reset();
}

void DictionaryShutdown() { DictionaryDestroyObjects(); }

void ThreadStartHook()
{
    if (rt::CurrentThreadNumber() != 1) DictionarySetup();
}

void ThreadEndHook() { DictionaryShutdown(); }

} // namespace quorva
