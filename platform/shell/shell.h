#pragma once
// Stand-ins for the two Windows shell services the calculator's contact links
// use, in the runtime's style.
//
// ShellExecuteA(owner, "open", file, "", directory, 1) starts the desktop's
// opener for `file` - `xdg-open FILE` - with `directory` as its working
// directory. The opener is looked up in the absolute entries of PATH only,
// never in the working directory. A directory that names no folder but is
// the current directory's path cut short (a deep current directory does not
// fit the 255 characters callers hand over) stands for the current
// directory. The opener gets the file as its one argument: it is never passed
// through a shell, so an address holding quotes, semicolons, blanks or
// "$(...)" is handed on unchanged and runs nothing else. As the Windows shell
// does, a bare web address ("www.dorvanel.example": no scheme, no such file)
// opens as a web page: the opener gets "http://www.dorvanel.example". The
// recorded call keeps the file and the directory as they were given. The
// call does not wait for the opener; a background thread reaps it, so no zombie is left.
//
// ShortPathOf: Linux has no short (8.3) names, so a path comes back
// unchanged; an empty path means the current directory.
//
// Every ShellExecuteA call is recorded, for tests.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Results in the style of the Windows call: above 32 means the opener was
// started; SE_ERR_NOASSOC for an operation other than "open"; ERROR_FILE_NOT_FOUND
// when the opener could not be started (not installed, directory missing).
inline constexpr std::intptr_t SHELL_ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::intptr_t SHELL_SE_ERR_NOASSOC = 31;
inline constexpr std::intptr_t SHELL_STARTED = 42;

// The program that opens files and addresses.
inline constexpr const char* kShellOpener = "xdg-open";

std::intptr_t ShellExecuteA(long long owner_window, std::string_view operation, std::string_view file,
                            std::string_view parameters, std::string_view directory, int show_command);

// The short form of `path`: the path itself; "" gives the current directory.
std::string ShortPathOf(std::string_view path);

struct ShellExecuteCall {
    long long owner_window = 0;
    std::string operation;
    std::string file;
    std::string parameters;
    std::string directory;
    int show_command = 0;
    friend bool operator==(const ShellExecuteCall&, const ShellExecuteCall&) = default;
};
std::vector<ShellExecuteCall> ShellExecuteLog();
void ClearShellExecuteLog();

// Waits until every opener started so far has ended and been reaped, at most
// `timeout`; true when none is left running.
bool WaitForShellOpeners(std::chrono::milliseconds timeout);

} // namespace rt
