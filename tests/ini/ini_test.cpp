// The INI manager: the bookkeeping section, placements, and what it does with
// damaged files and folders it cannot write.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ini/ini_document.h"
#include "platform/ini/ini_settings.h"

namespace fs = std::filesystem;
using rt::IniDocument;
using rt::IniSettings;
using rt::WindowPlacement;

namespace {

// Read in binary, so CR LF line ends and any stray bytes come back exactly as stored.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written in binary so the test's text reaches the disk byte for byte, zero bytes and CRs
// included.
void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A fresh folder that is also the current directory while the test runs.
class IniFolder : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in place, so pattern then holds the new folder's path. The current
    // directory moves there because the manager is opened with relative paths such as
    // ".\\Quorva.INI".
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ini_test.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    // The old directory is restored before the folder is removed, so the process is never left in
    // a deleted directory.
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    fs::path file() const { return folder_ / "Quorva.INI"; }
    // Counts every entry, files and folders alike. Tests expect 1 to show that only the settings
    // file, or whatever stands in its place, is left.
    std::size_t entries_in_folder() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
    fs::path previous_;
};

// A negative x and minimize set, so a round trip checks both the sign and the flags.
WindowPlacement Sample()
{
    WindowPlacement p;
    p.maximize = false;
    p.minimize = true;
    p.x = -12;
    p.y = 40;
    p.width = 584;
    p.height = 180;
    return p;
}

void ExpectSame(const WindowPlacement& a, const WindowPlacement& b)
{
    EXPECT_EQ(a.maximize, b.maximize);
    EXPECT_EQ(a.minimize, b.minimize);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
}

// open only resolves the path, and the backslash path lands in the current folder. The file
// appears at close, with the bookkeeping section alone and LF line ends.
TEST_F(IniFolder, RunWithoutFileLeavesOnlyTheBookkeepingSection)
{
    IniSettings settings;
    ASSERT_TRUE(settings.open(0, 0, ".\\Quorva.INI"));
    EXPECT_EQ(settings.path(), file());
    EXPECT_FALSE(fs::exists(file())) << "opening alone writes nothing";
    EXPECT_EQ(settings.sector_count(), 0u);
    EXPECT_TRUE(settings.close());
    EXPECT_EQ(ReadFile(file()), "[__Dont_Touch_Me__]\nSectors=0\n");
    EXPECT_EQ(entries_in_folder(), 1u) << "no temporary file left behind";
}

// Comments, CR LF ends and sections the manager never touches must all survive unchanged.
TEST_F(IniFolder, ExistingListSurvivesARunByteForByte)
{
    const std::string text = "; kept\r\n[FILTERREPORT]\r\nXPos=3\r\n[__Dont_Touch_Me__]\r\nSectors=3\r\n"
                             "Sectors_1=Alpha\r\nSectors_2=Beta\r\nSectors_9=outside the list\r\n[Mine]\r\nk = v\r\n";
    WriteFile(file(), text);
    IniSettings settings;
    ASSERT_TRUE(settings.open(0, 0, ".\\Quorva.INI"));
    EXPECT_EQ(settings.sector_count(), 3u);
    // Only numbers 1 to the count are list items, so Sectors_9 is left out. Item 3 is absent from
    // the text, so it is absent from the map too.
    EXPECT_EQ(settings.sector_items(), (std::map<std::uint32_t, std::string>{{1, "Alpha"}, {2, "Beta"}}));
    EXPECT_TRUE(settings.close());
    EXPECT_EQ(ReadFile(file()), text);
    EXPECT_EQ(settings.sector_count(), 0u) << "close frees the list";
}

// A count that is not a number reads as zero and is written back as 0. The item line after it is
// kept as text.
TEST_F(IniFolder, CountThatIsNotANumberIsWrittenBackAsZero)
{
    WriteFile(file(), "[__Dont_Touch_Me__]\nSectors=lots\nSectors_1=x\n");
    IniSettings settings;
    settings.open(0, 0, "Quorva.INI");
    EXPECT_EQ(settings.sector_count(), 0u);
    settings.close();
    EXPECT_EQ(ReadFile(file()), "[__Dont_Touch_Me__]\nSectors=0\nSectors_1=x\n");
}

