/*
 * Implements the in-memory table driver. A process-wide Driver maps upper-cased table names to
 * shared Storage, and each Storage lists its current openers with their access codes. Each thread
 * reaches a declared table through its own TableInstance, which lives in a thread_local map keyed
 * by declaration and is made on first use. Open checks that the name exists, that the layout
 * matches and that the new code suits every current opener, then joins the opener list; release
 * leaves it. Operations lock the driver mutex around shared data and record the outcome as the
 * thread's last error.
 */
#include "table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/base/last_error.h"

namespace rt {

namespace table_detail {

// A shorter text that is a prefix of the longer orders first: "ab" against "abc" gives -1; "abc"
// against "ABD" case-insensitively gives -1 at the third byte.
int CompareText(std::string_view a, std::string_view b, bool case_insensitive)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Each byte goes through unsigned char first, because std::toupper is undefined for
        // negative values other than EOF.
        int x = static_cast<unsigned char>(a[i]);
        int y = static_cast<unsigned char>(b[i]);
        if (case_insensitive) {
            x = std::toupper(x);
            y = std::toupper(y);
        }
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace table_detail

namespace {

// Driver names go through this, so "people" and "People" both find the entry "PEOPLE".
std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The driver: every created table's contents, by name (names ignore case).
// Never destroyed, so that instances released at thread end can still reach it.
struct Driver {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<table_detail::Storage>> tables;
};

Driver& TheDriver()
{
    static Driver* driver = new Driver;
    return *driver;
}

bool Fail(int code)
{
    // Returns false so a caller can end with "return Fail(code)" and report the error in one step.
    SetLastError(code);
    return false;
}

bool Succeed()
{
    ClearLastError();
    return true;
}

bool ValidAccessCode(unsigned code)
{
    // The low nibble must be 0 to 2 and the high nibble 0 to 4: 0x42 passes, while 0x03 and 0x50
    // fail. A high nibble of 0 passes and then denies nothing.
    const unsigned access = code & 0x0F;
    const unsigned share = code >> 4;
    return access <= 2 && share <= 4;
}

bool Reads(unsigned code) { return (code & 0x0F) != kWriteOnly; }
bool Writes(unsigned code) { return (code & 0x0F) != kReadOnly; }
// The deny nibble is compared whole rather than tested bit by bit, because kDenyRead (0x30) has
// the bits of both kDenyAll and kDenyWrite.
bool DeniesRead(unsigned code) { return (code & 0xF0) == kDenyAll || (code & 0xF0) == kDenyRead; }
bool DeniesWrite(unsigned code) { return (code & 0xF0) == kDenyAll || (code & 0xF0) == kDenyWrite; }

// Two openers may share the table when neither does what the other denies.
bool Compatible(unsigned a, unsigned b)
{
    // With an opener at 0x12 (read-write, deny all) and a newcomer at 0x40 (read-only, deny none),
    // the newcomer reads what the first denies, so they are refused. Two openers at 0x20
    // (read-only, deny write) pass, since neither writes.
    const bool a_blocked = (Reads(a) && DeniesRead(b)) || (Writes(a) && DeniesWrite(b));
    const bool b_blocked = (Reads(b) && DeniesRead(a)) || (Writes(b) && DeniesWrite(a));
    return !a_blocked && !b_blocked;
}

// The calling thread's instances, by declaration. Released when the thread
// ends (each closing itself); on the first thread before static objects die.
// t_instances_state tells a declaration dying later (a global, at process
// end) whether the map may still be touched: 0 never made, 1 alive, 2 gone.
thread_local int t_instances_state = 0;
struct ThreadInstances {
    std::unordered_map<const TableBase*, std::unique_ptr<TableInstance>> map;
    ThreadInstances() { t_instances_state = 1; }
    ~ThreadInstances()
    {
        // The instances are destroyed while the state is still 1. Each one releases its open
        // through ~TableInstance, and only after that are later declarations told to stay away.
        map.clear();
        t_instances_state = 2;
    }
};
thread_local ThreadInstances t_instances;

} // namespace

// ---- TableBase

TableBase::TableBase(std::string name, std::vector<const KeyBase*> keys, std::vector<FieldInfo> fields)
    : name_(std::move(name)), keys_(std::move(keys)), fields_(std::move(fields))
{
}

TableBase::~TableBase()
{
    // Only the calling thread's instance of this declaration is erased. Touching the map in state
    // 0 would construct it on this thread, and in state 2 it is already gone.
    if (t_instances_state == 1) t_instances.map.erase(this);
}

std::string TableBase::field_name(int number) const
{
    for (const FieldInfo& field : fields_) {
        if (field.number == number) return field.name;
    }
    return {};
}

TableInstance& TableBase::instance()
{
    // On first use, operator[] inserts an empty slot that is filled here, and later calls return
    // the same instance. The instance keeps a pointer to this declaration.
    auto& slot = t_instances.map[this];
    if (!slot) slot = std::make_unique<TableInstance>(*this);
    return *slot;
}

// ---- TableInstance

TableInstance::TableInstance(TableBase& table) : table_(&table) {}

TableInstance::~TableInstance() { release(); }

bool TableInstance::release()
{
    // This does not touch the last error, so the destructor can call it. The false result lets
    // close report FileNotOpen.
    if (!storage_) return false;
    Driver& driver = TheDriver();
    std::lock_guard<std::mutex> lock(driver.mutex);
    std::erase_if(storage_->openers, [this](const auto& opener) { return opener.instance == this; });
    storage_.reset();
    access_code_ = 0;
    return true;
}

bool TableInstance::open(unsigned access_code)
{
    // The already-open check comes before mode validation, so FileAlreadyOpen wins over
    // InvalidOpenMode.
    if (storage_) return Fail(FileAlreadyOpen);
    if (!ValidAccessCode(access_code)) return Fail(InvalidOpenMode);
    Driver& driver = TheDriver();
    std::lock_guard<std::mutex> lock(driver.mutex);
    auto it = driver.tables.find(Upper(table_->name()));
    if (it == driver.tables.end()) return Fail(FileNotFound);
    // A table of this name made by a declaration with another Record type fails the dynamic_cast
    // in same_layout.
    if (!table_->same_layout(*it->second)) return Fail(InvalidFileName);
    // The new code is checked against every opener, including instances on other threads. Any
    // conflict refuses the open before this instance is recorded.
    for (const auto& opener : it->second->openers) {
        if (!Compatible(opener.access_code, access_code)) return Fail(AccessDenied);
    }
    it->second->openers.push_back({this, access_code});
    storage_ = it->second;
    access_code_ = access_code;
    return Succeed();
}

bool TableInstance::close() { return release() ? Succeed() : Fail(FileNotOpen); }

bool TableInstance::create()
{
    Driver& driver = TheDriver();
    std::lock_guard<std::mutex> lock(driver.mutex);
    // operator[] inserts a null slot when the name is new. An existing table is replaced by fresh,
    // empty storage unless someone has it open. The instance itself need not be open.
    auto& slot = driver.tables[Upper(table_->name())];
    if (slot && !slot->openers.empty()) return Fail(AccessDenied);
    slot = table_->make_storage();
    return Succeed();
}

bool TableInstance::empty()
{
    if (!storage_) return Fail(FileNotOpen);
    // The instance must write and deny all: 0x12 and 0x11 pass, while 0x42 and 0x10 fail.
    if (!Writes(access_code_) || (access_code_ & 0xF0) != kDenyAll) return Fail(AccessDenied);
    std::lock_guard<std::mutex> lock(TheDriver().mutex);
    storage_->clear();
    return Succeed();
}

bool TableInstance::insert(const KeyBase** violated) { return insert_from(table_->buffer(), violated); }

bool TableInstance::insert_from(const void* record, const KeyBase** violated)
{
    // The key pointer is cleared first, so it is non-null only after a unique-key clash.
    if (violated) *violated = nullptr;
    if (!storage_) return Fail(FileNotOpen);
    if (!Writes(access_code_)) return Fail(AccessDenied);
    std::lock_guard<std::mutex> lock(TheDriver().mutex);
    if (const KeyBase* clash = table_->append(*storage_, record)) {
        if (violated) *violated = clash;
        return Fail(CreatesDuplicateKey);
    }
    return Succeed();
}

bool TableInstance::destroy()
{
    Driver& driver = TheDriver();
    std::lock_guard<std::mutex> lock(driver.mutex);
    auto it = driver.tables.find(Upper(table_->name()));
    if (it == driver.tables.end()) return Fail(FileNotFound);
    // Destruction is refused while an instance on any thread has the table open, so no opener is
    // left holding storage the driver has dropped.
    if (!it->second->openers.empty()) return Fail(AccessDenied);
    driver.tables.erase(it);
    return Succeed();
}

std::size_t TableInstance::records()
{
    // A closed instance gives 0, the same as an empty table, so callers tell the two apart by the
    // last error.
    if (!storage_) {
        Fail(FileNotOpen);
        return 0;
    }
    std::lock_guard<std::mutex> lock(TheDriver().mutex);
    // The result is a count, not a success flag, so success is recorded explicitly.
    ClearLastError();
    return storage_->size();
}

bool TableInstance::read_position(std::size_t position)
{
    if (!storage_) return Fail(FileNotOpen);
    std::lock_guard<std::mutex> lock(TheDriver().mutex);
    // The bound is checked under the lock because another thread may have emptied the table since
    // the last read.
    if (position >= storage_->size()) return Fail(RecordNotAvailable);
    table_->copy_out(*storage_, position);
    return Succeed();
}

std::string TableInstance::send(std::string_view command)
{
    // "QuickScan=On" gives the name "QUICKSCAN" and the value "On". Without '=', substr(0, npos)
    // takes the whole command as a query.
    const std::size_t equals = command.find('=');
    const std::string name = Upper(command.substr(0, equals));
    const bool setting = equals != std::string_view::npos;
    const std::string_view value = setting ? command.substr(equals + 1) : std::string_view();
    ClearLastError();
    if (name == "QUICKSCAN") {
        if (setting) {
            const std::string v = Upper(value);
            // Any other value leaves the option as it was, and the answer still reports the
            // current setting.
            if (v == "ON" || v == "1") quick_scan_ = true;
            if (v == "OFF" || v == "0") quick_scan_ = false;
        }
        return quick_scan_ ? "on" : "off";
    }
    if (name == "RECOVER") {
        if (setting) {
            int seconds = 0;
            // The whole value must parse as a non-negative int: "30" sets 30, while "30s", "-1"
            // and "" leave it unchanged.
            auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (ec == std::errc() && ptr == value.data() + value.size() && seconds >= 0) recover_seconds_ = seconds;
        }
        return std::to_string(recover_seconds_);
    }
    // Unknown names answer "", and the last error stays cleared.
    return {};
}

// ---- the runtime's operation names

bool FileOpen(TableBase& table, unsigned access_code) { return table.instance().open(access_code); }
// Each wrapper acts on the calling thread's own instance, so an open made on one thread does not
// open the table for another.
bool FileClose(TableBase& table) { return table.instance().close(); }
bool FileCreate(TableBase& table) { return table.instance().create(); }
bool FileEmpty(TableBase& table) { return table.instance().empty(); }
bool FileInsert(TableBase& table) { return table.instance().insert(); }
bool FileDestroy(TableBase& table) { return table.instance().destroy(); }
std::size_t FileRecords(TableBase& table) { return table.instance().records(); }
std::string FileSend(TableBase& table, std::string_view command) { return table.instance().send(command); }

} // namespace rt
