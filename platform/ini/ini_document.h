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
// Reading takes time in proportion to the text; looking up or setting an
// entry does not depend on the number of sections or entries (names are
// found through indexes).
//
// Example: "[A]\r\nx=1\r\n" with set("A", "y", "2") becomes
//          "[A]\r\nx=1\r\ny=2\r\n"; set("B", "z", "3") then adds "[B]\r\nz=3\r\n".

#include <cstdint>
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
    enum class Kind { Other, Header, BrokenHeader, Entry };
    struct Line {
        std::string text; // without its line end
        // Section name (Header) or entry name (Entry), and value (Entry), as
        // places in text.
        std::uint32_t name_begin = 0;
        std::uint32_t name_size = 0;
        std::uint32_t value_begin = 0;
        std::uint32_t value_size = 0;
        Kind kind = Kind::Other;
        bool crlf = false; // ended with "\r\n"

        std::string_view name() const { return std::string_view(text).substr(name_begin, name_size); }
        std::string_view value() const { return std::string_view(text).substr(value_begin, value_size); }
    };
    // A run of lines: those before the first header, or a header (good or
    // broken) and the lines up to the next one.
    struct Block {
        std::vector<Line> lines;
        // The first section of its name: the one read and written. Only such
        // a block indexes its entries: folded name -> index in lines of the
        // first entry of that name.
        bool readable = false;
        std::unordered_map<std::string, std::size_t> entries;
    };

    static Line classify(std::string text);
    void add_line(Line line);
    const Block* find_section(std::string_view section) const; // nullptr none
    void end_last_line(); // gives an unended last line the file's line end

    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    std::vector<Block> blocks_{1}; // blocks_[0]: the lines before the first header
    std::unordered_map<std::string, std::size_t> sections_; // folded name -> index in blocks_ of the first one
    bool byte_order_mark_ = false;
    bool final_newline_ = true; // the last line was ended
    bool crlf_ = false;         // line end for new lines
};

} // namespace rt