// The second save into FILTERREPORT replaces its values in place, so only XPos changes. New
// sections go before the bookkeeping section, with keys in a fixed order and flags as 0 or 1.
TEST_F(IniFolder, PlacementsRoundTripAndKeepOtherSections)
{
    WriteFile(file(), "[Other]\nkeep=me\n");
    ::chmod(file().c_str(), 0600);
    IniSettings writer;
    writer.open(0, 0, ".\\Quorva.INI");
    ASSERT_TRUE(writer.save_window("FILTERREPORT", Sample()));
    WindowPlacement moved = Sample();
    moved.x = 100;
    ASSERT_TRUE(writer.save_window("FILTERREPORT", moved));
    ASSERT_TRUE(writer.save_window("_PreviewWindow_", Sample()));
    writer.close();

    EXPECT_EQ(ReadFile(file()),
              "[Other]\nkeep=me\n"
              "[FILTERREPORT]\nMaximize=0\nMinimize=1\nXPos=100\nYPos=40\nWidth=584\nHeight=180\n"
              "[_PreviewWindow_]\nMaximize=0\nMinimize=1\nXPos=-12\nYPos=40\nWidth=584\nHeight=180\n"
              "[__Dont_Touch_Me__]\nSectors=0\n");
    // Rewriting the file keeps the 0600 mode set before the first save.
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    IniSettings reader;
    reader.open(0, 0, ".\\Quorva.INI");
    WindowPlacement restored;
    EXPECT_TRUE(reader.restore_window("filterreport", restored)) << "section names ignore case";
    ExpectSame(restored, moved);
}

// Each value that does not parse is skipped and leaves that field as it was. XPos=abc keeps 7,
// YPos=12abc and the overflowing Width stay unset, and Maximize=maybe keeps true. Height accepts
// surrounding spaces, and Minimize accepts Yes as true.
TEST_F(IniFolder, MissingAndBadEntriesAreSkipped)
{
    WriteFile(file(), "[PRINTREPORT]\nXPos=abc\nYPos=12abc\nWidth=99999999999\nHeight= 40 \nMaximize=maybe\n"
                      "Minimize=Yes\n");
    IniSettings settings;
    settings.open(0, 0, ".\\Quorva.INI");
    WindowPlacement p;
    p.x = 7;
    p.maximize = true;
    EXPECT_TRUE(settings.restore_window("PRINTREPORT", p));
    EXPECT_EQ(p.x, 7);
    EXPECT_FALSE(p.y.has_value());
    EXPECT_FALSE(p.width.has_value());
    EXPECT_EQ(p.height, 40);
    EXPECT_EQ(p.maximize, true);
    EXPECT_EQ(p.minimize, true);

    WindowPlacement untouched;
    // A section that is absent makes restore return false and leaves every field at its default.
    EXPECT_FALSE(settings.restore_window("_PreviewAskPagesWindow_", untouched));
    ExpectSame(untouched, WindowPlacement{});
}

// The path is resolved against the current directory at open, so a second folder never sees the
// first folder's file. Its own close writes only the bookkeeping section.
TEST(IniSettingsTest, EachFolderHasItsOwnFile)
{
    const fs::path previous = fs::current_path();
    std::string a = (fs::temp_directory_path() / "ini_a.XXXXXX").string();
    std::string b = (fs::temp_directory_path() / "ini_b.XXXXXX").string();
    ASSERT_NE(::mkdtemp(a.data()), nullptr);
    ASSERT_NE(::mkdtemp(b.data()), nullptr);

    fs::current_path(a);
    IniSettings first;
    first.open(0, 0, ".\\Quorva.INI");
    first.save_window("FILTERREPORT", Sample());
    first.close();

    fs::current_path(b);
    IniSettings second;
    second.open(0, 0, ".\\Quorva.INI");
    WindowPlacement p;
    EXPECT_FALSE(second.restore_window("FILTERREPORT", p));
    second.close();

    fs::current_path(previous);
    EXPECT_TRUE(fs::exists(fs::path(a) / "Quorva.INI"));
    EXPECT_EQ(ReadFile(fs::path(b) / "Quorva.INI"), "[__Dont_Touch_Me__]\nSectors=0\n");
    fs::remove_all(a);
    fs::remove_all(b);
}

// With a first argument other than 0, open fails, and every later call on the unopened manager
// returns false.
TEST(IniSettingsTest, OnlyIniStorageAndClosedManagerDoNothing)
{
    IniSettings settings;
    EXPECT_FALSE(settings.open(1, 0, "Quorva.INI"));
    EXPECT_FALSE(settings.is_open());
    WindowPlacement p;
    EXPECT_FALSE(settings.restore_window("FILTERREPORT", p));
    EXPECT_FALSE(settings.save_window("FILTERREPORT", Sample()));
    EXPECT_FALSE(settings.close());
}

// Damaged texts: what a read sees and what one placement write leaves.
struct DamagedCase {
    const char* name;
    std::string text;
    std::optional<int> x_read; // XPos of FILTERREPORT as read
    std::string after_save;    // the text after saving YPos=7 under FILTERREPORT
};

