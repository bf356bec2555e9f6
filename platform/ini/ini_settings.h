#pragma once
// IniSettings: the runtime's INI manager. It keeps window placements and its
// own bookkeeping entry in a plain INI file (see ini_document.h for how the
// text is read and kept).
//
// Usage:
//   rt::IniSettings settings;
//   settings.open(0, 0, ".\\Quorva.INI");     // Quorva.INI in the current directory
//   rt::WindowPlacement place;
//   settings.restore_window("FILTERREPORT", place);  // fills what the file holds
//   ...
//   settings.save_window("FILTERREPORT", place);     // writes the set entries
//   settings.close();                                // writes "__Dont_Touch_Me__"
//
// The file:
// - Its name is taken relative to the current directory at open; "\" and "/"
//   both separate folders. The file need not exist: the first write creates it.
// - Every read reads the file afresh; every write rereads it, changes its
//   entries and writes the whole text to a temporary file in the same folder,
//   which then replaces the file by a rename. A crash never leaves half a file,
//   and sections, entries, comments and junk that the manager does not know are
//   kept. A symbolic link is followed as the system follows it (a chain of
//   up to 40 links) and the file at its end replaced; a longer chain or a
//   loop is left alone (the write reports false), and no link is replaced.
// - Programs sharing the file take turns: a write holds an advisory lock
//   (flock) on the file's folder from the reread to the rename, and changes
//   only the entries it writes, so no program loses another's sections. In
//   a folder that the user may write but not list (mode 0300) the folder
//   cannot be opened, so the lock is taken on the file itself (made empty
//   first when it is missing). Under the lock a write also removes the
//   hidden temporary files that a save killed before its rename left behind
//   (".Quorva.INI." and six letters or digits).
// - A write waits for another program's lock up to the lock patience (10 s;
//   a write takes well under a second even for a 16 MB file). A lock held
//   longer belongs to a program that is stopped or hung: the write then goes
//   on without it, through the temporary file and the rename as always,
//   rather than lose what it was asked to save.
// - Reading and writing take time in proportion to the file's size.
// - A new file is made as any new file is: the umask applies. A replaced file
//   keeps its permissions and, where allowed, its owner.
// - Nothing here throws, stops or holds up the program. When the file cannot
//   be written (folder missing or not writable, disk full, a file that the
//   user may not write or nobody may) the write reports false and the old file
//   stays as it was. An existing file that cannot be read (no permission, not
//   a regular file, larger than kMaxFileSize) reads as empty and is never
//   written over; it is looked at before it is opened, so a named pipe in its
//   place does not block.
// - Placement entries: "Maximize", "Minimize" ("1" or "0"; "Yes"/"No",
//   "True"/"False" and "On"/"Off" are read too), "XPos", "YPos", "Width",
//   "Height" (whole numbers). An entry that is missing or not a number of
//   that kind is skipped.
// - Section "__Dont_Touch_Me__" holds the manager's list of recorded
//   sections: "Sectors" (the count of the list) and "Sectors_1", "Sectors_2",
//   ... (its items). open loads the list, close writes it back as it was read
//   ("0" for a new file) and frees it. A count that is not a whole number from
//   0 to 2^31-1 reads as 0. Items beyond the count are not part of the list;
//   an item the count names but the file lacks stays absent on writing.
//
// All operations are safe to call from several threads.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/placement.h"
#include "platform/ini/ini_document.h"

namespace rt {

class IniSettings {
public:
    static constexpr std::size_t kMaxFileSize = 16u << 20;
    static constexpr std::string_view kBookkeepingSection = "__Dont_Touch_Me__";
    static constexpr std::string_view kCountEntry = "Sectors";
    static constexpr std::chrono::milliseconds kLockPatience{10000};

    IniSettings() = default;
    IniSettings(const IniSettings&) = delete;
    IniSettings& operator=(const IniSettings&) = delete;

    // IniSettingsConstruct: back to a new object (closed, empty list).
    void construct();
    // IniSettingsDestruct: frees the list; writes nothing.
    void destruct();

    // IniSettingsOpen. nvtype 0 is an INI file (the only kind this runtime
    // keeps); extradata is not used by INI files. Records the file and loads
    // the list. False for another nvtype or an empty name.
    bool open(int nvtype, int extradata, std::string_view file_name);
    // IniSettingsClose: writes the list back, frees it and forgets the file.
    // False when the file could not be written (the old one is unchanged).
    bool close();

    bool is_open() const;
    // The file in use (absolute); empty when not open.
    std::filesystem::path path() const;

    // IniSettingsRestoreWindow: each entry present in section sets its member
    // of placement; others are left as they are. True when any was set.
    bool restore_window(std::string_view section, WindowPlacement& placement) const;
    // IniSettingsSaveWindow: writes the members that are set. False when
    // nothing could be written (not open, bad section name, write failed).
    bool save_window(std::string_view section, const WindowPlacement& placement);

    // How long a write waits for another program's lock before it goes on
    // without it (kLockPatience unless set).
    void set_lock_patience(std::chrono::milliseconds patience);

    // The loaded list of recorded sections: its count and the items it has.
    std::uint32_t sector_count() const;
    std::map<std::uint32_t, std::string> sector_items() const;

private:
    enum class Load { Ok, Missing, Unusable };
    Load load(IniDocument& document) const; // under mutex_
    // Under mutex_ and the folder's lock: rereads the file, lets change edit
    // it and writes it when that changed the text. False when the file is
    // unusable or could not be written.
    bool update(const std::function<void(IniDocument&)>& change) const;
    bool write(const IniDocument& document, const std::filesystem::path& folder,
               const std::filesystem::path& target) const;

    mutable std::mutex mutex_;
    std::filesystem::path path_;
    bool open_ = false;
    std::uint32_t sector_count_ = 0;
    std::chrono::milliseconds lock_patience_ = kLockPatience;
    std::map<std::uint32_t, std::string> sector_items_;
};

// The runtime's operation names, for callers written in that style.
void IniSettingsConstruct(IniSettings& settings);
bool IniSettingsOpen(IniSettings& settings, int nvtype, int extradata, std::string_view file_name);
bool IniSettingsClose(IniSettings& settings);
void IniSettingsDestruct(IniSettings& settings);
bool IniSettingsRestoreWindow(const IniSettings& settings, std::string_view section, WindowPlacement& placement);
bool IniSettingsSaveWindow(IniSettings& settings, std::string_view section, const WindowPlacement& placement);

} // namespace rt
