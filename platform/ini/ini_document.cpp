#include "ini_document.h"

#include <algorithm>
#include <cctype>

namespace rt {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool HasOuterBlanks(std::string_view text) { return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back())); }

} // namespace

IniDocument::Line IniDocument::classify(std::string text)
{
    Line line;
    line.text = std::move(text);
    const std::string_view body = Trim(line.text);
    if (body.empty() || body.front() == ';' || body.front() == '#') return line;
    if (body.front() == '[') {
        const std::size_t close = body.find(']');
        if (close == std::string_view::npos) {
            line.kind = Kind::BrokenHeader;
        } else {
            line.kind = Kind::Header;
            line.name = std::string(Trim(body.substr(1, close - 1)));
        }
        return line;
    }
    const std::size_t equals = body.find('=');
    if (equals == std::string_view::npos) return line;
    line.kind = Kind::Entry;
    line.name = std::string(Trim(body.substr(0, equals)));
    line.value = std::string(Trim(body.substr(equals + 1)));
    return line;
}

IniDocument IniDocument::parse(std::string_view text)
{
    IniDocument document;
    if (text.starts_with(kByteOrderMark)) {
        document.byte_order_mark_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    std::size_t pos = 0;
    bool first_end_seen = false;
    while (pos < text.size()) {
        const std::size_t newline = text.find('\n', pos);
        std::string_view raw = text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        bool crlf = false;
        if (newline != std::string_view::npos && !raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
            crlf = true;
        }
        Line line = classify(std::string(raw));
        line.crlf = crlf;
        document.lines_.push_back(std::move(line));
        if (newline == std::string_view::npos) {
            document.final_newline_ = false;
            break;
        }
        if (!first_end_seen) {
            document.crlf_ = crlf;
            first_end_seen = true;
        }
        pos = newline + 1;
    }
    document.renumber();
    return document;
}

void IniDocument::renumber()
{
    sections_.clear();
    int current = -1;
    for (Line& line : lines_) {
        if (line.kind == Kind::Header) {
            const bool first = find_section(line.name) < 0;
            sections_.push_back(Section{line.name, first});
            current = static_cast<int>(sections_.size()) - 1;
        } else if (line.kind == Kind::BrokenHeader) {
            current = -1;
        }
        line.section = current;
    }
}

void IniDocument::end_last_line()
{
    if (!final_newline_ && !lines_.empty()) {
        // A last line that ends in a lone CR keeps it as its own byte: with
        // just "\n" after it the CR would turn into part of the line end.
        Line& last = lines_.back();
        last.crlf = crlf_ || last.text.ends_with('\r');
    }
    final_newline_ = true;
}

std::string IniDocument::text() const
{
    std::string out(byte_order_mark_ ? kByteOrderMark : std::string_view());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].text;
        if (i + 1 < lines_.size() || final_newline_) out += lines_[i].crlf ? "\r\n" : "\n";
    }
    return out;
}

int IniDocument::find_section(std::string_view section) const
{
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].first && SameName(sections_[i].name, section)) return static_cast<int>(i);
    }
    return -1;
}

std::size_t IniDocument::header_line(int section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Header && lines_[i].section == section) return i;
    }
    return lines_.size();
}

bool IniDocument::has_section(std::string_view section) const { return find_section(section) >= 0; }

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view entry) const
{
    const int s = find_section(section);
    if (s < 0) return std::nullopt;
    for (const Line& line : lines_) {
        if (line.section == s && line.kind == Kind::Entry && SameName(line.name, entry)) return line.value;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> IniDocument::entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    const int s = find_section(section);
    if (s < 0) return out;
    for (const Line& line : lines_) {
        if (line.section != s || line.kind != Kind::Entry) continue;
        const bool seen = std::any_of(out.begin(), out.end(), [&](const auto& e) { return SameName(e.first, line.name); });
        if (!seen) out.emplace_back(line.name, line.value);
    }
    return out;
}

bool IniDocument::writable(std::string_view section, std::string_view entry, std::string_view value)
{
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
    const std::string entry_text = std::string(entry) + "=" + std::string(value);
    const int s = find_section(section);
    if (s < 0) {
        end_last_line();
        Line header = classify("[" + std::string(section) + "]");
        header.crlf = crlf_;
        Line line = classify(entry_text);
        line.crlf = crlf_;
        lines_.push_back(std::move(header));
        lines_.push_back(std::move(line));
        final_newline_ = true;
        renumber();
        return true;
    }
    std::size_t last_filled = header_line(s);
    for (std::size_t i = last_filled; i < lines_.size() && lines_[i].section == s; ++i) {
        Line& line = lines_[i];
        if (line.kind == Kind::Entry && SameName(line.name, entry)) {
            line.text = line.name + "=" + std::string(value);
            line.value = std::string(value);
            return true;
        }
        if (!Trim(line.text).empty()) last_filled = i;
    }
    Line line = classify(entry_text);
    line.crlf = crlf_;
    line.section = s;
    if (last_filled + 1 == lines_.size()) end_last_line();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last_filled + 1), std::move(line));
    return true;
}

} // namespace rt