// Lets the test framework name a case by its label instead of printing its text, which can be a
// megabyte long.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedText : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedText, ReadsWhatItCanAndKeepsTheRest)
{
    const DamagedCase& c = GetParam();
    IniDocument document = IniDocument::parse(c.text);
    EXPECT_EQ(document.text(), c.text) << "parsing alone changes nothing";
    const auto x = document.get("FILTERREPORT", "XPos");
    // stoi runs only when a value was found, so an absent entry compares as nullopt.
    EXPECT_EQ(x ? std::optional<int>(std::stoi(*x)) : std::nullopt, c.x_read);
    ASSERT_TRUE(document.set("FILTERREPORT", "YPos", "7"));
    EXPECT_EQ(document.text(), c.after_save);
    IniDocument reread = IniDocument::parse(c.after_save);
    EXPECT_EQ(reread.get("FILTERREPORT", "XPos"), document.get("FILTERREPORT", "XPos")) << "read back the same";
}

// The explicit length keeps the zero byte inside the string along with the bytes after it.
const std::string kJunk = std::string("\x01\x02\0\xff junk", 10);
// A single line of 1 MiB with no line end inside it.
const std::string kLongLine(1 << 20, 'x');

// A header without its closing bracket is no section, yet it ends the section above it. The first
// copy of a section or entry is the one read and changed. New entries go right after a section's
// last entry, ahead of blank lines. A missing section is appended at the end of the text, and a
// text that uses CR LF gets CR LF for its new lines.
INSTANTIATE_TEST_SUITE_P(
    Ini, DamagedText,
    ::testing::Values(
        DamagedCase{"BinaryJunkKept", kJunk + "\n[FILTERREPORT]\nXPos=5\n" + kJunk + "\n", 5,
                    kJunk + "\n[FILTERREPORT]\nXPos=5\n" + kJunk + "\nYPos=7\n"},
        DamagedCase{"HeaderWithoutBracketOwnsNothing", "[FILTERREPORT\nXPos=5\n", std::nullopt,
                    "[FILTERREPORT\nXPos=5\n[FILTERREPORT]\nYPos=7\n"},
        DamagedCase{"BrokenHeaderEndsTheSectionBefore", "[FILTERREPORT]\nXPos=1\n[PRINTREPORT\nYPos=2\n", 1,
                    "[FILTERREPORT]\nXPos=1\nYPos=7\n[PRINTREPORT\nYPos=2\n"},
        DamagedCase{"FirstDuplicateSectionWins", "[FILTERREPORT]\nXPos=1\n\n[filterreport]\nXPos=2\nYPos=3\n", 1,
                    "[FILTERREPORT]\nXPos=1\nYPos=7\n\n[filterreport]\nXPos=2\nYPos=3\n"},
        DamagedCase{"FirstDuplicateEntryWins", "[FILTERREPORT]\nXPos=1\nYPos=2\nXPos=3\nYPos=4\n", 1,
                    "[FILTERREPORT]\nXPos=1\nYPos=7\nXPos=3\nYPos=4\n"},
        DamagedCase{"HugeLineKept", "[FILTERREPORT]\n" + kLongLine + "\nXPos=8\n", 8,
                    "[FILTERREPORT]\n" + kLongLine + "\nXPos=8\nYPos=7\n"},
        DamagedCase{"EntriesBeforeAnyHeaderIgnored", "XPos=4\n", std::nullopt, "XPos=4\n[FILTERREPORT]\nYPos=7\n"},
        DamagedCase{"CrLfFileKeepsCrLf", "[A]\r\nk=v\r\n", std::nullopt, "[A]\r\nk=v\r\n[FILTERREPORT]\r\nYPos=7\r\n"},
        DamagedCase{"LastLineWithoutEnd", "[FILTERREPORT]\nXPos=6", 6, "[FILTERREPORT]\nXPos=6\nYPos=7\n"},
        DamagedCase{"BlankLinesStayAfterNewEntry", "[FILTERREPORT]\nXPos=6\n\n\n[B]\n", 6,
                    "[FILTERREPORT]\nXPos=6\nYPos=7\n\n\n[B]\n"},
        DamagedCase{"EmptyFile", "", std::nullopt, "[FILTERREPORT]\nYPos=7\n"},
        DamagedCase{"ByteOrderMarkBeforeFirstHeader", "\xEF\xBB\xBF[FILTERREPORT]\nXPos=5\n", 5,
                    "\xEF\xBB\xBF[FILTERREPORT]\nXPos=5\nYPos=7\n"},
        DamagedCase{"ByteOrderMarkOnlyGetsNewSectionAfterIt", "\xEF\xBB\xBF", std::nullopt,
                    "\xEF\xBB\xBF[FILTERREPORT]\nYPos=7\n"},
        // The CR stays a byte of the last line, not the start of its line end.
        DamagedCase{"LoneCrAtTheVeryEnd", "[FILTERREPORT]\nXPos=6\r", 6, "[FILTERREPORT]\nXPos=6\r\r\nYPos=7\n"}),
    [](const ::testing::TestParamInfo<DamagedCase>& row) { return std::string(row.param.name); });

