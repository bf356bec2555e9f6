#include "ini_settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMaximize = "Maximize";
constexpr std::string_view kMinimize = "Minimize";
constexpr std::string_view kXPos = "XPos";
constexpr std::string_view kYPos = "YPos";
constexpr std::string_view kWidth = "Width";
constexpr std::string_view kHeight = "Height";

std::optional<long long> ParseWhole(std::string_view text)
{
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt(std::string_view text)
{
    const auto value = ParseWhole(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

std::optional<bool> ParseFlag(std::string_view text)
{
    const std::string lower = IniDocument::fold_case(text);
    if (lower == "1" || lower == "yes" || lower == "true" || lower == "on") return true;
    if (lower == "0" || lower == "no" || lower == "false" || lower == "off") return false;
    return std::nullopt;
}

// Calls flag or number for each entry of a placement, in the order they are
// written: (entry name, member).
template <typename Placement, typename Flag, typename Number>
void ForEachPlacementEntry(Placement& placement, Flag flag, Number number)
{
    flag(kMaximize, placement.maximize);
    flag(kMinimize, placement.minimize);
    number(kXPos, placement.x);
    number(kYPos, placement.y);
    number(kWidth, placement.width);
    number(kHeight, placement.height);
}

std::string ItemName(std::uint32_t number) { return std::string(IniSettings::kCountEntry) + "_" + std::to_string(number); }

// A symbolic link is followed to the file it names, as the system follows
// it, so that the rename replaces that file and not a link. Linux follows at
// most 40 links in one lookup; a longer chain or a loop, or a link that
// cannot be read, gives nullopt: such a file is left alone.
constexpr int kMaxLinks = 40;

std::optional<fs::path> FollowLinks(fs::path target)
{
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(target, ec)) return target;
        if (hops == kMaxLinks) return std::nullopt;
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) return std::nullopt;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
}

// Temporary files are named "." + the file's name + "." + six letters or
// digits, in the file's folder: hidden, and told apart from anything else.
constexpr std::size_t kTemporarySuffix = 6;
constexpr std::string_view kTemporaryLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string TemporaryPrefix(const fs::path& target) { return "." + target.filename().string() + "."; }

bool IsTemporaryName(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kTemporarySuffix) return false;
    name.remove_prefix(prefix.size());
    return name.find_first_not_of(kTemporaryLetters) == std::string_view::npos;
}

// Makes a new temporary file beside target and returns its descriptor (-1
// on failure) and name. It is made like any new file, so the umask (and a
// default ACL of the folder) applies.
int MakeTemporary(const fs::path& folder, const fs::path& target, std::string& name)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kTemporaryLetters.size() - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(kTemporarySuffix, ' ');
        for (char& c : suffix) c = kTemporaryLetters[pick(random)];
        name = (folder / (TemporaryPrefix(target) + suffix)).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Removes the temporary files that saves killed before their rename left in
// folder. Only called under the folder's lock, when no other save is under
// way there.
void RemoveLeftovers(const fs::path& folder, const fs::path& target)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    const std::string prefix = TemporaryPrefix(target);
    while (const dirent* item = ::readdir(listing)) {
        if (!IsTemporaryName(item->d_name, prefix)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), item->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
            (void)::unlinkat(::dirfd(listing), item->d_name, 0);
        }
    }
    ::closedir(listing);
}

