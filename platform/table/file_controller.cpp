/*
 * Keeps, per table and thread, a count of opens so that only the outermost open and the matching
 * last close touch the table, with the real open put off under LAZYOPEN until the first insert or
 * read. Each thread's managers form an intrusive list linked through next_in_thread_: Setup puts a
 * manager at its head, and Deregister (called from Shutdown and the destructor) takes it out. FILE
 * must be set, as SetupWithFile does, before Open or an insert. RelationController runs Open and
 * Close through its own manager and then recurses into related managers.
 */
#include "file_controller.h"

#include "platform/base/last_error.h"

namespace rt {

namespace {
// The calling thread's registered managers, as an intrusive list (a plain
// pointer needs no destruction, so managers may die after it at thread end).
thread_local FileController* t_first_manager = nullptr;
} // namespace

// Leaves no pointer to a dead manager in its thread's list.
FileController::~FileController() { Deregister(); }

void FileController::Setup()
{
    // Repeating Setup resets the counts, but registered_ keeps the manager from being linked
    // twice.
    OPENED = 0;
    LAZYOPEN = 1;
    KILLED = 0;
    if (!registered_) {
        // New managers go to the head, so FindFileController finds the most recently set up
        // manager of a table first.
        next_in_thread_ = t_first_manager;
        t_first_manager = this;
        registered_ = true;
    }
}

void FileController::Deregister()
{
    if (!registered_) return;
    // Walks the link fields themselves, so removing the head and removing a later manager take the
    // same step.
    for (FileController** link = &t_first_manager; *link; link = &(*link)->next_in_thread_) {
        if (*link == this) {
            *link = next_in_thread_;
            break;
        }
    }
    next_in_thread_ = nullptr;
    registered_ = false;
}

FileController* FindFileController(const TableBase& table)
{
    for (FileController* manager = t_first_manager; manager; manager = manager->next_in_thread_) {
        if (manager->FILE == &table) return manager;
    }
    return nullptr;
}

void FileController::Shutdown()
{
    // Only a table the manager really opened (USED) is closed; an open still deferred never
    // reached the table.
    if (FILE && USED && FILE->instance().is_open()) FILE->instance().close();
    OPENED = 0;
    USED = 0;
    open_deferred_ = false;
    Deregister();
    KILLED = 1;
}

FileLevel FileController::BeforeUse(UseKind kind)
{
    // If the deferred open fails, open_deferred_ stays set, so the next insert or read tries
    // again.
    if ((kind == UseKind::Insert || kind == UseKind::Read) && open_deferred_) {
        const FileLevel level = OpenNow();
        if (level == FileLevel::Benign) open_deferred_ = false;
        return level;
    }
    return FileLevel::Benign;
}

// Neither registers the manager nor touches LAZYOPEN; only Setup does those.
void FileController::SetupWithFile(TableBase& file, ErrorReporter& errors)
{
    FILE = &file;
    ERRORS = &errors;
    INITIALIZED = 1;
    OPENMODE = kReadWriteDenyNone;
    CREATE = 1;
    LOCKRECOVER = 10;
}

void FileController::RegisterKey(const KeyBase& key, std::string_view description, AutoNumber auto_number)
{
    keys_.push_back({&key, std::string(description), auto_number});
}

void FileController::ReportFailure(std::string_view action, int code)
{
    // The last error is kept even without ERRORS; the name shown is FILENAMEVALUE, else the
    // table's name, else "?".
    last_error_ = {code, ErrorText(code), {}};
    if (!ERRORS) return;
    const std::string name = !FILENAMEVALUE.empty() ? FILENAMEVALUE : (FILE ? FILE->name() : std::string("?"));
    ERRORS->report("File Error", "Could not " + std::string(action) + " " + name + ": " + ErrorText(code) +
                                     " (error " + std::to_string(code) + ").");
}

FileLevel FileController::OpenNow()
{
    TableInstance& table = FILE->instance();
    int code = NoError;
    for (int pass = 1; pass <= 2; ++pass) {
        table.open(OPENMODE);
        code = LastErrorCode();
        // With LOCKRECOVER 10 the driver gets "Recover=10" and the open is retried once within the
        // same pass.
        if (code == AccessDenied && LOCKRECOVER > 0) {
            table.send("Recover=" + std::to_string(LOCKRECOVER));
            table.open(OPENMODE);
            code = LastErrorCode();
        }
        if (code == NoError || code == FileAlreadyOpen) {
            USED = 1;
            ClearLastError();
            return FileLevel::Benign;
        }
        // Only pass 1 creates; a FileNotFound in pass 2 ends the passes. A failed create is
        // reported as "create" and skips the "open" report.
        if (code == FileNotFound && CREATE && pass == 1) {
            if (!table.create()) {
                ReportFailure("create", LastErrorCode());
                return FileLevel::Notify;
            }
            continue;
        }
        break;
    }
    ReportFailure("open", code);
    // Leaves the code that ended the passes as the thread's last error.
    SetLastError(code);
    return FileLevel::Notify;
}

FileLevel FileController::Open()
{
    // Benign in this class; only a derived BeforeUse can stop an open here.
    if (const FileLevel level = BeforeUse(UseKind::Open); level != FileLevel::Benign) return level;
    if (!FILE) return FileLevel::Fatal;
    if (OPENED > 0) {
        ++OPENED;
        return FileLevel::Benign;
    }
    // The open is counted without touching the table; the first insert or read performs it.
    if (LAZYOPEN) {
        open_deferred_ = true;
        ++OPENED;
        return FileLevel::Benign;
    }
    const FileLevel level = OpenNow();
    // A failed real open is not counted, so OPENED stays 0.
    if (level == FileLevel::Benign) ++OPENED;
    return level;
}

FileLevel FileController::Close()
{
    if (const FileLevel level = BeforeUse(UseKind::Close); level != FileLevel::Benign) return level;
    // A Close with nothing open does nothing. With OPENED 2 it only drops to 1; only 1 -> 0 goes
    // on to close.
    if (OPENED <= 0) return FileLevel::Benign;
    if (--OPENED > 0) return FileLevel::Benign;
    // The deferred open never happened, so there is nothing to close.
    if (open_deferred_) {
        open_deferred_ = false;
        return FileLevel::Benign;
    }
    // USED is cleared before the close, whether or not the close succeeds.
    USED = 0;
    if (FILE && !FILE->instance().close() && LastErrorCode() != FileNotOpen) {
        ReportFailure("close", LastErrorCode());
        return FileLevel::Notify;
    }
    ClearLastError();
    return FileLevel::Benign;
}

FileLevel FileController::InsertRecordPlain()
{
    if (const FileLevel level = BeforeUse(UseKind::Insert); level != FileLevel::Benign) {
        last_error_ = {LastErrorCode(), LastErrorText(), {}};
        return level;
    }
    if (!FILE) return FileLevel::Fatal;
    const KeyBase* violated = nullptr;
    TableInstance& table = FILE->instance();
    // A set BUFFER is inserted from; otherwise the table inserts its own record.
    const bool inserted = BUFFER ? table.insert_from(BUFFER, &violated) : table.insert(&violated);
    if (inserted) {
        last_error_ = {};
        return FileLevel::Benign;
    }
    last_error_ = {LastErrorCode(), LastErrorText(), {}};
    if (violated) {
        // The key's name is replaced by its registered description; when a key is registered
        // twice, the later one wins.
        last_error_.key = violated->name();
        for (const RegisteredKey& key : keys_) {
            if (key.key == violated) last_error_.key = key.description;
        }
    }
    // The failure is only kept in last_error_; ERRORS is not used.
    return FileLevel::Notify;
}

// ---- RelationController

void RelationController::Setup(FileController& file, int options)
{
    file_ = &file;
    options_ = options;
}

void RelationController::Shutdown()
{
    // Forgets the managers without closing their tables.
    file_ = nullptr;
    related_.clear();
}

FileLevel RelationController::OpenFiles()
{
    if (!file_) return FileLevel::Fatal;
    // Managers opened before a failure keep their counts.
    if (const FileLevel level = file_->Open(); level != FileLevel::Benign) return level;
    for (RelationController* related : related_) {
        if (const FileLevel level = related->OpenFiles(); level != FileLevel::Benign) return level;
    }
    return FileLevel::Benign;
}

FileLevel RelationController::CloseFiles()
{
    FileLevel result = FileLevel::Benign;
    // Related managers close in reverse order and all are tried despite failures; the level
    // returned is the last failure met, the own manager's when it fails.
    for (auto it = related_.rbegin(); it != related_.rend(); ++it) {
        if (const FileLevel level = (*it)->CloseFiles(); level != FileLevel::Benign) result = level;
    }
    if (file_) {
        if (const FileLevel level = file_->Close(); level != FileLevel::Benign) result = level;
    }
    return result;
}

void RelationController::QuickScanMode(bool on, bool with_related)
{
    if (file_ && file_->FILE) file_->FILE->instance().send(on ? "QUICKSCAN=on" : "QUICKSCAN=off");
    if (!with_related) return;
    // Passing with_related on makes the whole tree of related tables switch.
    for (RelationController* related : related_) related->QuickScanMode(on, with_related);
}

FileLevel FileControllerInsertRecordPlain(FileController& manager) { return manager.InsertRecordPlain(); }
FileLevel RelationControllerOpenFiles(RelationController& relation) { return relation.OpenFiles(); }
FileLevel RelationControllerCloseFiles(RelationController& relation) { return relation.CloseFiles(); }
void RelationControllerQuickScanMode(RelationController& relation, bool on, bool with_related)
{
    relation.QuickScanMode(on, with_related);
}

} // namespace rt
