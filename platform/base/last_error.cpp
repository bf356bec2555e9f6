/*
 * Keeps the last error code of each thread in a thread-local variable and turns codes into the
 * runtime's texts. Setting, clearing and reading only touch the calling thread's copy.
 */
#include "last_error.h"

namespace rt {

namespace {
// Starts as NoError, so a thread that never recorded an error reads 0 and an empty text.
thread_local int t_last_error = NoError;
}

void SetLastError(int code) { t_last_error = code; }
void ClearLastError() { t_last_error = NoError; }
int LastErrorCode() { return t_last_error; }
std::string LastErrorText() { return t_last_error == NoError ? std::string() : ErrorText(t_last_error); }

std::string ErrorText(int code)
{
    switch (code) {
    case NoError: return "";
    case FileNotFound: return "File Not Found";
    case PathNotFound: return "Path Not Found";
    case TooManyOpenFiles: return "Too Many Open Files";
    case AccessDenied: return "Access Denied";
    case InvalidFileName: return "Invalid Filename";
    case EntryNotFound: return "Entry Not Found";
    case RecordNotAvailable: return "Record Not Available";
    case FileNotOpen: return "File Not Open";
    case InvalidOpenMode: return "Invalid Open Mode";
    case CreatesDuplicateKey: return "Creates Duplicate Key";
    case FileAlreadyOpen: return "File Already Open";
    // Codes outside the table keep their number, e.g. 7 gives "Unknown Error 7".
    default: return "Unknown Error " + std::to_string(code);
    }
}

} // namespace rt