// Each set is refused because its text would change how the file parses. The section could hold a
// bracket, a line break or leading space, or be empty. The entry could hold = or start with [ or
// ;. The value could carry a line break. No refused set leaves any text behind.
TEST(IniDocumentTest, RefusesNamesAndValuesThatWouldBreakTheText)
{
    IniDocument document;
    for (auto [section, entry, value] : {std::tuple{"A]B", "k", "v"}, {"A\nB", "k", "v"}, {"", "k", "v"},
                                         {"A", "k=1", "v"}, {"A", "[k", "v"}, {"A", ";k", "v"},
                                         {"A", "k", "v\r\nX=1"}, {" A", "k", "v"}}) {
        EXPECT_FALSE(document.set(section, entry, value)) << section << "/" << entry;
    }
    EXPECT_EQ(document.text(), "");
}

// Eight sets land in three places. The first [A] gets k and m after x, and set "a"/"X" rewrites
// the stored x=9 in place under its own spelling. [D] gets u and t after v=5, with a line end
// added first. E is created at the end. Set "b"/"y" changes y in [B], while the second [b] and the
// broken [C header stay untouched.
TEST(IniDocumentTest, EditsInSeveralSectionsLandInPlace)
{
    // Sets in turn into sections early and late in the text, a new one, a
    // second copy of a section and a broken header; no line end at the end.
    IniDocument document = IniDocument::parse("[A]\nx=1\n\n[B]\ny=2\n[b]\nz=3\n[C\nw=4\n[D]\nv=5");
    for (auto [section, entry, value] : {std::tuple{"A", "k", "1"}, {"D", "u", "6"}, {"E", "e", "1"}, {"a", "X", "9"},
                                         {"b", "y", "8"}, {"A", "m", "2"}, {"D", "t", "7"}, {"E", "f", "2"}}) {
        ASSERT_TRUE(document.set(section, entry, value)) << section << "/" << entry;
    }
    EXPECT_EQ(document.text(), "[A]\nx=9\nk=1\nm=2\n\n[B]\ny=8\n[b]\nz=3\n[C\nw=4\n[D]\nv=5\nu=6\nt=7\n[E]\ne=1\nf=2\n");
    EXPECT_EQ(document.get("a", "K"), "1");
    // The second [b] is never read, so z, which only it holds, is not found under B.
    EXPECT_EQ(document.get("B", "z"), std::nullopt) << "the second [b] is not read";
    EXPECT_FALSE(document.has_section("C"));
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(document.entries("A"), (Entries{{"x", "9"}, {"k", "1"}, {"m", "2"}}));

    // Many entries set in one section, and the first of two names read.
    IniDocument many = IniDocument::parse("[S]\nName=1\nNAME=2\n");
    // 2000 sets over 1000 names. The second thousand rewrite the first, which leaves Name plus k0
    // to k999, 1001 entries. NAME=2 is not listed because entries keeps only the first of names
    // that differ by case.
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(many.set("S", "k" + std::to_string(i % 1000), std::to_string(i)));
    const Entries entries = many.entries("s");
    ASSERT_EQ(entries.size(), 1001u);
    EXPECT_EQ(entries.front(), (std::pair<std::string, std::string>{"Name", "1"}));
    EXPECT_EQ(entries.back(), (std::pair<std::string, std::string>{"k999", "1999"}));
    // Parsing the edited text again gives back the same entries, so the edits do not depend on
    // in-memory state.
    EXPECT_EQ(IniDocument::parse(many.text()).entries("S"), entries);
}

