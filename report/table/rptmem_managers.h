#pragma once
// The managers of RPTMEM, one file manager and one relation manager per
// thread, and the routines that create and destroy them.
//
// On the first thread ProgramMain runs DictionarySetup once the error
// reporter is ready; on every other thread ThreadStartHook does. Every
// thread's ThreadEndHook destroys that thread's managers. Windows open and
// close the table through RptMemRelationRef; the Print command inserts
// through RptMemFileRef.

#include <memory>

#include "platform/table/file_controller.h"

namespace quorva {

// File manager of RPTMEM: its settings come from its Setup and from the
// first-use set-up in BeforeUse.
class RptMemFileController : public rt::FileController {
public:
    void Setup() override;                                // RptMemFileSetup
    void Shutdown() override;                             // RptMemFileShutdown
    rt::FileLevel BeforeUse(rt::UseKind kind) override;  // RptMemBeforeUse
};

// Relation manager of RPTMEM (no related tables).
class RptMemRelationController : public rt::RelationController {
public:
    void Setup();              // RptMemRelationSetup
    void Shutdown() override;  // RptMemRelationShutdown
};

// Setup: INITIALIZED 0, BUFFER, FILENAMEVALUE "RPTMEM", ERRORS the program's
// reporter, FILE RPTMEM; the base Setup; RptMemFileRef = manager; LAZYOPEN 0.
void RptMemFileSetup(RptMemFileController& manager);
// Any kind but FirstUse first runs the FirstUse set-up (once per manager:
// INUSEFILE 1, the base SetupWithFile, CREATE 1, LOCKRECOVER 10, the key
// "RPTMEM:TAXYEARKEY"); then the base BeforeUse for kind.
rt::FileLevel RptMemBeforeUse(RptMemFileController& manager, rt::UseKind kind);
// The base Shutdown; RptMemFileRef = null.
void RptMemFileShutdown(RptMemFileController& manager);
// The file manager's Setup, then the base Setup with it.
void RptMemRelationSetup(RptMemRelationController& relation);
// The file manager's Shutdown, the base Shutdown, RptMemRelationRef = null,
// the file manager destroyed, RptMemFileObject = null.
void RptMemRelationShutdown(RptMemRelationController& relation);

void DictionarySetup();          // DictionaryCreateObjects, DictionarySetupRelations
void DictionaryCreateObjects();
void DictionarySetupRelations();
void DictionaryShutdown();       // DictionaryDestroyObjects
void DictionaryDestroyObjects();
// DictionarySetup on every thread but the first.
void ThreadStartHook();
// DictionaryShutdown on every thread.
void ThreadEndHook();

// Per-thread variables; all null until set up and again after shutdown.
extern thread_local std::unique_ptr<RptMemFileController> RptMemFileObject;
extern thread_local std::unique_ptr<RptMemRelationController> RptMemRelationObject;
extern thread_local rt::FileController* RptMemFileRef;
extern thread_local rt::RelationController* RptMemRelationRef;

} // namespace quorva
