/*
 * Parses INI text into a document that can be edited and written back with every untouched byte
 * kept. parse splits the text into Line records that point into the kept copy text_, or into
 * owned_ strings once set replaces or adds a line, and groups them into Sections by header line.
 * Lookups match names under ASCII case folding and take the first match. set changes a line in
 * place or appends to a per-section Growth, and text() joins both kinds of line back in text order
 * with their original line ends, the byte order mark and the final-newline state.
 */
#include "ini_document.h"

#include <algorithm>
#include <unordered_set>


namespace rt {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs are stripped, so a stray CR inside a line stays part of its text.
std::string_view Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Folds only ASCII letters, the same way fold_case does, so that lookups and the Growth index
// agree.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool HasOuterBlanks(std::string_view text) { return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back())); }

} // namespace

std::string IniDocument::fold_case(std::string_view name)
{
    // Not std::tolower: under some locales it maps "I" elsewhere (Turkish).
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

IniDocument::Parts IniDocument::parts(std::string_view text)
{
    Parts parts;
    const std::string_view body = Trim(text);
    // Blank and comment lines, and lines without '=', return the default Parts.
    if (body.empty() || body.front() == ';' || body.front() == '#') return parts;
    if (body.front() == '[') {
        // The name ends at the first ']' and anything after it is ignored: "[a]b" is the header
        // "a". A '[' with no ']' is a BrokenHeader.
        const std::size_t close = body.find(']');
        if (close == std::string_view::npos) {
            parts.kind = Kind::BrokenHeader;
        } else {
            parts.kind = Kind::Header;
            parts.name = Trim(body.substr(1, close - 1));
        }
        return parts;
    }
    // The split is at the first '=', so "k=a=b" has the name "k" and the value "a=b".
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) return parts;
    parts.kind = Kind::Entry;
    parts.name = Trim(body.substr(0, equals));
    parts.value = Trim(body.substr(equals + 1));
    return parts;
}

std::string_view IniDocument::text_of(const Line& line) const
{
    // A non-negative owned marks a line that set wrote; other lines are spans of text_ and have no
    // line end.
    if (line.owned >= 0) return owned_[static_cast<std::size_t>(line.owned)];
    return std::string_view(text_).substr(line.begin, line.size);
}

const IniDocument::Line& IniDocument::line_at(const Section& section, std::size_t place) const
{
    // The caller must pass a place below places(section). Places past count exist only when growth
    // is set and index its added lines.
    return place < section.count ? lines_[section.first + place] : section.growth->added[place - section.count];
}

IniDocument::Line& IniDocument::line_at(Section& section, std::size_t place)
{
    return place < section.count ? lines_[section.first + place] : section.growth->added[place - section.count];
}

std::size_t IniDocument::places(const Section& section)
{
    return section.count + (section.growth ? section.growth->added.size() : 0);
}

std::size_t IniDocument::find_entry(const Section& section, std::string_view entry) const
{
    const std::size_t end = places(section);
    // The index holds the first place of each folded name, so it returns what the linear search
    // below would.
    if (section.growth) {
        const auto found = section.growth->index.find(fold_case(entry));
        return found == section.growth->index.end() ? end : found->second;
    }
    for (std::size_t place = 0; place < end; ++place) {
        const Line& line = line_at(section, place);
        if (line.kind == Kind::Entry && SameName(parts(text_of(line)).name, entry)) return place;
    }
    return end;
}

std::size_t IniDocument::find_section(std::string_view section) const
{
    // Repeated set calls on one section skip the scan. last_set_ may equal sections_.size() after
    // set makes a new section, and that index is then the new section.
    if (last_set_ < sections_.size() && SameName(last_set_name_, section)) return last_set_;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const Section& candidate = sections_[i];
        // A size check first avoids slicing the header text for names that cannot match.
        if (candidate.name_size != section.size()) continue;
        const std::string_view name = text_of(lines_[candidate.first]).substr(candidate.name_begin, candidate.name_size);
        if (SameName(name, section)) return i;
    }
    return sections_.size();
}

IniDocument::Line IniDocument::own(std::string text)
{
    Line line;
    line.owned = static_cast<std::int32_t>(owned_.size());
    // The kind comes from reparsing the text, which writable ensures gives a Header or an Entry.
    // The line end follows the document's first line end.
    line.kind = parts(text).kind;
    line.crlf = crlf_;
    owned_.push_back(std::move(text));
    return line;
}