// Waits up to `give_up` for an exclusive advisory lock (flock) on fd. True
// when it is held.
bool WaitForLock(int fd, std::chrono::steady_clock::time_point give_up)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The lock that programs saving the same file take in turn, held while a
// save rereads, changes and replaces the file, so that none undoes another's
// change. It is taken on the file's folder, which a save does not replace,
// so that no lock file stays behind. A folder that the user may write but
// not list cannot be opened: then the file itself is locked, made empty
// first when it is missing. A save replaces the file, so a lock that was
// granted on a file that has been replaced meanwhile is taken again on the
// new one.
//
// A lock that another program holds for longer than the patience (a save
// takes well under a second, so that program is stopped or hung) is not
// waited for any more: the save goes on without it, still through a
// temporary file and a rename, rather than lose the placement. Without the
// lock it leaves other programs' temporary files alone.
class SaveLock {
public:
    SaveLock(const fs::path& folder, const fs::path& target, std::chrono::milliseconds patience)
    {
        const auto give_up = std::chrono::steady_clock::now() + patience;
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0) {
            held_ = WaitForLock(fd_, give_up);
            return;
        }
        while (true) {
            fd_ = ::open(target.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
            if (fd_ < 0) return;
            struct stat locked {};
            if (::fstat(fd_, &locked) != 0 || !S_ISREG(locked.st_mode) || !WaitForLock(fd_, give_up)) return;
            struct stat now {};
            if (::stat(target.c_str(), &now) == 0 && now.st_dev == locked.st_dev && now.st_ino == locked.st_ino) {
                held_ = true;
                return;
            }
            ::close(fd_); // replaced while we waited: lock the new file
            fd_ = -1;
        }
    }
    ~SaveLock()
    {
        if (fd_ >= 0) ::close(fd_); // closing releases the lock
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// False for an existing file that the user may not write, or that nobody
// may (root may write anything, but a file without any write permission is
// meant to stay as it is). Such a file is never replaced.
bool MayReplace(const fs::path& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) return true; // a new file
    return (info.st_mode & 0222) != 0 && ::access(target.c_str(), W_OK) == 0;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void IniSettings::construct()
{
    std::lock_guard<std::mutex> lock(mutex_);
    path_.clear();
    open_ = false;
    sector_count_ = 0;
    sector_items_.clear();
}

void IniSettings::destruct() { construct(); }

bool IniSettings::open(int nvtype, int extradata, std::string_view file_name)
{
    if (nvtype != 0 || file_name.empty()) return false;
    std::string name(file_name);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(name), ec);
    if (ec) return false;

    std::lock_guard<std::mutex> lock(mutex_);
    path_ = absolute.lexically_normal();
    open_ = true;
    sector_count_ = 0;
    sector_items_.clear();

    IniDocument document;
    if (load(document) != Load::Ok) return true;
    if (const auto count = document.get(kBookkeepingSection, kCountEntry)) {
        const auto value = ParseWhole(*count);
        if (value && *value >= 0 && *value <= std::numeric_limits<std::int32_t>::max()) {
            sector_count_ = static_cast<std::uint32_t>(*value);
        }
    }
    // Only entries present in the file are looked at, so a huge count costs
    // nothing. An item's name is exactly "Sectors_" and its number.
    for (const auto& [entry, value] : document.entries(kBookkeepingSection)) {
        const std::string lower = IniDocument::fold_case(entry);
        const std::string_view prefix = "sectors_";
        if (!lower.starts_with(prefix)) continue;
        const auto number = ParseWhole(std::string_view(lower).substr(prefix.size()));
        if (!number || *number < 1 || *number > sector_count_) continue;
        const auto item = static_cast<std::uint32_t>(*number);
        if (lower == IniDocument::fold_case(ItemName(item))) sector_items_.emplace(item, value);
    }
    return true;
}

bool IniSettings::close()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return false;
    const bool written = update([this](IniDocument& document) {
        document.set(kBookkeepingSection, kCountEntry, std::to_string(sector_count_));
        for (const auto& [number, item] : sector_items_) {
            // An item whose text cannot be one line stays as the file has it.
            document.set(kBookkeepingSection, ItemName(number), item);
        }
    });
    sector_count_ = 0;
    sector_items_.clear();
    open_ = false;
    path_.clear();
    return written;
}

bool IniSettings::is_open() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

fs::path IniSettings::path() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

std::uint32_t IniSettings::sector_count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return sector_count_;
}

std::map<std::uint32_t, std::string> IniSettings::sector_items() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return sector_items_;
}

bool IniSettings::restore_window(std::string_view section, WindowPlacement& placement) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_) return false;
    IniDocument document;
    if (load(document) != Load::Ok) return false;
    bool any = false;
    auto flag = [&](std::string_view entry, std::optional<bool>& member) {
        if (const auto text = document.get(section, entry)) {
            if (const auto value = ParseFlag(*text)) {
                member = *value;
                any = true;
            }
        }
    };
    auto number = [&](std::string_view entry, std::optional<int>& member) {
        if (const auto text = document.get(section, entry)) {
            if (const auto value = ParseInt(*text)) {
                member = *value;
                any = true;
            }
        }
    };
    ForEachPlacementEntry(placement, flag, number);
    return any;
}

