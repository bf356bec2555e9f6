#pragma once
// The runtime's in-memory table driver.
//
// A table is declared once, with its record layout (a struct), its one record
// buffer (a global of that struct, shared by all threads) and its keys:
//
//   struct Person { std::int16_t id; rt::FixedString<20> name; };
//   Person PersonBuffer;
//   const rt::Key<Person> PersonIdKey{"Person:IdKey", rt::KeyUniqueness::Unique, &Person::id};
//   rt::Table<Person> People{"People", PersonBuffer, {&PersonIdKey}, {{1, "Person:id"}, {2, "Person:name"}}};
//
//   rt::FileCreate(People);                       // the table now exists
//   rt::FileOpen(People, rt::kReadWriteDenyNone); // 0x42
//   PersonBuffer = {1, "Ann"};
//   rt::FileInsert(People);                       // adds a copy of the buffer
//   rt::FileClose(People);
//
// Every operation records its outcome as the calling thread's last error
// (platform/base/last_error.h): 0 on success, otherwise
//   FileNotFound 2        open, destroy: the table was never created (or was destroyed)
//   AccessDenied 5        open: another instance's mode conflicts with this one;
//                         create, destroy: an instance has the table open;
//                         empty: not opened for writing with others denied (0x12);
//                         insert: not opened for writing
//   InvalidOpenMode 36    open: not a valid access code
//   FileNotOpen 37        close, empty, insert, records, view reads: not open
//   CreatesDuplicateKey 40 insert: a unique key already has the value; nothing changes
//   FileAlreadyOpen 52    open: this instance is open already
//   InvalidFileName 45    the driver holds a table of that name with another layout
//
// Instances and threads. Each thread works through its own instance of a
// declared table (Table::instance()), made on the thread's first use and
// released, closing it, when the thread ends. An instance holds the open
// state: open or not, its access code, its driver options. The contents
// belong to the driver, under the table's name, and are shared by the
// instances of all threads; the access codes of the instances decide who may
// open the table together (so an exclusive open on one thread refuses an open
// on another with AccessDenied). The driver locks its own data; the record
// buffer is the program's and is not locked.
//
// Record order: records are kept in the order they were inserted, and views
// read them in that order. Keys only keep unique values unique.
//
// Driver strings (FileSend): "Name=value" sets an option of the instance,
// "Name" asks for it; names ignore case; the answer is the option's value,
// "" for a name the driver does not know.
//   QUICKSCAN=on|off  reading hint for sequential reads; reads are already
//                     sequential in memory, so only the setting is kept.
//   RECOVER=n         seconds after which a lock left behind may be broken.
//                     Instances release their table when their thread ends,
//                     so nothing is ever left behind; only the setting is kept.
//
// Declare tables and keys with static storage: a thread's instance refers to
// its declaration for as long as the thread runs.

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/fixed_string.h"

