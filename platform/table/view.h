#pragma once
// Views: sequential reading of a table's records in insertion order.
//
// A view names its table and the fields it projects (by field number, kept
// as data for whoever shows them); every read still copies the whole record
// into the table's record buffer, projected or not. A view reads through one
// instance of its table: the one it was bound to, or else the calling
// thread's instance at open. The instance must be open while the view reads.
//
//   rt::View view(People, {2});
//   view.open();  view.set();
//   while (view.next()) Use(PersonBuffer);   // ends with RecordNotAvailable (33)
//   view.close();
//
// Operations record the thread's last error like the table operations.

#include <cstddef>
#include <vector>

#include "platform/table/table.h"

namespace rt {

class View {
public:
    View(TableBase& table, std::vector<int> fields);

    TableBase& table() const { return *table_; }
    const std::vector<int>& fields() const { return fields_; }

    // Reads through instance from now on (closing the view first if open).
    void bind(TableInstance& instance);
    TableInstance* bound() const { return instance_; }

    // Opens the view: FileNotOpen when its instance is not open,
    // FileAlreadyOpen when the view is open already.
    bool open();
    // Closes the view: FileNotOpen when it is not open.
    bool close();
    bool is_open() const { return open_; }
    // Back to the first record.
    bool set();
    // The next record into the record buffer; RecordNotAvailable at the end.
    bool next();

private:
    TableBase* table_;
    std::vector<int> fields_;
    TableInstance* instance_ = nullptr;
    bool open_ = false;
    std::size_t position_ = 0; // next record to read
};

bool FileClose(View& view);

} // namespace rt
