#pragma once
// The text of an INI file as a list of lines, edited in place so that a
// rewrite keeps everything it does not change: unknown sections and entries,
// comments, blank lines, junk, the order of it all and the file's line ends.
//
// How lines are read:
// - "[name]" (blanks allowed around it; anything after the first "]" is
//   ignored) starts the section "name". Names of sections and entries are
//   compared without regard to case, as profile files always were.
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
// Example: "[A]\r\nx=1\r\n" with set("A", "y", "2") becomes
//          "[A]\r\nx=1\r\ny=2\r\n"; set("B", "z", "3") then adds "[B]\r\nz=3\r\n".

#include <optional>
#include <string>
#include <string_view>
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

private:
    enum class Kind { Other, Header, BrokenHeader, Entry };
    struct Line {
        std::string text; // without its line end
        bool crlf = false; // ended with "\r\n"
        Kind kind = Kind::Other;
        std::string name;  // section name (Header) or entry name (Entry)
        std::string value; // Entry only
        int section = -1;  // index in sections_ of the section it belongs to; -1 none
    };
    struct Section {
        std::string name;
        bool first; // the first section of that name
    };

    static Line classify(std::string text);
    int find_section(std::string_view section) const; // index in sections_, -1 none
    std::size_t header_line(int section) const;
    void renumber();
    void end_last_line(); // gives an unended last line the file's line end

    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    std::vector<Line> lines_;
    std::vector<Section> sections_;
    bool byte_order_mark_ = false;
    bool final_newline_ = true; // the last line was ended
    bool crlf_ = false;         // line end for new lines
};

} // namespace rt