namespace rt {

// Access codes: the low four bits say what this opener does, the high four
// what it denies to others.
enum AccessCode : unsigned {
    kReadOnly = 0x00,
    kWriteOnly = 0x01,
    kReadWrite = 0x02,
    kDenyAll = 0x10,
    kDenyWrite = 0x20,
    kDenyRead = 0x30,
    kDenyNone = 0x40,
};
inline constexpr unsigned kReadWriteDenyNone = kReadWrite | kDenyNone; // 0x42
inline constexpr unsigned kReadWriteDenyAll = kReadWrite | kDenyAll;   // 0x12

enum class KeyUniqueness { Duplicates, Unique };
enum class KeyLetterCase { Sensitive, Insensitive };
enum class KeyRole { Secondary, Primary };

// What all keys have, whatever their record.
class KeyBase {
public:
    virtual ~KeyBase() = default;
    const std::string& name() const { return name_; }
    bool unique() const { return uniqueness_ == KeyUniqueness::Unique; }
    bool case_insensitive() const { return letter_case_ == KeyLetterCase::Insensitive; }
    bool primary() const { return role_ == KeyRole::Primary; }

protected:
    KeyBase(std::string name, KeyUniqueness uniqueness, KeyLetterCase letter_case, KeyRole role)
        : name_(std::move(name)), uniqueness_(uniqueness), letter_case_(letter_case), role_(role)
    {
    }

private:
    std::string name_;
    KeyUniqueness uniqueness_;
    KeyLetterCase letter_case_;
    KeyRole role_;
};

namespace table_detail {
int CompareText(std::string_view a, std::string_view b, bool case_insensitive);

template <class T>
int CompareValues(const T& a, const T& b, bool case_insensitive)
{
    if constexpr (requires { a.view(); }) {
        return CompareText(a.view(), b.view(), case_insensitive);
    } else {
        return a < b ? -1 : (b < a ? 1 : 0);
    }
}
} // namespace table_detail

// A key of Record: its components are fields, each ascending. Text fields
// (FixedString) compare without regard to case when the key says so.
template <class Record>
class Key : public KeyBase {
public:
    template <class... Fields>
    Key(std::string name, KeyUniqueness uniqueness, Fields Record::*... components)
        : Key(std::move(name), uniqueness, KeyLetterCase::Sensitive, KeyRole::Secondary, components...)
    {
    }
    template <class... Fields>
    Key(std::string name, KeyUniqueness uniqueness, KeyLetterCase letter_case, KeyRole role,
        Fields Record::*... components)
        : KeyBase(std::move(name), uniqueness, letter_case, role)
    {
        static_assert(sizeof...(Fields) > 0, "a key has at least one component");
        (add(components), ...);
    }

    // <0, 0, >0 as a orders before, with or after b on this key.
    int compare(const Record& a, const Record& b) const
    {
        for (const auto& component : components_) {
            if (int c = component(a, b, case_insensitive())) return c;
        }
        return 0;
    }

private:
    template <class Field>
    void add(Field Record::*field)
    {
        components_.push_back([field](const Record& a, const Record& b, bool nocase) {
            return table_detail::CompareValues(a.*field, b.*field, nocase);
        });
    }
    std::vector<std::function<int(const Record&, const Record&, bool)>> components_;
};

// A field of the layout: its number (1, 2, ... in declaration order) and name.
struct FieldInfo {
    int number;
    std::string name;
};

class TableBase;
class TableInstance;

namespace table_detail {
// The driver's contents of one named table.
struct Storage;
} // namespace table_detail

// One thread's instance of a table: its open state and driver options.
// Operations record the thread's last error and return true on success.
class TableInstance {
public:
    explicit TableInstance(TableBase& table);
    ~TableInstance(); // closes the instance when it is open
    TableInstance(const TableInstance&) = delete;
    TableInstance& operator=(const TableInstance&) = delete;

    TableBase& table() const { return *table_; }

    bool open(unsigned access_code);
    bool close();
    // Makes the table exist, empty (an existing one loses its records).
    bool create();
    // Removes every record; needs the instance open for writing, others denied.
    bool empty();
    // Adds a copy of the table's record buffer (insert) or of record, which
    // must be of the table's layout. On CreatesDuplicateKey, *violated (when
    // given) is the unique key that refused it.
    bool insert(const KeyBase** violated = nullptr);
    bool insert_from(const void* record, const KeyBase** violated = nullptr);
    // Removes the table from the driver; no instance may have it open.
    bool destroy();
    // The number of records (0 with FileNotOpen when not open).
    std::size_t records();
    std::string send(std::string_view command);

    bool is_open() const { return storage_ != nullptr; }
    unsigned access_code() const { return access_code_; }
    bool quick_scan() const { return quick_scan_; }
    int recover_seconds() const { return recover_seconds_; }

