#pragma once
// The thread's last error: every runtime service that can fail (tables,
// queues, files) records its outcome here; 0 means the last operation
// succeeded. Each thread has its own.

#include <string>

namespace rt {

// Error codes as the runtime reports them.
enum ErrorCode : int {
    NoError = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFileName = 45,
    EntryNotFound = 30,       // queues: no record matched
    RecordNotAvailable = 33,  // views: read past the end
    FileNotOpen = 37,
    InvalidOpenMode = 36,
    CreatesDuplicateKey = 40,
    FileAlreadyOpen = 52,
};

void SetLastError(int code);
void ClearLastError();
int LastErrorCode();
// The runtime's text for the last error ("Creates Duplicate Key", ...);
// empty when there is none.
std::string LastErrorText();
// The runtime's text for any error code.
std::string ErrorText(int code);

} // namespace rt