// The broken FILTERREPORT header owns nothing, so its XPos is not found, and the first PRINTREPORT
// gives x = 2. Close only appends the bookkeeping section after the untouched text.
TEST_F(IniFolder, DamagedFileOnDiskKeepsItsJunkThroughARun)
{
    const std::string text = kJunk + "\n[FILTERREPORT\nXPos=1\n[PRINTREPORT]\nXPos=2\n[PRINTREPORT]\nXPos=3\n";
    WriteFile(file(), text);
    IniSettings settings;
    settings.open(0, 0, ".\\Quorva.INI");
    WindowPlacement p;
    EXPECT_TRUE(settings.restore_window("PRINTREPORT", p));
    EXPECT_EQ(p.x, 2);
    EXPECT_FALSE(settings.restore_window("FILTERREPORT", p));
    settings.close();
    EXPECT_EQ(ReadFile(file()), text + "[__Dont_Touch_Me__]\nSectors=0\n");
}

// open does not read the file, so it still succeeds. Both the save and the close fail and leave
// the folder in place.
TEST_F(IniFolder, FileThatCannotBeReadIsNeverWrittenOver)
{
    // A folder in the file's place, and a file above the size limit.
    fs::create_directory(file());
    IniSettings settings;
    ASSERT_TRUE(settings.open(0, 0, ".\\Quorva.INI"));
    EXPECT_FALSE(settings.save_window("FILTERREPORT", Sample()));
    EXPECT_FALSE(settings.close());
    EXPECT_TRUE(fs::is_directory(file()));
    fs::remove(file());

    // kMaxFileSize bytes of filler plus a header makes the file larger than the limit. The file is
    // then neither read nor written, and no temporary file is left beside it.
    const std::string huge = "[FILTERREPORT]\nXPos=1\n" + std::string(IniSettings::kMaxFileSize, 'z');
    WriteFile(file(), huge);
    settings.open(0, 0, ".\\Quorva.INI");
    WindowPlacement p;
    EXPECT_FALSE(settings.restore_window("FILTERREPORT", p));
    EXPECT_FALSE(settings.save_window("FILTERREPORT", Sample()));
    EXPECT_FALSE(settings.close());
    EXPECT_EQ(fs::file_size(file()), huge.size());
    EXPECT_EQ(entries_in_folder(), 1u);
}

// The file's folder is a regular file, so the path cannot resolve. open still succeeds because it
// does not touch the disk, but every later call fails and the blocker file keeps its bytes.
TEST_F(IniFolder, FolderThatCannotExistFailsQuietly)
{
    // A regular file where the folder should be: no user, root included, can
    // create a file under it.
    WriteFile(folder_ / "blocker", "not a folder");
    IniSettings settings;
    ASSERT_TRUE(settings.open(0, 0, "blocker\\Quorva.INI"));
    WindowPlacement p;
    EXPECT_FALSE(settings.restore_window("FILTERREPORT", p));
    EXPECT_FALSE(settings.save_window("FILTERREPORT", Sample()));
    EXPECT_FALSE(settings.close());
    EXPECT_EQ(ReadFile(folder_ / "blocker"), "not a folder");
    EXPECT_EQ(entries_in_folder(), 1u);
}

// Runs in a child process: saves a placement and closes while no file may
// grow beyond 4 bytes; exits 0 when both reported failure.
void SaveUnderFileSizeLimit()
{
    // SIGXFSZ is ignored, so a write past the 4-byte limit fails with an error instead of killing
    // the child.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    IniSettings settings;
    settings.open(0, 0, ".\\Quorva.INI");
    const bool saved = settings.save_window("FILTERREPORT", Sample());
    const bool closed = settings.close();
    // _Exit ends the child at once and skips exit handlers and the test framework's teardown.
    std::_Exit(!saved && !closed ? 0 : 1);
}

TEST_F(IniFolder, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    // A file size limit makes every write of the new text fail, also for root.
    const std::string text = "[FILTERREPORT]\nXPos=1\n";
    WriteFile(file(), text);
    // The death test runs SaveUnderFileSizeLimit in a child process. The parent then checks that
    // the old text is intact and that no temporary file is left.
    EXPECT_EXIT(SaveUnderFileSizeLimit(),         ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(file()), text);
    EXPECT_EQ(entries_in_folder(), 1u);
}

// Close writes through the symbolic link into the real file behind it. The link itself stays a
// link.
TEST_F(IniFolder, LinkedFileIsReplacedBehindTheLink)
{
    fs::create_directory(folder_ / "real");
    WriteFile(folder_ / "real" / "settings.ini", "[Mine]\nk=v\n");
    fs::create_symlink("real/settings.ini", file());
    IniSettings settings;
    settings.open(0, 0, ".\\Quorva.INI");
    settings.close();
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(ReadFile(folder_ / "real" / "settings.ini"), "[Mine]\nk=v\n[__Dont_Touch_Me__]\nSectors=0\n");
}

