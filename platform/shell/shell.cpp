#include "platform/shell/shell.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

extern char** environ;

namespace rt {

namespace {

struct ShellState {
    std::mutex mutex;
    std::condition_variable reaped;
    std::vector<ShellExecuteCall> log;
    int running = 0;
};

ShellState& State()
{
    static ShellState* state = new ShellState; // outlives detached reapers at process exit
    return *state;
}

// What the opener is given for `file`. The Windows shell opens a bare host
// name such as "www.dorvanel.example" in the web browser, while xdg-open
// would look for a file of that name; so a text that starts with "www.", has
// no scheme and names no existing file gets "http://" in front.
std::string OpenerArgument(const std::string& file, const std::string& directory)
{
    const bool www = file.size() > 4 && (file.compare(0, 4, "www.") == 0 || file.compare(0, 4, "WWW.") == 0);
    if (!www || file.find("://") != std::string::npos) return file;
    std::error_code error;
    const std::filesystem::path path = directory.empty() ? std::filesystem::path(file)
                                                         : std::filesystem::path(directory) / file;
    if (std::filesystem::exists(path, error)) return file;
    return "http://" + file;
}

// The opener's full path, looked up in the absolute entries of PATH only. An
// empty or relative entry names a folder relative to the working directory,
// so an `xdg-open` lying there must never be the one that runs. Without PATH
// the system's default search path is used, as execvp would. Empty when
// there is no opener.
std::string FindOpener()
{
    std::string search;
    if (const char* path = std::getenv("PATH")) {
        search = path;
    } else if (const std::size_t size = confstr(_CS_PATH, nullptr, 0); size > 0) {
        search.resize(size);
        confstr(_CS_PATH, search.data(), size);
        search.resize(size - 1);
    }
    std::size_t start = 0;
    while (start <= search.size()) {
        std::size_t end = search.find(':', start);
        if (end == std::string::npos) end = search.size();
        const std::string folder = search.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder.front() != '/') continue;
        const std::string candidate = folder + "/" + kShellOpener;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// The folder the opener runs in. Linux has no short names, so the current
// directory's path can be longer than the 255 characters a caller hands
// over; what arrives is then that path cut short, which as a rule names no
// folder. A directory that is not a folder but with which the current
// directory's path begins stands for the current directory. The recorded
// call keeps the directory as it was given.
std::string RunningDirectory(const std::string& directory)
{
    std::error_code error;
    if (directory.empty() || std::filesystem::is_directory(directory, error)) return directory;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error && current.string().size() > directory.size() && current.string().starts_with(directory)) {
        return current.string();
    }
    return directory;
}

// Starts the opener for `file` in `directory`; returns its process id, or -1.
pid_t SpawnOpener(const std::string& file, const std::string& given_directory)
{
    std::string program = FindOpener();
    if (program.empty()) return -1;
    const std::string directory = RunningDirectory(given_directory);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (!directory.empty() && posix_spawn_file_actions_addchdir_np(&actions, directory.c_str()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    std::string name = kShellOpener;
    std::string argument = OpenerArgument(file, directory);
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t pid = -1;
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

void ReapInBackground(pid_t pid)
{
    ShellState& state = State();
    {
        std::lock_guard lock(state.mutex);
        ++state.running;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ShellState& s = State();
        std::lock_guard lock(s.mutex);
        --s.running;
        s.reaped.notify_all();
    }).detach();
}

} // namespace

std::intptr_t ShellExecuteA(long long owner_window, std::string_view operation, std::string_view file,
                            std::string_view parameters, std::string_view directory, int show_command)
{
    {
        ShellState& state = State();
        std::lock_guard lock(state.mutex);
        state.log.push_back({owner_window, std::string(operation), std::string(file), std::string(parameters),
                             std::string(directory), show_command});
    }
    if (operation != "open") return SHELL_SE_ERR_NOASSOC;
    pid_t pid = SpawnOpener(std::string(file), std::string(directory));
    if (pid < 0) return SHELL_ERROR_FILE_NOT_FOUND;
    ReapInBackground(pid);
    return SHELL_STARTED;
}

std::string ShortPathOf(std::string_view path)
{
    if (!path.empty()) return std::string(path);
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : current.string();
}

std::vector<ShellExecuteCall> ShellExecuteLog()
{
    ShellState& state = State();
    std::lock_guard lock(state.mutex);
    return state.log;
}

void ClearShellExecuteLog()
{
    ShellState& state = State();
    std::lock_guard lock(state.mutex);
    state.log.clear();
}

bool WaitForShellOpeners(std::chrono::milliseconds timeout)
{
    ShellState& state = State();
    std::unique_lock lock(state.mutex);
    return state.reaped.wait_for(lock, timeout, [&] { return state.running == 0; });
}

} // namespace rt