    // Views: copies the record at position (0-based, insertion order) into
    // the record buffer. False with RecordNotAvailable past the end, with
    // FileNotOpen when not open.
    bool read_position(std::size_t position);

private:
    bool release(); // gives up the open without touching the last error
    TableBase* table_;
    std::shared_ptr<table_detail::Storage> storage_; // set while open
    unsigned access_code_ = 0;
    bool quick_scan_ = false;
    int recover_seconds_ = 0;
};

// The declaration of a table: name, layout, record buffer and keys.
class TableBase {
public:
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<const KeyBase*>& keys() const { return keys_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    // The name of field number, "" when there is none.
    std::string field_name(int number) const;

    // The calling thread's instance, made on first use.
    TableInstance& instance();

protected:
    TableBase(std::string name, std::vector<const KeyBase*> keys, std::vector<FieldInfo> fields);
    virtual ~TableBase(); // releases the calling thread's instance

private:
    friend class TableInstance;
    // Layout-specific work for the driver.
    virtual std::shared_ptr<table_detail::Storage> make_storage() const = 0;
    virtual bool same_layout(const table_detail::Storage& storage) const = 0;
    virtual const void* buffer() const = 0;
    virtual void copy_out(const table_detail::Storage& storage, std::size_t position) = 0;
    // Appends record; on a unique key clash returns that key and changes nothing.
    virtual const KeyBase* append(table_detail::Storage& storage, const void* record) const = 0;

    std::string name_;
    std::vector<const KeyBase*> keys_;
    std::vector<FieldInfo> fields_;
};

namespace table_detail {
struct Storage {
    virtual ~Storage() = default;
    virtual std::size_t size() const = 0;
    virtual void clear() = 0;
    struct Opener {
        const TableInstance* instance;
        unsigned access_code;
    };
    std::vector<Opener> openers;
};

template <class Record>
struct RecordStorage : Storage {
    std::vector<Record> rows;
    std::size_t size() const override { return rows.size(); }
    void clear() override { rows.clear(); }
};
} // namespace table_detail

template <class Record>
class Table final : public TableBase {
public:
    Table(std::string name, Record& buffer, std::initializer_list<const Key<Record>*> keys = {},
          std::vector<FieldInfo> fields = {})
        : TableBase(std::move(name), {keys.begin(), keys.end()}, std::move(fields)), buffer_(&buffer),
          typed_keys_(keys.begin(), keys.end())
    {
    }

    Record& record_buffer() const { return *buffer_; }

private:
    using Storage = table_detail::RecordStorage<Record>;

    std::shared_ptr<table_detail::Storage> make_storage() const override { return std::make_shared<Storage>(); }
    bool same_layout(const table_detail::Storage& storage) const override
    {
        return dynamic_cast<const Storage*>(&storage) != nullptr;
    }
    const void* buffer() const override { return buffer_; }
    void copy_out(const table_detail::Storage& storage, std::size_t position) override
    {
        *buffer_ = static_cast<const Storage&>(storage).rows[position];
    }
    const KeyBase* append(table_detail::Storage& storage, const void* record) const override
    {
        auto& rows = static_cast<Storage&>(storage).rows;
        const Record& candidate = *static_cast<const Record*>(record);
        // Tables here hold a handful of records; a scan per unique key is enough.
        for (const Key<Record>* key : typed_keys_) {
            if (!key->unique()) continue;
            for (const Record& row : rows) {
                if (key->compare(row, candidate) == 0) return key;
            }
        }
        rows.push_back(candidate);
        return nullptr;
    }

    Record* buffer_;
    std::vector<const Key<Record>*> typed_keys_;
};

// The runtime's operations on the calling thread's instance of a table.
bool FileOpen(TableBase& table, unsigned access_code);
bool FileClose(TableBase& table);
bool FileCreate(TableBase& table);
bool FileEmpty(TableBase& table);
bool FileInsert(TableBase& table); // adds the record buffer
bool FileDestroy(TableBase& table);
std::size_t FileRecords(TableBase& table);
std::string FileSend(TableBase& table, std::string_view command);

} // namespace rt
