#pragma once
// File and relation managers: the objects through which windows open, close
// and fill a table.
//
// FileController (one per table and thread) counts opens so that only the
// outermost open really opens the table and only the matching last close
// really closes it:
//
//   manager.Open();    // OPENED 0 -> 1: the table is opened in OPENMODE
//   manager.Open();    // OPENED 1 -> 2: nothing else
//   manager.Close();   // OPENED 2 -> 1
//   manager.Close();   // OPENED 1 -> 0: the table is closed
//
// Before every use the manager calls BeforeUse with the kind of use; a
// derived manager does its first-use set-up there (UseKind::FirstUse).
// A real open takes at most two passes: in a pass the table is opened; when
// that is refused with AccessDenied and LOCKRECOVER is above 0, the driver is
// sent "Recover=" and LOCKRECOVER and the open tried once more. Success ends
// the passes and sets USED. FileNotFound with CREATE set creates the table
// and starts the second pass. A failure it gives up on is reported through
// ERRORS (title "File Error") and the open is not counted. Opening a table
// this thread's instance already holds open counts as a success.
// Closing a table that was already closed by other means is no failure.
//
// InsertRecordPlain adds BUFFER (a record of FILE's layout) to the table; a
// failure is kept as the manager's last error and shown to nobody.
//
// RelationController opens and closes its file manager's table (and those of
// its related managers, in that order; closes go the other way) and passes
// driver strings on.
//
// Managers belong to the thread that set them up: Setup registers the
// manager with that thread (FindFileController) and Shutdown removes it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error_reporter.h"
#include "platform/table/table.h"

namespace rt {

// Results of manager operations.
enum class FileLevel : int { Benign = 0, Fatal = 3, Notify = 5 };
// The kinds of use BeforeUse is called with.
enum class UseKind : int { Open = 1, Close = 2, Insert = 3, Read = 4, FirstUse = 5 };
enum class AutoNumber { No, Yes };

struct FileControllerError {
    int code = 0;
    std::string text; // the runtime's text for code
    std::string key;  // for CreatesDuplicateKey: the key's registered description
};

class FileController {
public:
    FileController() = default;
    virtual ~FileController(); // FileControllerDestruct
    FileController(const FileController&) = delete;
    FileController& operator=(const FileController&) = delete;

    // Settings and state, under the runtime's member names.
    TableBase* FILE = nullptr;
    const void* BUFFER = nullptr; // the record inserted; of FILE's layout
    std::string FILENAMEVALUE;    // the table's name in messages
    ErrorReporter* ERRORS = nullptr;
    std::uint8_t LAZYOPEN = 0;    // 1: the real open waits for the first insert or read
    std::uint8_t CREATE = 0;      // 1: FileNotFound creates the table and opens again
    int LOCKRECOVER = 0;          // seconds sent as "Recover=" after AccessDenied; 0 none
    unsigned OPENMODE = 0;        // access code of the manager's opens
    std::uint8_t INITIALIZED = 0; // first-use set-up done
    std::uint8_t USED = 0;        // the manager has the table really open
    std::uint8_t INUSEFILE = 0;
    std::uint8_t KILLED = 0;      // Shutdown ran
    int OPENED = 0;               // open count

    struct RegisteredKey {
        const KeyBase* key;
        std::string description;
        AutoNumber auto_number;
    };
    const std::vector<RegisteredKey>& keys() const { return keys_; }
    const FileControllerError& last_error() const { return last_error_; }

    // FileControllerSetup: OPENED 0, LAZYOPEN 1, KILLED 0; registers the
    // manager with the calling thread.
    virtual void Setup();
    // FileControllerShutdown: really closes the table if the manager holds it
    // open, clears the count, deregisters; KILLED 1.
    virtual void Shutdown();
    // FileControllerBeforeUse: carries out a deferred (lazy) open before an
    // insert or read; Benign otherwise.
    virtual FileLevel BeforeUse(UseKind kind);

    // FileControllerAttachErrors
    void AttachErrors(ErrorReporter& errors) { ERRORS = &errors; }
    // FileControllerSetupWithFile: FILE, ERRORS, INITIALIZED 1, OPENMODE 0x42,
    // CREATE 1, LOCKRECOVER 10.
    void SetupWithFile(TableBase& file, ErrorReporter& errors);
    // FileControllerRegisterKey
    void RegisterKey(const KeyBase& key, std::string_view description, AutoNumber auto_number);

    FileLevel Open();
    FileLevel Close();
    // FileControllerInsertRecordPlain
    FileLevel InsertRecordPlain();

    // Reports a failure of this manager's table through ERRORS and keeps it
    // as the last error; action is a verb such as "open" or "read".
    void ReportFailure(std::string_view action, int code);

private:
    friend FileController* FindFileController(const TableBase& table);
    FileLevel OpenNow();
    void Deregister();

    std::vector<RegisteredKey> keys_;
    FileControllerError last_error_;
    bool open_deferred_ = false;
    bool registered_ = false;
    FileController* next_in_thread_ = nullptr;
};

// The calling thread's registered manager of table; null when none.
FileController* FindFileController(const TableBase& table);

class RelationController {
public:
    RelationController() = default;
    virtual ~RelationController() = default;
    RelationController(const RelationController&) = delete;
    RelationController& operator=(const RelationController&) = delete;

    std::uint8_t DEFERRED = 1; // deferred relations (none are kept)

    // RelationControllerSetup: the manager of the relation's own table. The
    // options are kept as given; nothing in this runtime reads them.
    void Setup(FileController& file, int options);
    // RelationControllerShutdown: forgets the file manager and the related ones.
    virtual void Shutdown();
    // RelationControllerClearDeferred
    void ClearDeferred() { DEFERRED = 0; }
    void AddRelated(RelationController& related) { related_.push_back(&related); }

    FileController* file() const { return file_; }
    int options() const { return options_; }

    // RelationControllerOpenFiles: opens through the file manager, then the
    // related managers; the first failure ends it and is returned.
    FileLevel OpenFiles();
    // RelationControllerCloseFiles: the related managers first, then its own.
    FileLevel CloseFiles();
    // RelationControllerQuickScanMode: "QUICKSCAN=on" (or "off") to the table,
    // and with_related to the related tables.
    void QuickScanMode(bool on, bool with_related);

private:
    FileController* file_ = nullptr;
    int options_ = 0;
    std::vector<RelationController*> related_;
};

// The runtime's operation names used by the windows.
FileLevel FileControllerInsertRecordPlain(FileController& manager);
FileLevel RelationControllerOpenFiles(RelationController& relation);
FileLevel RelationControllerCloseFiles(RelationController& relation);
void RelationControllerQuickScanMode(RelationController& relation, bool on, bool with_related);

} // namespace rt