void IniDocument::add_line(const Line& line, std::string_view text)
{
    if (line.kind == Kind::Header) {
        const std::string_view name = parts(text).name;
        Section& section = sections_.emplace_back();
        section.first = static_cast<std::uint32_t>(lines_.size());
        // The name offset is relative to the line's own text, which is why text_of is used with it
        // in find_section.
        section.name_begin = static_cast<std::uint32_t>(name.data() - text.data());
        section.name_size = static_cast<std::uint32_t>(name.size());
        in_section_ = true;
    } else if (line.kind == Kind::BrokenHeader) {
        // A BrokenHeader ends the current section, so the lines after it belong to no section
        // until the next header.
        in_section_ = false;
    }
    lines_.push_back(line);
    // The count includes the header line itself, so a section's lines are lines_[first, first +
    // count).
    if (in_section_) ++sections_.back().count;
}

IniDocument IniDocument::parse(std::string_view text)
{
    IniDocument document;
    // The mark is stripped before splitting and remembered, so text() writes it back and the first
    // header parses cleanly.
    if (text.starts_with(kByteOrderMark)) {
        document.byte_order_mark_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    document.text_ = std::string(text);
    const std::string_view all = document.text_;
    document.lines_.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
    std::size_t pos = 0;
    bool first_end_seen = false;
    while (pos < all.size()) {
        const std::size_t newline = all.find('\n', pos);
        std::string_view raw = all.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        Line line;
        // Only a CR right before '\n' is a line end: "a\r\nb" gives "a" with crlf and then "b"
        // with no newline, so final_newline_ becomes false.
        if (newline != std::string_view::npos && !raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
            line.crlf = true;
        }
        line.begin = static_cast<std::uint32_t>(pos);
        line.size = static_cast<std::uint32_t>(raw.size());
        line.kind = parts(raw).kind;
        document.add_line(line, raw);
        if (newline == std::string_view::npos) {
            document.final_newline_ = false;
            break;
        }
        // The first line end decides crlf_, the style of every line set writes later.
        if (!first_end_seen) {
            document.crlf_ = line.crlf;
            first_end_seen = true;
        }
        pos = newline + 1;
    }
    return document;
}

IniDocument::Line* IniDocument::last_line()
{
    if (lines_.empty()) return nullptr;
    for (auto section = sections_.rbegin(); section != sections_.rend(); ++section) {
        // Sections are in text order, so the last section with added lines is the only one whose
        // additions can follow the last line of lines_.
        if (!section->growth || section->growth->added.empty()) continue;
        // The section that grew last in the text: its added lines may end it.
        if (section->growth->added_after + 1 == lines_.size()) return &section->growth->added.back();
        break;
    }
    return &lines_.back();
}

void IniDocument::end_last_line()
{
    Line* last = last_line();
    // The last line only needs a line end before something is appended after it, and only when the
    // text lacked one.
    if (!final_newline_ && last) {
        // A last line that ends in a lone CR keeps it as its own byte: with
        // just "\n" after it the CR would turn into part of the line end.
        last->crlf = crlf_ || text_of(*last).ends_with('\r');
    }
    final_newline_ = true;
}

std::string IniDocument::text() const
{
    // Original line ends are already inside text_. The 2 per owned line and the 2 extra cover the
    // line ends appended below.
    std::size_t size = (byte_order_mark_ ? kByteOrderMark.size() : 0) + text_.size() + 2;
    for (const std::string& line : owned_) size += line.size() + 2;
    std::string out;
    out.reserve(size);
    out += byte_order_mark_ ? kByteOrderMark : std::string_view();
    std::size_t last_end = 0; // the size of the last line end written
    const auto append = [&](const Line& line) {
        out += text_of(line);
        out += line.crlf ? "\r\n" : "\n";
        last_end = line.crlf ? 2 : 1;
    };
    // The sections with added lines, in the order of the text.
    std::vector<const Growth*> grown;
    for (const Section& section : sections_) {
        if (section.growth && !section.growth->added.empty()) grown.push_back(section.growth.get());
    }
    auto next = grown.begin();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        append(lines_[i]);
        // Sections with growth appear in text order with increasing added_after, so one moving
        // pointer places every addition after its anchor line.
        if (next != grown.end() && (*next)->added_after == i) {
            for (const Line& line : (*next)->added) append(line);
            ++next;
        }
    }
    // Every line was written with an end, so a text without a final newline drops the last one.
    if (!final_newline_) out.resize(out.size() - last_end);
    return out;
}

