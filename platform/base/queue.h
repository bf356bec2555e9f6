#pragma once
// The runtime's queue: an in-memory list of records with one record buffer.
// Rows keep the order in which they were appended; positions are 1-based.
// Example: after buffer = {1}; append(); buffer = {2}; append();
// get_by_position(2) copies {2} into the buffer and count() is 2.
// Lookups record their outcome as the thread's last error (EntryNotFound).
//
// InlineRows > 0 gives the queue room for that many rows inside itself: a
// queue that never holds more allocates nothing (a tax call's seven
// brackets); further rows go to the heap as usual.

#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "last_error.h"

namespace rt {

template <class Record, std::size_t InlineRows = 0>
class Queue {
    using Rows = std::conditional_t<InlineRows == 0, std::vector<Record>,
                                    boost::container::small_vector<Record, InlineRows>>;

public:
    Record buffer{}; // the record buffer

    // QueueClearBuffer: every field of the buffer back to its cleared value.
    void clear_buffer() { buffer = Record{}; }
    // QueueAppend: a copy of the buffer becomes the new last row.
    void append() { rows_.push_back(buffer); }
    // QueueCount
    std::size_t count() const { return rows_.size(); }
    // QueueGetByPosition: copies row `position` (1-based) into the buffer.
    bool get_by_position(std::size_t position)
    {
        if (position < 1 || position > rows_.size()) {
            SetLastError(EntryNotFound);
            return false;
        }
        buffer = rows_[position - 1];
        ClearLastError();
        return true;
    }
    // QueueGetByField: the first row whose `field` equals the buffer's
    // `field` is copied into the buffer.
    template <class Field>
    bool get_by_field(Field Record::*field)
    {
        for (const Record& row : rows_) {
            if (row.*field == buffer.*field) {
                buffer = row;
                ClearLastError();
                return true;
            }
        }
        SetLastError(EntryNotFound);
        return false;
    }
    // QueueDeleteAll
    void delete_all() { rows_.clear(); }
    // QueueRelease / QueueDestroy: frees the rows and clears the buffer.
    void release()
    {
        Rows().swap(rows_);
        clear_buffer();
    }

    std::span<const Record> rows() const { return {rows_.data(), rows_.size()}; }

private:
    Rows rows_;
};

} // namespace rt
