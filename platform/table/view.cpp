/*
 * A view keeps its own open flag and next-record position over one TableInstance. open picks the
 * calling thread's instance when none is bound and requires that instance to be open. next reads
 * through read_position and advances only on success, so reading past the end keeps the position
 * and leaves RecordNotAvailable.
 */
#include "view.h"

#include <utility>

#include "platform/base/last_error.h"

namespace rt {

View::View(TableBase& table, std::vector<int> fields) : table_(&table), fields_(std::move(fields)) {}

void View::bind(TableInstance& instance)
{
    // Rebinding also resets the position, so the view must be opened again before it reads.
    open_ = false;
    position_ = 0;
    instance_ = &instance;
}

bool View::open()
{
    if (open_) {
        SetLastError(FileAlreadyOpen);
        return false;
    }
    // The first open fixes the instance, and later opens, even on another thread, keep using it.
    if (!instance_) instance_ = &table_->instance();
    if (!instance_->is_open()) {
        SetLastError(FileNotOpen);
        return false;
    }
    open_ = true;
    position_ = 0;
    ClearLastError();
    return true;
}

bool View::close()
{
    if (!open_) {
        SetLastError(FileNotOpen);
        return false;
    }
    open_ = false;
    ClearLastError();
    return true;
}

bool View::set()
{
    if (!open_) {
        SetLastError(FileNotOpen);
        return false;
    }
    position_ = 0;
    ClearLastError();
    return true;
}

bool View::next()
{
    if (!open_) {
        SetLastError(FileNotOpen);
        return false;
    }
    if (!instance_->read_position(position_)) return false;
    // The position advances only after a successful read.
    ++position_;
    return true;
}

bool FileClose(View& view) { return view.close(); }

} // namespace rt
