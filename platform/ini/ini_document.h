#pragma once
// The text of an INI file as a list of lines, edited in place so that a
// rewrite keeps everything it does not change: unknown sections and entries,
// comments, blank lines, junk, the order of it all and the file's line ends.
//
// How lines are read:
// - "[name]" (blanks allowed around it; anything after the first "]" is
//   ignored) starts the section "name". Names of sections and entries are
//   compared without regard to case, as profile files always were: ASCII
//   letters only, whatever the locale ("I" matches "i" also in Turkish).
// - A line that starts with "[" but has no "]" is a broken header: it and
//   every line up to the next good header belong to no section. They are
//   kept, but nothing reads or writes them.
// - "name=value" inside a section is an entry; blanks and tabs around the
//   name and the value are dropped.
// - Anything else (comments, blank lines, binary junk, entries before the
//   first header) is kept as it is and never read.
// - A section name that appears twice: the first one is read and written,
//   later ones are kept as they are. The same for an entry twice in a section.
// Lines end with "\n" or "\r\n"; new lines take the ending of the file's
// first line ("\n" for a new file). A lone "\r" at the very end stays part
// of the last line's text (that line gets "\r\n" when a line follows it).
// A UTF-8 byte-order mark at the start is read past and written back.
//
// Reading takes time in proportion to the text, without a memory
// allocation per line; a look-up takes a glance at each section header, and
// a section in which set() writes indexes its entries, so that many entries
// set in one section cost no more than reading it.
//
// Example: "[A]\r\nx=1\r\n" with set("A", "y", "2") becomes
//          "[A]\r\nx=1\r\ny=2\r\n"; set("B", "z", "3") then adds "[B]\r\nz=3\r\n".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rt {

class IniDocument {
public:
    IniDocument() = default;
    IniDocument(IniDocument&&) = default;
    IniDocument& operator=(IniDocument&&) = default;
    static IniDocument parse(std::string_view text);

    // The whole text, as it would be written back.
    std::string text() const;

    bool has_section(std::string_view section) const;
    // The value of the first such entry of the first such section.
    std::optional<std::string> get(std::string_view section, std::string_view entry) const;
    // Every readable entry of the section, first occurrence of each name only.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

    // Sets an entry, adding the entry after the section's last non-blank
    // line, or the section at the end of the text. Returns false (and changes
    // nothing) for a name or value that cannot be written as one line: an
    // empty name, a line break anywhere, "]" in a section name, "=" in an
    // entry name, or blanks around a name.
    bool set(std::string_view section, std::string_view entry, std::string_view value);

    // True when section, entry and value can be written (see set).
    static bool writable(std::string_view section, std::string_view entry, std::string_view value);

    // The name as names are compared: ASCII letters in lower case, every
    // other byte as it is ("FilterReport" -> "filterreport").
    static std::string fold_case(std::string_view name);

private:
    enum class Kind : std::uint8_t { Other, Header, BrokenHeader, Entry };
    // A line is a stretch of text_, or one of owned_ once set() has written
    // it. Its name and value are found again in its text when needed.
    struct Line {
        std::uint32_t begin = 0;
        std::uint32_t size = 0;  // without its line end
        std::int32_t owned = -1; // index in owned_; -1: in text_
        Kind kind = Kind::Other;
        bool crlf = false; // ended with "\r\n"
    };
    // What a line says: its kind, and its name (Header, Entry) and value (Entry).
    struct Parts {
        Kind kind = Kind::Other;
        std::string_view name;
        std::string_view value;
    };
    // Set() keeps here the entries it adds to a section, which follow the
    // section's last non-blank line, and an index of the section's entries:
    // folded name -> place of the first entry of that name, where place
    // i < count is lines_[first + i] and otherwise added[i - count].
    struct Growth {
        std::size_t added_after = 0; // index in lines_ that added follow
        std::vector<Line> added;
        std::unordered_map<std::string, std::size_t> index;
    };
    // A good header and the lines up to the next header, good or broken:
    // lines_[first, first + count). Of sections with the same name only the
    // first is read and written.
    struct Section {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint32_t name_begin = 0; // the name's place in the header's text
        std::uint32_t name_size = 0;
        std::unique_ptr<Growth> growth; // from the first set() on the section
    };

    static Parts parts(std::string_view text);
    std::string_view text_of(const Line& line) const;
    const Line& line_at(const Section& section, std::size_t place) const;
    Line& line_at(Section& section, std::size_t place);
    static std::size_t places(const Section& section);
    // The first entry of that name; places(section) when there is none.
    std::size_t find_entry(const Section& section, std::string_view entry) const;
    // The first section of that name, by a look at each header (or at the
    // one set() used last); sections_.size() when there is none.
    std::size_t find_section(std::string_view section) const;

    Line own(std::string text); // a new line kept in owned_
    void add_line(const Line& line, std::string_view text);
    Line* last_line();
    void end_last_line(); // gives an unended last line the file's line end

    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    std::string text_;               // the text parsed (without its byte-order mark)
    std::vector<std::string> owned_; // lines written by set()
    std::vector<Line> lines_;
    std::vector<Section> sections_; // in the order of the text
    bool in_section_ = false;       // the last line belongs to sections_.back()
    // The section that set() used last: its folded name and index.
    std::string last_set_name_;
    std::size_t last_set_ = 0;
    bool byte_order_mark_ = false;
    bool final_newline_ = true; // the last line was ended
    bool crlf_ = false;         // line end for new lines
};

} // namespace rt
