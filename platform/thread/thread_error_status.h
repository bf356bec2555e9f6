#pragma once
// ThreadErrorStatus: a thread's error status object. The program keeps one
// per thread and hands the first thread's to the error reporter. It names
// the thread it belongs to and reads that thread's last error (see
// platform/base/last_error.h); read it only on its own thread.

#include <string>

#include "platform/base/last_error.h"
#include "platform/thread/thread.h"

namespace rt {

class ThreadErrorStatus {
public:
    // ThreadErrorStatusConstruct: belongs to the calling thread from now on.
    ThreadErrorStatus() : thread_number_(CurrentThreadNumber()) {}

    int thread_number() const { return thread_number_; }
    int code() const { return LastErrorCode(); }
    std::string text() const { return LastErrorText(); }

private:
    int thread_number_;
};

} // namespace rt