bool IniDocument::has_section(std::string_view section) const { return find_section(section) < sections_.size(); }

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view entry) const
{
    const std::size_t found = find_section(section);
    if (found == sections_.size()) return std::nullopt;
    const Section& in = sections_[found];
    const std::size_t place = find_entry(in, entry);
    if (place == places(in)) return std::nullopt;
    return std::string(parts(text_of(line_at(in, place))).value);
}

std::vector<std::pair<std::string, std::string>> IniDocument::entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    const std::size_t found = find_section(section);
    if (found == sections_.size()) return out;
    const Section& in = sections_[found];
    std::unordered_set<std::string> seen;
    for (std::size_t place = 0; place < places(in); ++place) {
        const Line& line = line_at(in, place);
        if (line.kind != Kind::Entry) continue;
        const Parts entry = parts(text_of(line));
        // Only the first occurrence of each folded name is reported, matching what get returns.
        if (seen.insert(fold_case(entry.name)).second) out.emplace_back(entry.name, entry.value);
    }
    return out;
}

bool IniDocument::writable(std::string_view section, std::string_view entry, std::string_view value)
{
    // Each check keeps the written line reparsing to the same name and value: a ']' would cut a
    // header, a '=' would split an entry, a leading ';', '#' or '[' would read as a comment or
    // header, and outer blanks would be trimmed away. The value may hold '=', since parts splits
    // at the first one.
    if (section.empty() || HasLineBreak(section) || section.find(']') != std::string_view::npos ||
        HasOuterBlanks(section)) {
        return false;
    }
    if (entry.empty() || HasLineBreak(entry) || entry.find('=') != std::string_view::npos || HasOuterBlanks(entry) ||
        entry.front() == ';' || entry.front() == '#' || entry.front() == '[') {
        return false;
    }
    return !HasLineBreak(value) && !HasOuterBlanks(value);
}

bool IniDocument::set(std::string_view section, std::string_view entry, std::string_view value)
{
    if (!writable(section, entry, value)) return false;
    const std::size_t found = find_section(section);
    last_set_name_ = std::string(section);
    last_set_ = found;
    // A missing section is added at the end of the text: set("Net", "Port", "80") appends "[Net]"
    // and "Port=80", each with the document's line end.
    if (found == sections_.size()) {
        end_last_line();
        for (std::string text : {"[" + std::string(section) + "]", std::string(entry) + "=" + std::string(value)}) {
            const Line line = own(std::move(text));
            add_line(line, owned_.back());
        }
        // Lines that come after the new entry must not count as part of the new section.
        in_section_ = false;
        final_newline_ = true;
        return true;
    }
    Section& target = sections_[found];
    if (!target.growth) {
        // Many entries may be set in one section (the bookkeeping section):
        // each is then found without a search.
        target.growth = std::make_unique<Growth>();
        for (std::size_t place = 0; place < target.count; ++place) {
            const Line& line = lines_[target.first + place];
            // try_emplace keeps the first of duplicate names, the same line find_entry would find
            // without the index.
            if (line.kind == Kind::Entry) target.growth->index.try_emplace(fold_case(parts(text_of(line)).name), place);
        }
        // New entries follow the section's last non-blank line (its header
        // at least), so that blank lines before the next section stay there.
        std::size_t after = target.first + target.count - 1;
        while (after > target.first && Trim(text_of(lines_[after])).empty()) --after;
        target.growth->added_after = after;
    }
    Growth& growth = *target.growth;
    const std::string folded = fold_case(entry);
    if (const auto existing = growth.index.find(folded); existing != growth.index.end()) {
        Line& line = line_at(target, existing->second);
        const bool crlf = line.crlf;
        // The name as the file has it.
        line = own(std::string(parts(text_of(line)).name) + "=" + std::string(value));
        line.crlf = crlf;
        return true;
    }
    // Lines added after the document's last line would otherwise be joined onto a line that has no
    // end.
    if (growth.added_after + 1 == lines_.size()) end_last_line();
    growth.added.push_back(own(std::string(entry) + "=" + std::string(value)));
    // The added line takes the place after all existing ones, so places(target) - 1 is its index.
    growth.index.emplace(folded, places(target) - 1);
    return true;
}

} // namespace rt