bool IniSettings::save_window(std::string_view section, const WindowPlacement& placement)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!open_ || !IniDocument::writable(section, kXPos, "0")) return false;
    return update([&](IniDocument& document) {
        auto flag = [&](std::string_view entry, const std::optional<bool>& member) {
            if (member) document.set(section, entry, *member ? "1" : "0");
        };
        auto number = [&](std::string_view entry, const std::optional<int>& member) {
            if (member) document.set(section, entry, std::to_string(*member));
        };
        ForEachPlacementEntry(placement, flag, number);
    });
}

bool IniSettings::update(const std::function<void(IniDocument&)>& change) const
{
    const std::optional<fs::path> target = FollowLinks(path_);
    if (!target) return false;
    fs::path folder = target->parent_path();
    if (folder.empty()) folder = ".";
    const SaveLock save_lock(folder, *target, lock_patience_);
    IniDocument document;
    const Load state = load(document);
    if (state == Load::Unusable) return false;
    const std::string before = document.text();
    change(document);
    if (document.text() == before) return true;
    if (!MayReplace(*target)) return false;
    if (save_lock.held()) RemoveLeftovers(folder, *target);
    return write(document, folder, *target);
}

void IniSettings::set_lock_patience(std::chrono::milliseconds patience)
{
    std::lock_guard<std::mutex> lock(mutex_);
    lock_patience_ = patience;
}

IniSettings::Load IniSettings::load(IniDocument& document) const
{
    // Looked at before it is opened, and opened without waiting: a named pipe
    // or a device in the file's place must not hold the program up.
    struct stat before {};
    if (::stat(path_.c_str(), &before) != 0) return errno == ENOENT || errno == ENOTDIR ? Load::Missing : Load::Unusable;
    if (!S_ISREG(before.st_mode)) return Load::Unusable;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Load::Missing : Load::Unusable;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > kMaxFileSize) {
        ::close(fd);
        return Load::Unusable;
    }
    // Read straight into the text, one byte beyond the limit at most.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t size = 0;
    while (true) {
        if (size == text.size()) text.resize(std::min(text.size() * 2, kMaxFileSize + 1));
        if (size > kMaxFileSize) { // grew while being read
            ::close(fd);
            return Load::Unusable;
        }
        const ssize_t n = ::read(fd, text.data() + size, text.size() - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return Load::Unusable;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    text.resize(size);
    ::close(fd);
    document = IniDocument::parse(text);
    return Load::Ok;
}

bool IniSettings::write(const IniDocument& document, const fs::path& folder, const fs::path& target) const
{
    std::string temporary;
    const int fd = MakeTemporary(folder, target, temporary);
    if (fd < 0) return false;

    // The new file keeps the old one's permissions and, where allowed, owner.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        (void)::fchmod(fd, old.st_mode & 07777);
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not allowed for an ordinary user: the file becomes theirs.
        }
    }

    const bool ok = WriteAll(fd, document.text()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd >= 0) {
        (void)::fsync(folder_fd);
        ::close(folder_fd);
    }
    return true;
}

void IniSettingsConstruct(IniSettings& settings) { settings.construct(); }
bool IniSettingsOpen(IniSettings& settings, int nvtype, int extradata, std::string_view file_name)
{
    return settings.open(nvtype, extradata, file_name);
}
bool IniSettingsClose(IniSettings& settings) { return settings.close(); }
void IniSettingsDestruct(IniSettings& settings) { settings.destruct(); }
bool IniSettingsRestoreWindow(const IniSettings& settings, std::string_view section, WindowPlacement& placement)
{
    return settings.restore_window(section, placement);
}
bool IniSettingsSaveWindow(IniSettings& settings, std::string_view section, const WindowPlacement& placement)
{
    return settings.save_window(section, placement);
}

} // namespace rt