TEST_F(IniFolder, NamedPipeInThePlaceOfTheFileNeitherBlocksNorIsReplaced)
{
    // A reader that opened a FIFO without a writer would block. If the child blocks, the 20-second
    // alarm kills it by signal, and the exit-code-0 check fails.
    ASSERT_EQ(::mkfifo(file().c_str(), 0644), 0);
    // In a child process with an alarm, so that a manager that blocks on the
    // pipe fails the test instead of hanging it.
    EXPECT_EXIT(
        {
            ::alarm(20);
            IniSettings settings;
            settings.open(0, 0, ".\\Quorva.INI");
            WindowPlacement p;
            const bool restored = settings.restore_window("FILTERREPORT", p);
            const bool saved = settings.save_window("FILTERREPORT", Sample());
            const bool closed = settings.close();
            std::_Exit(!restored && !saved && !closed ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // lstat does not follow links, so this checks the entry itself is still the FIFO.
    struct stat info {};
    ASSERT_EQ(::lstat(file().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(entries_in_folder(), 1u);
}

TEST_F(IniFolder, ReadOnlyFileIsLeftAsItIs)
{
    // 0444: nobody may write it (root could, but the file says it is not to
    // be changed); 0464 owned by the user: the user may not.
    for (const fs::perms mode : {fs::perms(0444), fs::perms(0464)}) {
        const std::string text = "[FILTERREPORT]\nXPos=1\n";
        WriteFile(file(), text);
        fs::permissions(file(), mode);
        struct stat before {};
        ::stat(file().c_str(), &before);
        IniSettings settings;
        settings.open(0, 0, ".\\Quorva.INI");
        WindowPlacement p;
        EXPECT_TRUE(settings.restore_window("FILTERREPORT", p)) << "it is still read";
        // Root can write a 0464 file, so for root the 0464 mode is checked only for being read.
        // The write checks run only where the file must be refused.
        if (::geteuid() != 0 || mode == fs::perms(0444)) {
            EXPECT_FALSE(settings.save_window("FILTERREPORT", Sample()));
            EXPECT_FALSE(settings.close());
            struct stat after {};
            ::stat(file().c_str(), &after);
            // An unchanged inode shows the file was not replaced by a rename.
            EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(ReadFile(file()), text);
            EXPECT_EQ(entries_in_folder(), 1u);
        }
        fs::remove(file());
    }
}

TEST_F(IniFolder, NewFileHonoursTheUmask)
{
    // A new file gets 0666 with the umask bits removed. A mask of 027 gives 0640 and a mask of 0
    // gives 0666.
    for (const mode_t mask : {mode_t(027), mode_t(0)}) {
        const mode_t previous = ::umask(mask);
        IniSettings settings;
        settings.open(0, 0, ".\\Quorva.INI");
        settings.close();
        ::umask(previous);
        EXPECT_EQ(fs::status(file()).permissions(), fs::perms(0666 & ~mask)) << "umask " << mask;
        fs::remove(file());
    }
}

TEST_F(IniFolder, LeftoverTemporaryFilesGoAtTheNextSave)
{
    // What a save killed before its rename leaves, beside look-alikes that
    // are not ours.
    const std::vector<std::string> leftovers = {".Quorva.INI.a1B2c3", ".Quorva.INI.ZZZZZZ"};
    // A leftover matches only a dot, the file name, a dot and exactly six letters or digits. Names
    // one character shorter or longer, without the leading dot, with a dash, or with another base
    // name are kept, and so is a folder.
    const std::vector<std::string> others = {".Quorva.INI.a1B2c", ".Quorva.INI.a1B2c3d", "Quorva.INI.a1B2c3",
                                             ".Quorva.INI.a1-2c3", ".Other.INI.a1B2c3"};
    for (const auto& name : leftovers) WriteFile(folder_ / name, "[half");
    for (const auto& name : others) WriteFile(folder_ / name, "keep");
    fs::create_directory(folder_ / ".Quorva.INI.Folder");
    IniSettings settings;
    settings.open(0, 0, ".\\Quorva.INI");
    // The cleanup happens on this save, before close.
    EXPECT_TRUE(settings.save_window("FILTERREPORT", Sample()));
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
    for (const auto& name : others) EXPECT_EQ(ReadFile(folder_ / name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(folder_ / ".Quorva.INI.Folder"));
    settings.close();
}

TEST_F(IniFolder, ProgramsSavingAtOnceLoseNoSection)
{
    // Two processes, each saving its own sections one after another into the
    // same file; every section of both must be there at the end.
    constexpr int kSaves = 60;
    std::vector<pid_t> children;
    // Each child saves 60 sections of its own under one letter and exits 0 only if every save and
    // the close reported success.
    for (const char program : {'A', 'B'}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniSettings settings;
            settings.open(0, 0, ".\\Quorva.INI");
            bool all = true;
            for (int i = 0; i < kSaves; ++i)
                all = settings.save_window(std::string(1, program) + std::to_string(i), Sample()) && all;
            all = settings.close() && all;
            std::_Exit(all ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The parent counts sections missing from the final text. Any save that overwrote the other
    // process's newer text would lose sections.
    const IniDocument document = IniDocument::parse(ReadFile(file()));
    int lost = 0;
    for (const char program : {'A', 'B'}) {
        for (int i = 0; i < kSaves; ++i) lost += document.has_section(std::string(1, program) + std::to_string(i)) ? 0 : 1;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(entries_in_folder(), 1u);
}

// Sets a locale for the life of the object and puts the C locale back.
class LocaleScope {
public:
    // set_ records whether the system accepted the locale. The destructor always sets "C" rather
    // than the locale that was in force before.
    explicit LocaleScope(const char* name) : set_(std::setlocale(LC_ALL, name) != nullptr) {}
    ~LocaleScope() { std::setlocale(LC_ALL, "C"); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    bool set() const { return set_; }

private:
    bool set_;
};

TEST_F(IniFolder, NamesCompareByAsciiRulesUnderATurkishLocale)
{
    // There tolower('I') is not 'i'. scripts/install generates the locale.
    const LocaleScope turkish("tr_TR.UTF-8");
    ASSERT_TRUE(turkish.set()) << "locale tr_TR.UTF-8 missing: run scripts/install";

    IniDocument document = IniDocument::parse("[FILTERREPORT]\nXPOS=1\nMINIMIZE=1\n");
    // Lookups and sets match names whatever their case, without the locale's letter rules, and a
    // set keeps the stored spelling MINIMIZE.
    EXPECT_EQ(document.get("filterreport", "xpos"), "1");
    ASSERT_TRUE(document.set("FilterReport", "minimize", "0"));
    EXPECT_EQ(document.text(), "[FILTERREPORT]\nXPOS=1\nMINIMIZE=0\n");
    // Only ASCII letters fold: other bytes must match exactly.
    EXPECT_FALSE(IniDocument::parse("[\xC4\xB0]\nx=1\n").has_section("\xC4\xB1"));

    // The bookkeeping section and its keys are found in upper case. A save keeps the spelling of
    // the existing MAXIMIZE key and adds the absent keys in their usual spelling.
    WriteFile(file(), "[FILTERREPORT]\nMAXIMIZE=YES\n[__DONT_TOUCH_ME__]\nSECTORS=1\nSECTORS_1=FILTERREPORT\n");
    IniSettings settings;
    settings.open(0, 0, ".\\Quorva.INI");
    EXPECT_EQ(settings.sector_items(), (std::map<std::uint32_t, std::string>{{1, "FILTERREPORT"}}));
    WindowPlacement restored;
    EXPECT_TRUE(settings.restore_window("filterreport", restored));
    EXPECT_EQ(restored.maximize, true);
    EXPECT_TRUE(settings.save_window("filterreport", Sample()));
    EXPECT_TRUE(settings.close());
    EXPECT_EQ(ReadFile(file()), "[FILTERREPORT]\nMAXIMIZE=0\nMinimize=1\nXPos=-12\nYPos=40\nWidth=584\nHeight=180\n"
                                "[__DONT_TOUCH_ME__]\nSECTORS=1\nSECTORS_1=FILTERREPORT\n");
}

TEST_F(IniFolder, LinksAreFollowedAsTheSystemDoesAndNeverReplaced)
{
    // A chain of 17 links (the system follows up to 40) to the real file:
    // saves reach the real file and every link stays a link.
    fs::create_directory(folder_ / "real");
    WriteFile(folder_ / "real" / "settings.ini", "[Mine]\nk=v\n");
    // Each link points to the next by a relative name, and the last points at the real file.
    constexpr int kChain = 17;
    for (int i = 1; i <= kChain; ++i) {
        const std::string next = i == kChain ? "real/settings.ini" : "link" + std::to_string(i + 1);
        fs::create_symlink(next, folder_ / ("link" + std::to_string(i)));
    }
    IniSettings settings;
    settings.open(0, 0, "link1");
    EXPECT_TRUE(settings.save_window("FILTERREPORT", Sample()));
    EXPECT_TRUE(settings.close());
    for (int i = 1; i <= kChain; ++i) EXPECT_TRUE(fs::is_symlink(folder_ / ("link" + std::to_string(i)))) << i;
    const IniDocument saved = IniDocument::parse(ReadFile(folder_ / "real" / "settings.ini"));
    EXPECT_EQ(saved.get("Mine", "k"), "v");
    EXPECT_EQ(saved.get("FILTERREPORT", "Width"), "584");
    EXPECT_TRUE(saved.has_section("__Dont_Touch_Me__"));

    // A loop, and a chain longer than the system follows: left alone.
    fs::create_symlink("loop2", folder_ / "loop1");
    fs::create_symlink("loop1", folder_ / "loop2");
    // Together with the loop, this builds a chain of 41 links, one more than the system resolves.
    for (int i = 1; i <= 41; ++i) {
        const std::string next = i == 41 ? "real/settings.ini" : "long" + std::to_string(i + 1);
        fs::create_symlink(next, folder_ / ("long" + std::to_string(i)));
    }
    for (const char* name : {"loop1", "long1"}) {
        IniSettings other;
        other.open(0, 0, name);
        // Neither path resolves, so save and close fail and every link is left in place.
        EXPECT_FALSE(other.save_window("FILTERREPORT", Sample())) << name;
        EXPECT_FALSE(other.close()) << name;
    }
    EXPECT_TRUE(fs::is_symlink(folder_ / "loop1") && fs::is_symlink(folder_ / "loop2"));
    for (int i = 1; i <= 41; ++i) EXPECT_TRUE(fs::is_symlink(folder_ / ("long" + std::to_string(i)))) << i;
}

TEST_F(IniFolder, SaveThatWaitsTooLongForTheLockStillSaves)
{
    // Another program holds the folder's lock and never lets go (stopped):
    // after the patience the placement is written all the same.
    const int held = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    WriteFile(file(), "[Other]\nk=v\n");
    IniSettings settings;
    // With 100 ms of patience the save gives up waiting and writes anyway. It still keeps the
    // existing [Other] section.
    settings.set_lock_patience(std::chrono::milliseconds(100));
    settings.open(0, 0, ".\\Quorva.INI");
    EXPECT_TRUE(settings.save_window("FILTERREPORT", Sample()));
    ::close(held);
    const IniDocument saved = IniDocument::parse(ReadFile(file()));
    EXPECT_EQ(saved.get("Other", "k"), "v");
    EXPECT_EQ(saved.get("FILTERREPORT", "XPos"), "-12");
    settings.close();
}

// Runs in a child process: saves `saves` sections named after `program`
// one after another, then closes. Exits 0 when every write succeeded.
[[noreturn]] void SaveSections(char program, int saves)
{
    IniSettings settings;
    settings.open(0, 0, "box\\Quorva.INI");
    bool all = true;
    for (int i = 0; i < saves; ++i) all = settings.save_window(std::string(1, program) + std::to_string(i), Sample()) && all;
    all = settings.close() && all;
    std::_Exit(all ? 0 : 1);
}

TEST_F(IniFolder, FolderThatMayBeWrittenButNotListedLosesNoSection)
{
    // Mode 0300: the folder cannot be opened, so its lock cannot be taken.
    // Root may open any folder, so the savers then run as nobody.
    const bool root = ::geteuid() == 0;
    // Root can open any folder, so the savers drop to this user. folder_ becomes 0711 so they can
    // still pass through it, and box belongs to them.
    const uid_t nobody = 65534;
    const fs::path box = folder_ / "box";
    fs::create_directory(box);
    if (root) {
        fs::permissions(folder_, fs::perms(0711));
        ASSERT_EQ(::chown(box.c_str(), nobody, nobody), 0);
    }
    // 0300 allows writing and passing through but not reading, so the folder cannot be opened to
    // take its lock.
    fs::permissions(box, fs::perms(0300));

    constexpr int kSaves = 40;
    const std::string programs = "ABCDE";
    std::vector<pid_t> children;
    for (const char program : programs) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Groups are dropped first and the user id last, while the process still has the right
            // to change them. A failure exits with 2, which the parent reports as a failed child.
            if (root && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) std::_Exit(2);
            SaveSections(program, kSaves);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Read permission comes back so the file can be read here and the folder listed and removed in
    // TearDown.
    fs::permissions(box, fs::perms(0700));
    const IniDocument document = IniDocument::parse(ReadFile(box / "Quorva.INI"));
    // Five processes with 40 saves each, all into the same file. The count must show that none of
    // their 200 sections was lost.
    int lost = 0;
    for (const char program : programs) {
        for (int i = 0; i < kSaves; ++i) lost += document.has_section(std::string(1, program) + std::to_string(i)) ? 0 : 1;
    }
    EXPECT_EQ(lost, 0);
}

} // namespace
